/*
 * Gathers log records from local managers and from peers, and writes them to one file for each
 * event type. Both ways meet in `Write`, which compacts a record, checks it against the limits,
 * stores it and only then adds to the counters. The first frame registers with the managers and
 * the network scene, and destruction takes the managers' last records before it closes the files.
 * Refusals are counted by reason, with few log lines as they happen and a summary at the end.
 */
#include "vorn/logging/log_collector.h"

#include <fmt/core.h>

#include "vorn/engine/core/system/application.h"
#include "vorn/logging/json/record_text.h"
#include "vorn/logging/json_file_output_stream.h"
#include "vorn/logging/log_manager.h"
#include "vorn/logging/log_manager_message.h"
#include "vorn/rooms/room_client.h"

namespace Vorn::Logging {
namespace {

using Messaging::NetworkScene;

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

/// The nearest directory that exists on the way to `path`, whose file system the files will be on.
std::filesystem::path ExistingPart(std::filesystem::path path) {
    std::error_code error;
    // If only /data exists, /data/a/b gives /data. The root of a path is its own parent, so the
    // last test ends the loop there.
    while (!std::filesystem::exists(path, error) && path.has_parent_path() && path != path.parent_path()) {
        path = path.parent_path();
    }
    return path;
}

}  // namespace

// The streams are indexed by the value of the event type: Application is 1 and User is 2. No type
// has the value 0, so that slot stays null.
LogCollector::LogCollector()
    : outputStreams{nullptr, std::make_unique<JsonFileOutputStream>("Application"),
                    std::make_unique<JsonFileOutputStream>("User")} {}

LogCollector::~LogCollector() = default;

void LogCollector::StartCollection() {
    Command(LogManagerMessage::StartTransmitting);
    collecting = true;
}

void LogCollector::StopCollection() {
    Command(LogManagerMessage::StopTransmitting);
    collecting = false;
}

void LogCollector::Command(std::string_view command) const {
    // Before the first frame, or without a network scene, nothing is sent. `collecting` still
    // remembers the start, and `OnFirstFrame` makes up for it.
    if (context) context.Send(LogManager::FixedId, LogManager::ComponentId, LogManagerMessage::Rent(command));
}

void LogCollector::Push(ByteView record, std::uint8_t tag) {
    Write(record, tag, false);
}

void LogCollector::Write(ByteView record, std::uint8_t tag, bool remote) {
    // A tag may come from a peer, so it is checked before it serves as an index, here and in
    // `Check`.
    if (tag >= outputStreams.size() || !outputStreams[tag]) {
        return Log::Error(fmt::format("There is no log file for a record of event type {}.", tag));
    }
    Json::CompactRecord compact;
    try {
        compact = Json::Compact(AsText(record));
    } catch (const JsonError& error) {
        return Refuse(Refusal::Bad, error.what());
    }
    // Null stands for this peer, whose records count towards `ownBytes` and take no place among
    // the senders.
    const std::string* sender = remote ? &compact.sender : nullptr;
    if (const auto refusal = Check(compact.text.size(), tag, sender)) {
        return Refuse(*refusal, sender ? *sender : std::string_view("this peer"));
    }

    // A stream throws if it cannot store the record, so the counters below add up only what was
    // stored.
    outputStreams[tag]->Write(AsBytes(compact.text));
    if (disk) disk->writtenSince += compact.text.size();
    fileBytes[tag] += compact.text.size();
    (sender ? senderBytes[*sender] : ownBytes) += compact.text.size();
    ++count;
}

std::optional<LogCollector::Refusal> LogCollector::Check(std::size_t size, std::uint8_t tag,
                                                         const std::string* sender) {
    // A record that fills the file exactly still passes: with a limit of 100 bytes and 60 written,
    // 40 more are accepted and 41 are not.
    if (fileBytes[tag] + size > limits.fileBytes) return Refusal::File;
    if (sender && !senderBytes.contains(*sender) && senderBytes.size() >= limits.senders) return Refusal::Senders;
    // Looks the sender up without adding it, so that a refused record does not use up one of the
    // places for senders.
    const auto known = sender ? senderBytes.find(*sender) : senderBytes.end();
    const std::uint64_t sent = !sender ? ownBytes : known != senderBytes.end() ? known->second : 0;
    if (sent + size > limits.senderBytes) return Refusal::Sender;
    if (!HasDiskFor(size)) return Refusal::Disk;
    return std::nullopt;
}

bool LogCollector::HasDiskFor(std::size_t size) {
    const double now = Time::Real();
    // The file system is not asked for every record. An answer serves until it is too old or too
    // much has been written since, and meanwhile the bytes written are taken off it.
    if (!disk || now - disk->askedAt >= DiskCheckInterval || disk->writtenSince >= DiskCheckBytes) {
        std::error_code error;
        const auto space = std::filesystem::space(ExistingPart(World::Current().App().DataDirectory()), error);
        disk = DiskSpace{.available = error ? std::nullopt : std::optional(space.available), .askedAt = now};
    }
    // A file system that cannot be asked is left to the write itself to report.
    if (!disk->available) return true;
    // The numbers are unsigned, so the smaller one is subtracted: 5 MiB available with 8 MiB
    // written gives 0 and does not wrap round to a huge value.
    const std::uint64_t left = *disk->available - std::min(*disk->available, disk->writtenSince);
    return left >= limits.freeDisk + size;
}

void LogCollector::Refuse(Refusal reason, std::string_view detail) {
    const std::int64_t refusals = ++refused[static_cast<std::size_t>(reason)];
    if (reason == Refusal::Bad) {
        // If `BadRecordLines` were 3, the first three bad records would get a line each, the third
        // would also announce the silence, and the fourth would only be counted.
        if (refusals > BadRecordLines) return;
        const char* further = refusals == BadRecordLines ? " Further bad records are counted." : "";
        return Log::Error(fmt::format("A log record was refused: {}.{}", detail, further));
    }
    // Each of the other reasons is reported once. A second sender that reaches its limit is
    // therefore counted, but not named.
    if (refusals > 1) return;
    const std::string limit = [&] {
        switch (reason) {
            case Refusal::File: return fmt::format("a log file holds at most {} MiB", limits.fileBytes / MiB);
            case Refusal::Sender:
                return fmt::format("a sender (\"{:.64}\") may write at most {} MiB", detail, limits.senderBytes / MiB);
            case Refusal::Senders: return fmt::format("at most {} senders are told apart", limits.senders);
            default: return fmt::format("{} MiB of the disk are kept free", limits.freeDisk / MiB);
        }
    }();
    Log::Warning(fmt::format("The log collector refuses records: {}. It counts those it refuses.", limit));
}

void LogCollector::ReportRefusals() const {
    // The names must stand in the order of the values of `Refusal`, since `Refuse` uses those
    // values as indices.
    const auto [bad, file, sender, senders, disk] = refused;
    if (bad + file + sender + senders + disk == 0) return;
    Log::Warning(
        fmt::format("The log collector refused {} bad records, {} past a file's limit, {} past a sender's, "
                    "{} of senders past the limit of senders and {} for want of disk.",
                    bad, file, sender, senders, disk));
}

void LogCollector::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    const LogManagerMessage received(message);
    if (received.GetKind() == LogManagerMessage::Kind::Record) {
        // Marked as remote, so the record counts against the sender that it names. Those that name
        // none share the entry of the empty name.
        Write(received.Bytes(), received.Tag(), true);
    } else if (received.GetKind() == LogManagerMessage::Kind::Command) {
        throw std::invalid_argument("Uknown LogManager message " + received.ToString());
    } else {
        received.RefuseUnknownKind();
    }
}

