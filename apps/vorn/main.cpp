#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "vorn/engine/host/host.h"
#include "vorn/scenes/start_scene.h"

using namespace Vorn;

int main(int argc, char** argv) {
    HostOptions options;
    CLI::App commandLine("Vorn's sample application: shared scenes for a headset, or for mouse and keyboard.", "vorn");
    commandLine.add_flag("--headless", options.headless, "Run without a window");
    commandLine.add_option("--frames", options.frames, "End after this many frames")
        ->type_name("N")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()).description(""));
    commandLine.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG")->type_name("FILE");
    commandLine.add_option("--data-dir", options.application.dataDirectory, "Where to keep settings and logs")
        ->type_name("DIR");

    try {
        commandLine.parse(argc, argv);
        Host host(options);
        host.GetWorld().RegisterScene(App::StartScene());
        host.GetWorld().LoadScene(App::StartScene().name);
        host.Run();
        return EXIT_SUCCESS;
    } catch (const CLI::Success& help) {
        return commandLine.exit(help);
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return EXIT_FAILURE;
    }
}
