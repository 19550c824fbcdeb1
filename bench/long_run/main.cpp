// The long run: whole peers and the real server, each a process, for ten minutes. The peers join, leave, change scenes
// and skins, spawn and talk, and now and then one is killed. Then they gather in one room and must agree on it, and
// after leaving it they must hold no more than they did at the start, but for what the design keeps.

#include <sstream>

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include "member.h"
#include "support/process_usage.h"
#include "vorn/engine/core/data/random.h"

namespace Vorn::LongRun {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;
using Testing::ProcessUsage;
using Seconds = std::chrono::duration<double>;

constexpr double MiB = 1 << 20;

// Objects spawned outside any room, and those of a room that is still there, stay; log records wait for a
// collector. The rest is for what is made at its first use and then kept: message buffers, the other scenes' art, the
// tables of the libraries.
constexpr std::int64_t BytesForEachSpawned = 16 << 10;
constexpr std::int64_t WarmUpBytes = 8 << 20;

#ifdef __SANITIZE_ADDRESS__
constexpr bool CanMeasureMemory = false;  // The sanitizer holds on to what is freed.
#else
constexpr bool CanMeasureMemory = true;
#endif

struct Options {
    int peers = 16;
    double seconds = 600;
    double pause = 3;
    double sample = 30;
};

class Run {
public:
    explicit Run(const Options& options) : options(options) {
        Publish(phaseFile, Phase::Rest);
        for (int i = 0; i < options.peers; ++i) members.push_back(NewMember());
    }

    /// Tells whether everything held.
    bool Perform() {
        Enter(Phase::Rest);
        for (const auto& member : members) member->atStart = member->Latest().holdings;
        Play();
        CheckAgreement();
        CheckHoldings();
        CheckEndings();
        return sound;
    }

private:
    std::unique_ptr<Member> NewMember() const { return std::make_unique<Member>(port, phaseFile, options.pause); }

    void Check(bool holds, std::string_view claim) {
        fmt::print("{} {}\n", holds ? "ok    " : "FAILED", claim);
        sound &= holds;
    }

    /// Lets a moment pass, and throws if anything has crashed or hangs.
    void Watch() {
        std::this_thread::sleep_for(100ms);
        if (!server.IsRunning()) throw std::runtime_error("The server has crashed. It said:\n" + server.Output());
        for (const auto& member : members) member->Latest();
    }

    /// Whether it holds of every peer, at once or before long.
    bool AllComeTo(const std::function<bool(Member&)>& holds) {
        return Testing::WaitUntil([&] {
            Watch();
            return std::ranges::all_of(members, [&](const auto& member) { return holds(*member); });
        });
    }

    void Enter(std::string_view phase) {
        Publish(phaseFile, phase);
        if (!AllComeTo([phase](Member& member) { return member.Latest().phase == phase; })) {
            throw std::runtime_error(fmt::format("Not every peer came to {}.", phase));
        }
    }

    /// Only the second half of the peers are ever killed, so that the others show what the whole time does to one.
    void Play() {
        Enter(Phase::Play);
        const auto start = steady_clock::now();
        const auto end = start + Seconds(options.seconds);
        const Seconds lifetime(std::min(5 * options.pause, options.seconds / 2));
        Sample(Seconds(0));
        for (auto nextKill = start + lifetime, nextSample = start + Seconds(options.sample);
             steady_clock::now() < end;) {
            Watch();
            if (steady_clock::now() >= nextSample) {
                Sample(steady_clock::now() - start);
                nextSample += Seconds(options.sample);
            }
            if (steady_clock::now() < nextKill) continue;
            auto& victim = members[Random::Integer(options.peers / 2, options.peers)];
            victim->End(SIGKILL, deeds, complaints);
            victim = NewMember();
            ++deeds["killed"];
            nextKill += lifetime;
        }
    }

