#pragma once

#include <string>
#include <vector>

#include "support/child_process.h"
#include "vorn/engine/graphics/resources/image.h"

namespace Vorn::Testing {

/// A private X server without a window manager. Its functions throw when they fail.
class VirtualDisplay {
public:
    using WindowId = unsigned long;

    VirtualDisplay();
    ~VirtualDisplay();

    /// As DISPLAY takes it.
    const std::string& Name() const { return name; }

    /// What makes a program open its windows here, and leave the user's own headset alone.
    ChildProcess::Environment Environment() const;

    /// Waits for the window of `program`, and gives it the keyboard.
    WindowId Focus(ChildProcess& program) const;

    /// Runs xdotool to its end and returns its output.
    std::string Xdotool(std::vector<std::string> arguments) const;

    Image Screenshot(WindowId window) const;

    /// Does what a window's close button does.
    void AskToClose(WindowId window) const;

private:
    ChildProcess server;
    std::string name;
};

}  // namespace Vorn::Testing
