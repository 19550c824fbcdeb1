#pragma once

#include <array>
#include <map>

#include "vorn/networking/routing/network_scene.h"

namespace Vorn::Logging {

class IOutputStream;
class LogManager;

/// Writes log records to one file for each event type: those of the log managers that were there at its first frame,
/// and those that other peers send. While collecting it asks every peer, and each one that joins, to send theirs.
///
/// Without a router it serves its own peer alone. The files are complete once it is destroyed.
///
/// Each record is written again from its parsed value, compact, on one line. A record that is not one JSON object, has
/// a key twice or a number that is not a finite double is refused, and so is one past any of `limits`: the first
/// refusals are logged, the rest counted, and the counts are logged when the collector ends.
class LogCollector final : public Component, public Messaging::INetworkObject, public Messaging::INetworkComponent {
public:
    using DeclaredId = Messaging::NetworkComponentId<LogCollector, 0>;
    static constexpr Messaging::ComponentId ComponentId = 0;

    /// The same on every peer.
    static constexpr Messaging::NetworkId FixedId{0xfc2678b8, 0x44989953};

    /// What the collector writes at most, so that no sender can fill the disk or crowd the others out.
    struct Limits {
        std::uint64_t fileBytes = std::uint64_t{1} << 30;     ///< In each file.
        std::uint64_t senderBytes = std::uint64_t{64} << 20;  ///< From each sender, in both files together.
        std::size_t senders = 1024;                           ///< Told apart; records of any more are refused.
        std::uint64_t freeDisk = std::uint64_t{1} << 30;      ///< Left free where the files are.
    };

    /// The file system is asked for its free space again once this many seconds, of the real clock, have passed since
    /// it was last asked, or once `DiskCheckBytes` have been written since; in between, what was written is taken off.
    static constexpr double DiskCheckInterval = 1;
    static constexpr std::uint64_t DiskCheckBytes = std::uint64_t{16} << 20;

    /// Why a record was refused.
    enum class Refusal : std::uint8_t { Bad, File, Sender, Senders, Disk };

    /// Bad records logged one by one; those beyond are counted.
    static constexpr std::int64_t BadRecordLines = 10;

    Limits limits;

    LogCollector();
    ~LogCollector() override;

    void StartCollection();
    void StopCollection();

    bool Collecting() const { return collecting; }
    bool NetworkEnabled() const { return static_cast<bool>(context); }

    /// How many records have been written.
    std::int64_t Count() const { return count; }

    /// How many records were refused for that reason.
    std::int64_t Refused(Refusal reason) const { return refused[static_cast<std::size_t>(reason)]; }

    /// Writes a record of this peer's to the file of the event type `tag`, unless it is refused. Throws if writing
    /// fails; an unknown tag is only logged.
    void Push(ByteView record, std::uint8_t tag);

    Messaging::NetworkId Id() const override { return FixedId; }
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    void OnFirstFrame() override;
    void OnDestroy() override;

    std::vector<LogManager*> FindLocalManagers() const;
    void Command(std::string_view command) const;

    void Write(ByteView record, std::uint8_t tag, bool remote);
    /// `sender` is null for this peer's own records.
    std::optional<Refusal> Check(std::size_t size, std::uint8_t tag, const std::string* sender);
    bool HasDiskFor(std::size_t size);
    void Refuse(Refusal reason, std::string_view detail);
    void ReportRefusals() const;

    std::array<std::unique_ptr<IOutputStream>, 3> outputStreams;    ///< By tag.
    std::array<std::uint64_t, 3> fileBytes{};                       ///< By tag.
    std::map<std::string, std::uint64_t, std::less<>> senderBytes;  ///< By the sender that the records claim.
    std::uint64_t ownBytes = 0;
    /// The free space when the file system was last asked, and what has been written since. None if it could not say.
    struct DiskSpace {
        std::optional<std::uint64_t> available;
        std::uint64_t writtenSince = 0;
        double askedAt = 0;
    };
    std::optional<DiskSpace> disk;
    std::array<std::int64_t, 5> refused{};  ///< By `Refusal`.
    std::vector<Ref<LogManager>> managers;
    Messaging::NetworkContext context;
    std::int64_t count = 0;
    bool collecting = false;
};

}  // namespace Vorn::Logging