    /// Prints how the peers that have been there from the start stand, on average: what they hold now, and how many
    /// messages they have sent in each frame since the last sample. Growth in either, over a run that changes nothing
    /// but at random, is a leak.
    void Sample(Seconds elapsed) {
        double objects = 0, spawned = 0;
        std::int64_t frames = 0, sends = 0, toySends = 0;
        int count = 0;
        for (const auto& member : members) {
            if (!member->atStart) continue;
            const Report report = member->Latest();
            objects += report.holdings.objects;
            spawned += report.holdings.spawned;
            frames += report.frames - std::exchange(member->sampled.frames, report.frames);
            sends += report.sends - std::exchange(member->sampled.sends, report.sends);
            toySends += report.toySends - std::exchange(member->sampled.toySends, report.toySends);
            ++count;
        }
        if (count == 0) return;
        const auto perFrame = [frames](std::int64_t sent) { return frames ? static_cast<double>(sent) / frames : 0.0; };
        fmt::print(
            "       at {:4.0f} s: {:.1f} objects, {:.1f} spawned, {:.2f} sends a frame, {:.2f} of them by the "
            "toys that it spawned\n",
            elapsed.count(), objects / count, spawned / count, perFrame(sends), perFrame(toySends));
        SampleRooms();
    }

    /// Prints, for each room that a peer is in, how many are there, how many menu markers they hold on average, and
    /// how many spawn records the room holds, and how many of those are of markers: the rest are of the fireworks
    /// spawned there, which last as long as the room. Markers that grow with returns or with new peers, or spread from
    /// room to room, are a leak.
    void SampleRooms() {
        struct Tally {
            int peers = 0;
            int markers = 0;
            int records = 0;
            int markerRecords = 0;
        };
        std::map<std::string, Tally> rooms;
        for (const auto& member : members) {
            const Report report = member->Latest();
            if (report.view.room.empty()) continue;
            Tally& room = rooms[report.view.room];
            ++room.peers;
            room.markers += report.holdings.markers;
            room.records = std::max(room.records, report.holdings.records);
            room.markerRecords = std::max(room.markerRecords, report.holdings.markerRecords);
        }
        for (const auto& [uuid, room] : rooms) {
            fmt::print("                room {}: {} peers, {:.1f} markers, {} spawn records, {} of them of markers\n",
                       uuid, room.peers, static_cast<double>(room.markers) / room.peers, room.records,
                       room.markerRecords);
        }
    }

    void CheckAgreement() {
        const auto start = steady_clock::now();
        Enter(Phase::Gather);
        View view;
        const bool agreed = AllComeTo([&](Member& member) {
            if (&member == members.front().get()) view = member.Latest().view;
            return std::ssize(view.people) == options.peers && member.Latest().view == view;
        });
        Check(agreed, fmt::format("all agree on {} people with their avatars and skins, the scene ({}) and {} room "
                                  "properties, after {:.1f} s",
                                  view.people.size(), view.scene, view.properties.size(),
                                  Seconds(steady_clock::now() - start).count()));
        if (!agreed) {
            for (const auto& member : members) fmt::print("{}\n", ToJson(member->Latest().view));
        }
        Check(AllComeTo([&](Member& member) { return member.Latest().heard >= options.peers - 1; }),
              "each hears all the others");
    }

