/*
 * Gathers records in a queue shared with the loggers and drains it towards the collectors. Loggers
 * may push from other threads, while draining happens in the manager's frame, disable and destroy
 * callbacks or on a direct call to Forward. The mode decides whether records also go out over the
 * network, and commands from collectors switch it. Records that nobody wants stay queued until a
 * collection starts or the memory bound pushes out the oldest.
 */
#include "vorn/logging/log_manager.h"

#include "vorn/engine/core/system/application.h"
#include "vorn/engine/core/system/system_info.h"
#include "vorn/logging/event_logger.h"
#include "vorn/logging/log_collector.h"
#include "vorn/logging/log_manager_message.h"
#include "vorn/logging/record_queue.h"
#include "vorn/networking/routing/component_lookup.h"

namespace Vorn::Logging {

using Messaging::NetworkScene;

LogManager::LogManager() : events(std::make_shared<RecordQueue>()) {}

LogManager::~LogManager() {
    // Closing again after OnDestroy does nothing more, and it covers a manager that never got that
    // callback.
    events->Close();
}

LogManager* LogManager::Find(const Component& component) {
    return Extensions::GetClosestComponent<LogManager>(component);
}

EventType LogManager::Listen() const {
    return events->listen;
}

void LogManager::SetListen(EventType mask) {
    events->listen = mask;
}

std::int64_t LogManager::Memory() const {
    return events->Memory();
}

void LogManager::Register(EventLogger& logger) {
    logger.manager = events;
    logger.clock = World::Current().App().GetClock();
}

void LogManager::Register(LogCollector& collector) {
    localCollectors.emplace_back(collector);
}

void LogManager::Push(Json::JsonWriter record) {
    events->Push(std::move(record));
}

void LogManager::Forward() {
    std::erase(localCollectors, nullptr);
    const bool anyCollecting = std::ranges::any_of(localCollectors, &LogCollector::Collecting);
    const bool transmitting = Mode == LogManagerMode::Transmit && context;
    // Returning before the first Take is what keeps unwanted records queued for a later
    // collection.
    if (!anyCollecting && !transmitting) return;

    while (const auto record = events->Take()) {
        if (transmitting) {
            context.Send(LogCollector::FixedId, LogCollector::ComponentId,
                         LogManagerMessage::Rent(record->GetSpan(), record->Tag));
        }
        if (anyCollecting) {
            for (const auto& collector : localCollectors) collector->Push(record->GetSpan(), record->Tag);
        }
    }
}

void LogManager::StartTransmitting() {
    // The check keeps Transmit out of previousMode: from Hold, two starts and one stop end in Hold
    // again.
    if (Mode != LogManagerMode::Transmit) previousMode = std::exchange(Mode, LogManagerMode::Transmit);
}

void LogManager::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    const LogManagerMessage command(message);
    if (command.GetKind() != LogManagerMessage::Kind::Command) {
        command.RefuseUnknownKind();
    } else if (command.ToString() == LogManagerMessage::StartTransmitting) {
        StartTransmitting();
    } else if (command.ToString() == LogManagerMessage::StopTransmitting) {
        StopTransmitting();
    }
}

void LogManager::OnRouterCreated(NetworkScene& router) {
    ComponentEventLogger(router).Log("Awake", router.Id(), SystemInfo::DeviceName(), SystemInfo::DeviceModel(),
                                     SystemInfo::DeviceUniqueIdentifier());
}

void LogManager::OnFirstFrame() {
    // Without a router the context stays empty, so Forward sends nothing even in Transmit mode.
    if (NetworkScene::FindNetworkScene(*this)) context = NetworkScene::Register(*this);
}

void LogManager::OnFrame() {
    Forward();
    // This comes after Forward, so that records which were just handed on do not count against the
    // bound.
    if (Mode != LogManagerMode::Hold) DropBeyondBound();
}

void LogManager::OnDisable() {
    // This may be the end, and the router has not yet closed its connections: the last frame's records can still go.
    Forward();
}

void LogManager::OnDestroy() {
    Log::Guard([this] { Forward(); });  // Those destroyed along with it may have had last words.
    // This must follow Forward, because closing drops whatever is still queued.
    events->Close();
}

void LogManager::DropBeyondBound() {
    // Memory may lag behind the queue, so a Take that finds nothing also ends the loop.
    while (events->Memory() > MaxMemory && events->Take()) {
    }
}

}  // namespace Vorn::Logging
