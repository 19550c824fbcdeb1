/*
 * Settles where the application keeps its data and which clock it reads, from the options or from
 * defaults.
 */
#include "vorn/engine/core/system/application.h"

#include <cstdlib>

namespace Vorn::Engine {
namespace {

std::filesystem::path DefaultDataDirectory() {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::filesystem::path(value ? value : "");
    };
    // An unset variable gives an empty path, which is not absolute, so `HOME` is used then, as it
    // is for a relative path.
    const auto dataHome = variable("XDG_DATA_HOME");
    return (dataHome.is_absolute() ? dataHome : variable("HOME") / ".local" / "share") / "vorn";
}

}  // namespace

Application::Application(const ApplicationOptions& options)
    : clock(options.clock ? options.clock : std::make_shared<SystemClock>()),
      dataDirectory(options.dataDirectory.empty() ? DefaultDataDirectory() : options.dataDirectory),
      settings(dataDirectory / "settings.json"),
      editor(options.editor) {}

}  // namespace Vorn::Engine
