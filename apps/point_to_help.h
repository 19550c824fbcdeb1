#pragma once

#include <string>
#include <string_view>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace Vorn {

/// The parser's words for a wrong flag, and where the right ones are listed.
inline std::string PointToHelp(const CLI::ParseError& wrong, std::string_view program) {
    std::string_view words = wrong.what();
    if (words.ends_with('.')) words.remove_suffix(1);
    return fmt::format("{}. {} --help lists the flags.", words, program);
}

}  // namespace Vorn
