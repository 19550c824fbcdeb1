#pragma once

#include <filesystem>
#include <memory>

#include "vorn/engine/core/system/clock.h"
#include "vorn/engine/core/system/settings.h"

namespace Vorn::Engine {

enum class RuntimePlatform { Linux, Windows, MacOS, Android };

struct ApplicationOptions {
    std::shared_ptr<const Clock> clock;   ///< The system's when null.
    std::filesystem::path dataDirectory;  ///< When empty, "vorn" in the user's XDG data directory.
    bool editor = false;                  ///< Switches on what is meant for a developer's machine only.
};

/// What a world knows of the program and the machine around it. Reached as `World::Current().App()`.
class Application {
public:
    /// When false, a windowed host stops stepping the world while its window is not in front.
    bool runInBackground = false;

    explicit Application(const ApplicationOptions& options);

    bool IsEditor() const { return editor; }

    /// There is no mode in which a scene is merely open for editing.
    static bool IsPlaying() { return true; }
    static RuntimePlatform Platform() { return RuntimePlatform::Linux; }

    /// Shared, so that other threads can keep it beyond the world's end.
    const std::shared_ptr<const Clock>& GetClock() const { return clock; }

    /// Where log files and settings last from run to run. It is made by whoever first writes to it.
    const std::filesystem::path& DataDirectory() const { return dataDirectory; }

    Settings& GetSettings() { return settings; }

private:
    std::shared_ptr<const Clock> clock;
    std::filesystem::path dataDirectory;
    Settings settings;
    bool editor;
};

}  // namespace Vorn::Engine
