/*
 * Runs a page in headless Chromium and exchanges signals with it through files and printed output.
 * Signals go in as numbered files in an inbox and come back as marked, base64-coded messages among
 * the browser's log. `Receive` also updates the heard frequency and reports failures, so a test
 * has to keep calling it.
 */
#include "support/webrtc/browser.h"

#include <cmath>

#include <fmt/core.h>

#include "vorn/engine/core/data/base64.h"
#include "vorn/engine/webrtc/formats/fields.h"

namespace Vorn::Testing {

// `directory` is declared before `process`, so it exists when `Command` fills it.
Browser::Browser(bool offers, float hertz)
    : process(Command(offers, hertz), {{"HOME", directory.Path().string()},
                                       {"TMPDIR", directory.Path().string()},
                                       {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}}) {}

void Browser::Send(const Signal& signal) {
    WriteFile(directory / "draft", signal.kind + ' ' + signal.text);
    // The rename puts the file in the inbox whole, so the page cannot read half a signal. The
    // names 0, 1, 2 and so on keep the order.
    std::filesystem::rename(directory / "draft", directory / "inbox" / std::to_string(sent++));
}

std::vector<Browser::Signal> Browser::Receive() {
    constexpr std::string_view opening = "@vorn ";
    const std::string output = process.Output();
    if (!process.IsRunning()) throw std::runtime_error("Chromium has ended. It said:\n" + output);

    std::vector<Signal> signals;
    while (true) {
        const auto start = output.find(opening, outputRead);
        const auto end = output.find(" @", start);
        // A message whose end is not printed yet leaves `outputRead` alone, so the next call finds
        // it whole.
        if (end == std::string::npos) return signals;
        outputRead = end;

        // From "@vorn offer dj0w @" this cuts "offer dj0w", which gives the kind "offer" and the
        // text "v=0".
        auto line = std::string_view(output).substr(0, end).substr(start + opening.size());
        const Signal signal{std::string(Fields::Take(line)), std::string(AsText(FromBase64(line)))};
        if (signal.kind == "error") throw std::runtime_error("The page has failed: " + signal.text);
        if (signal.kind == "heard") {
            heard = std::stof(signal.text);
        } else {
            signals.push_back(signal);
        }
    }
}

bool Browser::Hears(float hertz) const {
    // For 440 this holds between 430 and 450, both excluded. `heard` is 0 until the page first
    // reports.
    return std::abs(heard - hertz) < 10;
}

// Runs while `process` is still being built, so it may use only `directory`.
std::vector<std::string> Browser::Command(bool offers, float hertz) const {
    std::filesystem::copy_file(VORN_BROWSER_PAGE, directory / "page.html");
    std::filesystem::create_directory(directory / "inbox");
    return {"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
            "--user-data-dir=" + (directory / "profile").string(), "--enable-logging=stderr",
            "--allow-file-access-from-files",
            // Sound without devices.
            "--disable-audio-output", "--autoplay-policy=no-user-gesture-required",
            // Loopback, and nothing else: without the policy it sends from every interface.
            "--allow-loopback-in-peer-connection", "--webrtc-ip-handling-policy=default_public_interface_only",
            "--disable-background-networking", "--disable-component-update",
            "--disable-features=WebRtcHideLocalIpsWithMdns,MediaRouter", "--no-proxy-server",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            fmt::format("file://{}?offers={}&tone={}", (directory / "page.html").string(), offers, hertz)};
}

}  // namespace Vorn::Testing
