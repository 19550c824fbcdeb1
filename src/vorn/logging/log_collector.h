#pragma once

#include <array>

#include "vorn/networking/routing/network_scene.h"

namespace Vorn::Logging {

class IOutputStream;
class LogManager;

/// Writes log records to one file for each event type: those of the log managers that were there at its first frame,
/// and those that other peers send. While collecting it asks every peer, and each one that joins, to send theirs.
///
/// Without a router it serves its own peer alone. The files are complete once it is destroyed.
class LogCollector final : public Component, public Messaging::INetworkObject, public Messaging::INetworkComponent {
public:
    using DeclaredId = Messaging::NetworkComponentId<LogCollector, 0>;
    static constexpr Messaging::ComponentId ComponentId = 0;

    /// The same on every peer.
    static constexpr Messaging::NetworkId FixedId{0xfc2678b8, 0x44989953};

    LogCollector();
    ~LogCollector() override;

    void StartCollection();
    void StopCollection();

    bool Collecting() const { return collecting; }
    bool NetworkEnabled() const { return static_cast<bool>(context); }

    /// How many records have been written.
    std::int64_t Count() const { return count; }

    /// Writes a record to the file of the event type `tag`. Throws if that fails; an unknown tag is only logged.
    void Push(ByteView record, std::uint8_t tag);

    Messaging::NetworkId Id() const override { return FixedId; }
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    void OnFirstFrame() override;
    void OnDestroy() override;

    std::vector<LogManager*> FindLocalManagers() const;
    void Command(std::string_view command) const;

    std::array<std::unique_ptr<IOutputStream>, 3> outputStreams;  ///< By tag.
    std::vector<Ref<LogManager>> managers;
    Messaging::NetworkContext context;
    std::int64_t count = 0;
    bool collecting = false;
};

}  // namespace Vorn::Logging