    void CheckHoldings() {
        Enter(Phase::Rest);
        const auto isBack = [this](int Holdings::*count, int kept) {
            return AllComeTo([=](Member& member) {
                return !member.atStart || member.Latest().holdings.*count <= (*member.atStart).*count + kept;
            });
        };
        // With the first voice connection GLib starts one worker, which has one descriptor and never ends.
        Check(isBack(&Holdings::threads, 1), "the peers' threads are back where they began, but for GLib's worker");
        Check(isBack(&Holdings::descriptors, 1), "so are their descriptors");
        Check(isBack(&Holdings::objects, 0), "so are their objects, but for those spawned");

        bool modest = true;
        for (const auto& member : members) {
            if (!member->atStart) continue;
            const Report report = member->Latest();
            const Holdings &before = *member->atStart, &after = report.holdings;
            const std::int64_t kept = after.spawned * BytesForEachSpawned + after.queuedLogBytes;
            modest &= after.heapBytes - before.heapBytes <= kept + WarmUpBytes;
            fmt::print(
                "       threads {} > {}, descriptors {} > {}, objects {} > {}, heap {:.1f} > {:.1f} MiB, "
                "resident {:.0f} > {:.0f} MiB; {} spawned, {:.2f} MiB of log; longest frame {:.2f} s\n",
                before.threads, after.threads, before.descriptors, after.descriptors, before.objects, after.objects,
                before.heapBytes / MiB, after.heapBytes / MiB, before.residentBytes / MiB, after.residentBytes / MiB,
                after.spawned, after.queuedLogBytes / MiB, report.longestFrame);
        }
        Check(modest, "their heaps have grown only by what is kept");
    }

    void CheckEndings() {
        for (const auto& member : members) member->End(SIGTERM, deeds, complaints);
        CheckServer();
        for (const auto& [deed, count] : deeds) fmt::print("       {:5} x {}\n", count, deed);
        for (const auto& [complaint, count] : complaints) fmt::print("       {:5} x {}\n", count, complaint);
        Check(std::ranges::all_of(complaints, IsCausedByRun, &Tally::value_type::first),
              "no log holds a warning or an error that the run did not cause");
    }

    void CheckServer() {
        ProcessUsage now;
        const bool isBack = Testing::WaitUntil([&] {
            now = ProcessUsage::Of(server.Id());
            return now.threads == serverAtStart.threads && now.descriptors == serverAtStart.descriptors;
        });
        Check(isBack && (!CanMeasureMemory || now.residentBytes - serverAtStart.residentBytes <= WarmUpBytes),
              fmt::format("the server is back where it began: threads {} > {}, descriptors {} > {}, resident {:.1f} > "
                          "{:.1f} MiB; {:.1f} s of processor time",
                          serverAtStart.threads, now.threads, serverAtStart.descriptors, now.descriptors,
                          serverAtStart.residentBytes / MiB, now.residentBytes / MiB,
                          Seconds(now.processorTime).count()));
        server.Signal(SIGTERM);
        Check(server.Wait() == 0, "every process ends in good order");

        std::istringstream output(server.Output());
        for (std::string line; std::getline(output, line);) {
            if (!line.starts_with("Listening") && line.find(" info ") == line.npos) ++complaints[line];
        }
    }

    /// A peer that asks for a voice connection may have left again by the time that its request arrives.
    static bool IsCausedByRun(std::string_view complaint) {
        return complaint.starts_with("Ignoring a voice connection request");
    }

    Options options;
    Testing::TempDirectory folder;
    std::filesystem::path phaseFile = folder / "phase";
    Testing::ChildProcess server{{VORN_SERVER_PROGRAM, "--tcp", "127.0.0.1:0"}};
    std::string port = server.AwaitLine("127.0.0.1:");
    ProcessUsage serverAtStart = ProcessUsage::Of(server.Id());
    std::vector<std::unique_ptr<Member>> members;
    Tally deeds;
    Tally complaints;
    bool sound = true;
};

}  // namespace
}  // namespace Vorn::LongRun

int main(int argc, char** argv) try {
    Vorn::LongRun::Options options;
    CLI::App app("Runs whole peers against the real server, and checks how they come out of it.", "long_run");
    app.option_defaults()->always_capture_default();
    app.add_option("--peers", options.peers, "How many there are at a time")->check(CLI::PositiveNumber);
    app.add_option("--seconds", options.seconds, "How long they play");
    app.add_option("--pause", options.pause, "The mean seconds between two things that a peer does");
    app.add_option("--sample", options.sample, "The seconds between two samples of how the peers stand")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    return Vorn::LongRun::Run(options).Perform() ? 0 : 1;
} catch (const std::exception& failure) {
    fmt::print("FAILED {}\n", failure.what());
    return 1;
}
