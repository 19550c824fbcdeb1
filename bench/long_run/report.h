#pragma once

// The long run and its peers talk through files: one that names the phase, and one for each peer's latest report.

#include <filesystem>

#include "support/temp_directory.h"
#include "vorn/engine/core/data/json.h"

namespace Vorn::LongRun {

namespace Phase {
inline constexpr std::string_view Rest = "rest";      ///< In no room, in the start scene.
inline constexpr std::string_view Play = "play";      ///< Doing things at random.
inline constexpr std::string_view Gather = "gather";  ///< In the main room, and only talking.
}  // namespace Phase

/// Stands in front of each thing that a peer does. The rest of its output is warnings and errors.
inline constexpr std::string_view DeedMark = "Deed: ";

/// What the peers of one room must agree on. The lists are sorted.
struct View {
    std::string room;
    std::string scene;
    std::vector<std::string> properties;
    std::vector<std::string> people;  ///< Each one's uuid, and the avatar and skin that it is shown with.

    bool operator==(const View&) const = default;
};
BOOST_DESCRIBE_STRUCT(View, (), (room, scene, properties, people))

/// What a peer holds.
struct Holdings {
    int threads = 0;
    int descriptors = 0;
    int objects = 0;  ///< In the scene and kept, except for what was spawned.
    int spawned = 0;
    int markers = 0;        ///< Menu markers of the room that it is in, others' and its own.
    int records = 0;        ///< Spawn records of the room that it is in.
    int markerRecords = 0;  ///< Those of them that are of menu markers.
    std::int64_t heapBytes = 0;
    std::int64_t residentBytes = 0;
    std::int64_t queuedLogBytes = 0;
};
BOOST_DESCRIBE_STRUCT(Holdings, (),
                      (threads, descriptors, objects, spawned, markers, records, markerRecords, heapBytes,
                       residentBytes, queuedLogBytes))

struct Report {
    std::string phase;  ///< Empty until the peer has done what the phase asks.
    View view;
    int heard = 0;  ///< How many others' voices it has played in this phase.
    Holdings holdings;
    double longestFrame = 0;    ///< In seconds.
    std::int64_t frames = 0;    ///< Since the peer started.
    std::int64_t sends = 0;     ///< Messages that its router has put on its connections since it started.
    std::int64_t toySends = 0;  ///< Those of `sends` that came from the toys that it has spawned.
};
BOOST_DESCRIBE_STRUCT(Report, (), (phase, view, heard, holdings, longestFrame, frames, sends, toySends))

/// A reader finds the old text or the new, never a part of one.
inline void Publish(const std::filesystem::path& file, std::string_view text) {
    const auto draft = std::filesystem::path(file).concat(".draft");
    Testing::WriteFile(draft, text);
    std::filesystem::rename(draft, file);
}

}  // namespace Vorn::LongRun
