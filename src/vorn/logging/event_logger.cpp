/*
 * Finds a manager for each kind of logger and builds the records that go to it. A record opens
 * with the header, goes on with the event and its arguments, and is then closed and pushed to the
 * manager's queue. Each derived header calls its base first, so the common fields come before the
 * special ones.
 */
#include "vorn/logging/event_logger.h"

#include "vorn/engine/core/system/clock.h"
#include "vorn/logging/log_manager.h"
#include "vorn/logging/record_queue.h"

namespace Vorn::Logging {
namespace {

const std::type_info& RunTimeType(const Messaging::INetworkComponent& component) {
    return typeid(component);
}

}  // namespace

bool EventLogger::FindManager(const Component& component) {
    LogManager* found = LogManager::Find(component);
    if (found) found->Register(*this);
    return found != nullptr;
}

bool EventLogger::ShouldLog() const {
    return manager && manager->Accepts(eventType);
}

Json::JsonWriter EventLogger::BeginWriter() const {
    Json::JsonWriter writer;
    // The type travels beside the JSON and not in it: a record of type User has tag 2.
    writer.Tag = static_cast<std::uint8_t>(GetEventType());
    writer.Begin();
    WriteHeader(writer);
    return writer;
}

void EventLogger::EndWriter(Json::JsonWriter writer) const {
    writer.End();
    // Needs a manager, which `ShouldLog` has checked before the record was begun.
    manager->Push(std::move(writer));
}

void EventLogger::WriteHeader(Json::JsonWriter& writer) const {
    writer.Write("ticks", clock->LocalTime().count());
}

void EventLogger::Mirror(std::string_view line) {
    Log::Info(line);
}

void TypedEventLogger::WriteHeader(Json::JsonWriter& writer) const {
    EventLogger::WriteHeader(writer);
    writer.Write("type", type);
}

ComponentEventLogger::ComponentEventLogger(const Component& component)
    : TypedEventLogger(typeid(component), EventType::Application) {
    FindManager(component);
}

ContextEventLogger::ContextEventLogger(const Messaging::NetworkContext& context)
    : TypedEventLogger(RunTimeType(*context.component), EventType::Application),
      context(context),
      sceneId(context.scene->Id()),
      objectId(context.networkObject->Id()) {
    FindManager(*context.scene);
}

void ContextEventLogger::WriteHeader(Json::JsonWriter& writer) const {
    // Once the object is gone, the last id stays in the records. Relaxed order is enough here,
    // since the id stands alone and no other data is published through it.
    if (std::this_thread::get_id() == mainThread && context.networkObject) {
        objectId.store(context.networkObject->Id(), std::memory_order_relaxed);
    }
    TypedEventLogger::WriteHeader(writer);
    writer.Write("sceneid", sceneId);
    writer.Write("objectid", objectId.load(std::memory_order_relaxed));
    writer.Write("componentid", context.componentId);
}

UserEventLogger::UserEventLogger(const Component& component) : EventLogger(EventType::User) {
    if (!FindManager(component)) {
        Log::Warning("UserEventLogger could not find a LogManager: any logs generated will be lost!");
    }
}

}  // namespace Vorn::Logging
