// The streams of several clients into the room server, while a bystander sits in the room "0000…0001". A line names a
// client by one character, and then what it does:
//
//     a Join <payload>      a request of that type, with the payload as its args; "$code" is the room's join code
//     a frame <payload>     a frame with any contents
//     a raw <payload>       any bytes
//     a trickle             from now on its stream arrives three bytes at a time
//     a hangup              its connection ends, and the next line of that client is a new one's
//     a wait                20 seconds pass

#include "fuzzing.h"
#include "script.h"
#include "vorn/networking/messages/scene_graph_message.h"
#include "vorn/networking/transports/io/frame.h"
#include "vorn/server/room_service.h"

namespace Vorn::Fuzzing {
namespace {

using namespace std::chrono_literals;
using namespace Rooms::Messages;
using Messaging::NetworkId;
using Messaging::ReferenceCountedSceneGraphMessage;

constexpr const char* RoomUuid = "00000000-0000-0000-0000-000000000001";
constexpr NetworkId BystanderId{7, 7};

std::string Framed(ByteView message) {
    Networking::FrameHeader header;
    Networking::Packing::GetBytes(static_cast<std::int32_t>(message.size()), header, 0);
    return std::string(AsText(header)).append(AsText(message));
}

std::string Framed(const Message& request) {
    return Framed(Addressed(RoomServerObjectId, RoomServerComponentId, ToJson(request)));
}

class Connection final : public Server::Client {
public:
    std::size_t pieceSize = std::string_view::npos;
    std::vector<Bytes> received;

    explicit Connection(Server::RoomService& service) : Client("A client"), service(service) {}
    ~Connection() override { service.Disconnect(*this); }

    void Send(std::string_view stream) {
        for (; open && !stream.empty(); stream.remove_prefix(std::min(pieceSize, stream.size()))) {
            service.Receive(*this, AsBytes(stream.substr(0, pieceSize)));
        }
    }

    void Deliver(ByteView frames) override {
        Networking::FrameReader reader(Networking::MessagePool::Shared());
        while (!frames.empty()) {
            const auto message = reader.Read(frames);
            Require(message && message->length >= ReferenceCountedSceneGraphMessage::HeaderSize,
                    "only whole messages are delivered");
            received.emplace_back(message->Data().begin(), message->Data().end());
        }
    }

    void Drop(std::string_view /*reason*/) override { open = false; }
    bool IsOpen() const override { return open; }

    /// The waits in a row that it has sent nothing in, which the server's sweep would see.
    int silentWaits = 0;
    std::uint64_t messagesAtWait = 0;

private:
    Server::RoomService& service;
    bool open = true;
};

class Trial {
public:
    Trial() {
        bystander.Send(Framed({Types::Join, JoinRequest{.uuid = RoomUuid, .peer = {"bystander", BystanderId}}}));
        joinCode = TakeAnswers().front().As(Types::SetRoom).value().room.joincode;
    }

    void Play(std::string_view line) {
        const std::string_view name = Take(line);
        auto& client = clients[name.empty() ? 0 : static_cast<std::uint8_t>(name.front()) % clients.size()];
        if (!client || !client->IsOpen()) client.emplace(service);

        Message request;
        request.type = Take(line);
        request.args = Payload(Replaced(line, "$code", joinCode));
        if (request.type == "frame") return client->Send(Framed(AsBytes(request.args)));
        if (request.type == "raw") return client->Send(request.args);
        if (request.type == "hangup") return client.reset();
        if (request.type == "wait") return Wait();
        if (request.type == "trickle") client->pieceSize = 3;
        client->Send(Framed(request));
    }

    /// Once the others have gone, what the bystander was told must add up to its being alone in its room.
    void CheckBystander() {
        for (auto& client : clients) client.reset();
        std::vector<std::string> others;
        for (const Message& answer : TakeAnswers()) {
            if (const auto room = answer.As(Types::UpdateRoom)) {
                Require(room->uuid == RoomUuid, "a room keeps its uuid");
            } else if (!answer.Is(Types::PingAnswer)) {
                const auto update = answer.As(Types::UpdatePeer);
                const auto removal = answer.As(Types::RemovedPeer);
                Require(update || removal, "only members leave");
                const std::string uuid = update ? update->uuid : removal->uuid;
                Require(uuid != "bystander", "nobody speaks for another");
                const bool known = std::erase(others, uuid) > 0;
                if (update) others.push_back(uuid);
                Require(update || known, "only members leave");
            }
        }
        Require(others.empty(), "every leaver is reported");
        Ping();
        Require(TakeAnswers().size() == 1, "the bystander is still served");
    }

private:
    void Ping() { bystander.Send(Framed({Types::Ping, PingRequest{BystanderId}})); }

    /// As the server's sweep has it, a member that has sent nothing for 30 s is taken out of its room.
    void Wait() {
        Ping();
        for (Connection* connection : Connections()) {
            const std::uint64_t messages = connection->MessageCount();
            connection->silentWaits =
                std::exchange(connection->messagesAtWait, messages) == messages ? connection->silentWaits + 1 : 0;
            if (connection->silentWaits * 20s >= 30s && !Server::RoomService::MembersOf(*connection).empty()) {
                service.TakeOut(*connection, "fell silent in");
            }
        }
    }

    std::vector<Connection*> Connections() {
        std::vector<Connection*> all{&bystander};
        for (auto& client : clients) {
            if (client && client->IsOpen()) all.push_back(&*client);
        }
        return all;
    }

    /// What the bystander would take for the server's words.
    std::vector<Message> TakeAnswers() {
        const Bytes address = Addressed(BystanderId, RoomServerComponentId, {});
        std::vector<Message> answers;
        for (const Bytes& message : std::exchange(bystander.received, {})) {
            const std::string_view text = AsText(message);
            if (text.starts_with(AsText(address))) answers.push_back(FromJson<Message>(text.substr(address.size())));
        }
        return answers;
    }

    Server::RoomService service;
    Connection bystander{service};
    std::array<std::optional<Connection>, 4> clients;
    std::string joinCode;
};

}  // namespace

void Try(ByteView input) {
    Trial trial;
    for (std::string_view script = AsText(input); !script.empty();) trial.Play(Take(script, '\n'));
    trial.CheckBystander();
}

}  // namespace Vorn::Fuzzing