void LogCollector::OnFirstFrame() {
    // Comes before the search for a network scene, so local records are collected without one too.
    for (LogManager* manager : FindLocalManagers()) {
        manager->Register(*this);
        managers.emplace_back(manager);
    }
    if (!NetworkScene::FindNetworkScene(*this)) return;

    context = NetworkScene::Register(*this);
    const auto remindPeers = [this](auto&&...) {
        // A peer that joins later has missed the command to start, so it is sent again.
        if (collecting) StartCollection();
    };
    if (auto* client = NetworkScene::FindInPeer<Rooms::RoomClient>(*this)) {
        client->OnPeerAdded.AddListener(this, remindPeers);
    }
    remindPeers();  // A start that came before this frame could not reach them.
}

void LogCollector::OnDestroy() {
    // What was logged since the managers' last frame belongs in the files too.
    for (const auto& manager : managers) {
        // A manager may have been destroyed first, hence the test. Each call has its own guard, so
        // that a failure in one does not keep back the records of the others.
        if (manager) Log::Guard([&] { manager->Forward(); });
    }
    collecting = false;
    // Destroying the streams closes their arrays, so this must follow the last records. A record
    // that came later would find a null stream and be turned away in `Write`.
    outputStreams = {};
    // Comes last, so that it includes refusals from the final forwarding.
    ReportRefusals();
}

std::vector<LogManager*> LogCollector::FindLocalManagers() const {
    // A collector with a parent serves only the tree it stands in. One at the top level serves the
    // kept objects and the active scene.
    if (Object().Parent()) return Object().Root().FindAllInSubtree<LogManager>();
    auto found = World::Current().KeptObjects().FindAll<LogManager>();
    std::ranges::copy(World::Current().ActiveScene().FindAll<LogManager>(), std::back_inserter(found));
    return found;
}

}  // namespace Vorn::Logging
