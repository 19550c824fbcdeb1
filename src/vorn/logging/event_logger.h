#pragma once

#include <atomic>
#include <thread>

#include "vorn/logging/event_type.h"
#include "vorn/logging/json/json_writer.h"
#include "vorn/networking/routing/network_context.h"

namespace Vorn::Engine {
class Clock;
}

namespace Vorn::Logging {

class RecordQueue;

/// Turns events into JSON records for a log manager:
///
///     {"ticks":638505760890000000,"event":"Answer","arg1":"Comfort","arg2":0.75}
///
/// A logger is made on the main thread, since it looks into the scene. `Log` is safe from any thread, for as long as
/// the logger exists. Without a manager, or once that is destroyed, it records nothing.
class EventLogger {
public:
    bool mirrorToConsole = false;  ///< Also writes each event to the engine log, whether or not it is recorded.

    /// It has no manager until `LogManager::Register` gives it one.
    explicit EventLogger(EventType type) : eventType(type) {}
    virtual ~EventLogger() = default;

    EventType GetEventType() const { return eventType; }
    void SetEventType(EventType type) { eventType = type; }

    /// Records an event with up to four values, each written by the `VornResolver` of its type.
    template <class... Args>
    void Log(std::optional<std::string_view> event, const Args&... args) const {
        static constexpr std::string_view names[] = {"arg1", "arg2", "arg3", "arg4"};
        static_assert(sizeof...(Args) <= std::size(names), "An event has at most four arguments.");
        if (ShouldLog()) {
            Json::JsonWriter writer = BeginWriter();
            writer.Write("event", event);
            [[maybe_unused]] const auto* name = names;
            (writer.Write(*name++, args), ...);
            EndWriter(std::move(writer));
        }
        if (mirrorToConsole) Mirror((std::string(event.value_or("")) + ... + (' ' + PlainText(args))));
    }

protected:
    /// Takes the log manager closest to `component`, and tells whether there is one.
    bool FindManager(const Component& component);

    Json::JsonWriter BeginWriter() const;
    void EndWriter(Json::JsonWriter writer) const;
    virtual void WriteHeader(Json::JsonWriter& writer) const;

private:
    friend class LogManager;

    template <class T>
    static std::string PlainText(const T& value) {
        if constexpr (requires { value.ToString(); }) {
            return value.ToString();
        } else if constexpr (std::is_array_v<T> || std::same_as<T, std::string> || std::same_as<T, std::string_view>) {
            return std::string(value);
        } else if constexpr (std::same_as<T, const char*>) {
            return value ? value : "";
        } else {
            std::string json;
            Json::Resolvers::VornResolver<T>::Serialize(json, value);
            return json;
        }
    }

    bool ShouldLog() const;
    static void Mirror(std::string_view line);

    std::atomic<EventType> eventType;
    std::shared_ptr<RecordQueue> manager;
    std::shared_ptr<const Clock> clock;
};

/// Its records also say which type they come from.
class TypedEventLogger : public EventLogger {
public:
    TypedEventLogger(const std::type_info& type, EventType eventType)
        : EventLogger(eventType), type(FullTypeName(type)) {}

    const std::string& Type() const { return type; }

protected:
    void WriteHeader(Json::JsonWriter& writer) const override;

private:
    std::string type;
};

/// Application events of a component, for the log manager closest to it.
class ComponentEventLogger final : public TypedEventLogger {
public:
    explicit ComponentEventLogger(const Component& component);
};

/// Application events of a networked component, for the log manager closest to its router. Its records also carry the
/// ids of the router, the object and the component.
class ContextEventLogger final : public TypedEventLogger {
public:
    explicit ContextEventLogger(const Messaging::NetworkContext& context);

private:
    void WriteHeader(Json::JsonWriter& writer) const override;

    Messaging::NetworkContext context;
    Messaging::NetworkId sceneId;
    /// Other threads may not look into the scene, so they write the id that the main thread saw last.
    mutable std::atomic<Messaging::NetworkId> objectId;
    std::thread::id mainThread = std::this_thread::get_id();
};

/// User events, such as a study's answers, for the log manager closest to a component. It warns if there is none.
class UserEventLogger final : public EventLogger {
public:
    explicit UserEventLogger(const Component& component);
};

}  // namespace Vorn::Logging
