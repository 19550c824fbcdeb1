/*
 * Runs a private Xvfb server and acts on its windows from outside, as a user would. The
 * constructor starts the server and waits for the display name, which `Environment` then hands to
 * the programs that should appear there. Focus and input go through xdotool processes, whereas
 * screenshots and close requests use short Xlib connections of their own. The usual order is to
 * start a program, obtain its window with `Focus`, and pass that id on.
 */
#include "support/graphics/virtual_display.h"

#include <memory>
#include <sstream>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Vorn::Testing {
namespace {

using Connection = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

Connection Connect(const std::string& name) {
    Connection connection(XOpenDisplay(name.c_str()), XCloseDisplay);
    if (!connection) throw std::runtime_error("Cannot reach the display " + name);
    return connection;
}

/// The server picks a free display number, and prints it on a line of its own once it is ready.
std::string AwaitName(ChildProcess& server) {
    std::string number;
    const auto settled = [&] {
        std::istringstream output(server.Output());
        // A line that ends at the end of the file has no newline yet, so it is not accepted: "1"
        // may be the first half of "12". Other lines, such as warnings, are passed over because
        // they are not all digits.
        while (std::getline(output, number) && !output.eof()) {
            if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) return true;
        }
        return false;
    };
    if (!WaitUntil(settled)) throw std::runtime_error("Xvfb did not start: " + server.Output());
    return ':' + number;
}

}  // namespace

// `server` is declared before `name`, so it is already running when `AwaitName` reads its output.
VirtualDisplay::VirtualDisplay()
    : server({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"}),
      name(AwaitName(server)) {}

VirtualDisplay::~VirtualDisplay() {
    // Ended gently, it removes its socket.
    server.Signal(SIGTERM);
    // Gives the server time to leave by itself before the destructor of `server` sends SIGKILL.
    server.Wait();
}

ChildProcess::Environment VirtualDisplay::Environment() const {
    return {{"DISPLAY", name},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"XR_RUNTIME_JSON", "/nonexistent"}};
}

VirtualDisplay::WindowId VirtualDisplay::Focus(ChildProcess& program) const {
    // `--sync` makes xdotool wait until a visible window exists. If several ids are printed, one
    // to a line, `stoul` stops after the first.
    const WindowId window =
        std::stoul(Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(program.Id())}));
    Xdotool({"windowfocus", "--sync", std::to_string(window)});
    return window;
}

std::string VirtualDisplay::Xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    ChildProcess tool(arguments, Environment());
    // A tool still running when the wait ends yields no exit code, which also differs from 0 and
    // so counts as a failure.
    if (tool.Wait() != 0) throw std::runtime_error("xdotool " + arguments.at(1) + " failed: " + tool.Output());
    return tool.Output();
}

Image VirtualDisplay::Screenshot(WindowId window) const {
    const auto connection = Connect(name);
    XWindowAttributes frame{};
    XGetWindowAttributes(connection.get(), window, &frame);
    // `XDestroyImage` is a macro and has no address, hence the lambda as deleter.
    const std::unique_ptr<XImage, void (*)(XImage*)> pixels(
        XGetImage(connection.get(), window, 0, 0, frame.width, frame.height, AllPlanes, ZPixmap),
        [](XImage* image) { XDestroyImage(image); });
    if (!pixels) throw std::runtime_error("Cannot read the window's pixels.");

    Image image({frame.width, frame.height});
    // X counts rows from the top and `Image` gets them from the bottom: in a window 720 high, row
    // 0 goes to row 719.
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x)
            image.Set(x, frame.height - 1 - y, Color::Hex(XGetPixel(pixels.get(), x, y)));
    }
    return image;
}

void VirtualDisplay::AskToClose(WindowId window) const {
    const auto connection = Connect(name);
    XEvent event{};
    event.xclient = {.type = ClientMessage,
                     .window = window,
                     .message_type = XInternAtom(connection.get(), "WM_PROTOCOLS", False),
                     .format = 32};
    // The first data item names the protocol meant. The program receives a request it can answer
    // in its own way, and its connection is not cut.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection.get(), "WM_DELETE_WINDOW", False));
    // The event may still be queued on return; closing the connection at the end of the scope
    // sends it off.
    XSendEvent(connection.get(), window, False, NoEventMask, &event);
}

}  // namespace Vorn::Testing
