#pragma once

#include "vorn/logging/event_type.h"
#include "vorn/logging/json/json_writer.h"
#include "vorn/networking/routing/network_scene.h"

namespace Vorn::Logging {

class EventLogger;
class LogCollector;
class RecordQueue;

/// Takes the records of the loggers around it and, once a frame, hands them to its own peer's collectors while one of
/// those is collecting, and sends them to the other peers' collectors while it transmits. Otherwise it keeps them, up
/// to a bound, for a collection that starts later.
class LogManager final : public Component,
                         public Messaging::INetworkComponent,
                         public Messaging::INetworkObject,
                         public Messaging::IRouterObserver {
public:
    using DeclaredId = Messaging::NetworkComponentId<LogManager, 0>;
    static constexpr Messaging::ComponentId ComponentId = 0;

    /// The same on every peer, so that one command reaches them all.
    static constexpr Messaging::NetworkId FixedId{0x92e9e831, 0x82812761};

    enum class LogManagerMode {
        Off,       ///< The same as `Buffer`.
        Buffer,    ///< Keeps records, and drops the oldest beyond `MaxMemory`.
        Hold,      ///< Keeps them all.
        Transmit,  ///< Sends them; collectors switch this on and off.
    };

    LogManagerMode Mode = LogManagerMode::Buffer;
    std::int64_t MaxMemory = 50 << 20;

    LogManager();
    ~LogManager() override;

    /// The manager closest to `component`, or null.
    static LogManager* Find(const Component& component);

    /// The event types that are recorded; at first all.
    EventType Listen() const;
    void SetListen(EventType mask);

    /// The bytes that the queued records hold.
    std::int64_t Memory() const;

    /// Makes this the logger's manager. No other thread may be using the logger yet.
    void Register(EventLogger& logger);
    void Register(LogCollector& collector);

    void Push(Json::JsonWriter record);

    /// Hands on the queued records now, if anyone wants them, rather than at the next frame. A record that cannot be
    /// handed on is lost and the failure thrown; those behind it wait.
    void Forward();

    /// Has no effect while transmitting, so one stop undoes any number of starts.
    void StartTransmitting();

    Messaging::NetworkId Id() const override { return FixedId; }
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;
    void OnRouterCreated(Messaging::NetworkScene& router) override;

private:
    void OnCreate() override { previousMode = Mode; }
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    void StopTransmitting() { Mode = previousMode; }
    void DropBeyondBound();

    std::shared_ptr<RecordQueue> events;
    std::vector<Ref<LogCollector>> localCollectors;
    Messaging::NetworkContext context;
    LogManagerMode previousMode = LogManagerMode::Buffer;
};

}  // namespace Vorn::Logging
