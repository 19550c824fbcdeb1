#include "vorn/logging/log_collector.h"

#include <fmt/core.h>

#include "vorn/logging/json_file_output_stream.h"
#include "vorn/logging/log_manager.h"
#include "vorn/logging/log_manager_message.h"
#include "vorn/rooms/room_client.h"

namespace Vorn::Logging {
namespace {

using Messaging::NetworkScene;

void RequireOneObject(ByteView record) {
    JsonValue::Parse(AsText(record), [](JsonValue root) {
        if (!root.IsObject()) throw JsonError("JSON parse error: expected a log record to be an object.");
    });
}

}  // namespace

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
    if (context) context.Send(LogManager::FixedId, LogManager::ComponentId, LogManagerMessage::Rent(command));
}

void LogCollector::Push(ByteView record, std::uint8_t tag) {
    if (tag >= outputStreams.size() || !outputStreams[tag]) {
        return Log::Error(fmt::format("There is no log file for a record of event type {}.", tag));
    }
    outputStreams[tag]->Write(record);
    ++count;
}

void LogCollector::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    const LogManagerMessage received(message);
    if (received.GetKind() == LogManagerMessage::Kind::Record) {
        RequireOneObject(received.Bytes());
        Push(received.Bytes(), received.Tag());
    } else if (received.GetKind() == LogManagerMessage::Kind::Command) {
        Log::Exception(std::invalid_argument("Uknown LogManager message " + received.ToString()));
    } else {
        received.ReportUnknownKind();
    }
}

void LogCollector::OnFirstFrame() {
    for (LogManager* manager : FindLocalManagers()) {
        manager->Register(*this);
        managers.emplace_back(manager);
    }
    if (!NetworkScene::FindNetworkScene(*this)) return;

    context = NetworkScene::Register(*this);
    const auto remindPeers = [this](auto&&...) {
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
        if (manager) Log::Guard([&] { manager->Forward(); });
    }
    collecting = false;
    outputStreams = {};
}

std::vector<LogManager*> LogCollector::FindLocalManagers() const {
    if (Object().Parent()) return Object().Root().FindAllInSubtree<LogManager>();
    auto found = World::Current().KeptObjects().FindAll<LogManager>();
    std::ranges::copy(World::Current().ActiveScene().FindAll<LogManager>(), std::back_inserter(found));
    return found;
}

}  // namespace Vorn::Logging
