/*
 * Makes and removes a scratch directory, and reads and writes whole files as raw bytes.
 */
#include "support/temp_directory.h"

#include <cstdlib>
#include <fstream>

namespace Vorn::Testing {

TempDirectory::TempDirectory() {
    std::string pattern = std::filesystem::temp_directory_path() / "vorn-XXXXXX";
    // The call replaces the X characters in place, so afterwards the string holds the path of the
    // directory that was made.
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    path = pattern;
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    // With an error code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(path, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::filesystem::path& path, std::string_view contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

}  // namespace Vorn::Testing
