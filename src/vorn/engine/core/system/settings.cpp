/*
 * Keeps pairs of key and value as JSON in one file and holds none of them in memory between calls.
 * A read loads the whole file; a change loads it, edits the list and writes it all back, unless
 * the edit altered nothing. Damaged contents and failed writes end in a warning in the log, not in
 * an exception for the caller.
 */
#include "vorn/engine/core/system/settings.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include <fmt/core.h>
#include <unistd.h>

#include "vorn/engine/core/data/c_handle.h"
#include "vorn/engine/core/data/json.h"
#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {
namespace {

struct Entry {
    std::string key;
    std::string value;
};
BOOST_DESCRIBE_STRUCT(Entry, (), (key, value))

void WriteToDisk(const std::filesystem::path& path, std::string_view text) {
    const CHandle<std::FILE, std::fclose> out(std::fopen(path.c_str(), "we"));
    // The flush hands the C library's buffer to the kernel and `fsync` waits for the disk, so the
    // data is there before `Save` renames the file. The first step to fail ends the chain, which
    // leaves its `errno` for the throw.
    if (!out || std::fwrite(text.data(), 1, text.size(), out.get()) != text.size() || std::fflush(out.get()) != 0 ||
        fsync(fileno(out.get())) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
}

}  // namespace

struct Settings::Contents {
    std::vector<Entry> entries;

    BOOST_DESCRIBE_CLASS(Contents, (), (entries), (), ())
};

std::optional<std::string> Settings::Get(std::string_view key) {
    const auto entries = Load().entries;
    const auto found = std::ranges::find(entries, key, &Entry::key);
    return found != entries.end() ? std::optional(found->value) : std::nullopt;
}

void Settings::Set(std::string_view key, std::string_view value) {
    Contents contents = Load();
    const auto found = std::ranges::find(contents.entries, key, &Entry::key);
    if (found == contents.entries.end()) {
        contents.entries.push_back({std::string(key), std::string(value)});
    } else if (std::exchange(found->value, value) == value) {
        return;
    }
    Save(contents);
}

void Settings::Delete(std::string_view key) {
    Contents contents = Load();
    if (std::erase_if(contents.entries, [key](const Entry& entry) { return entry.key == key; }) > 0) Save(contents);
}

Settings::Contents Settings::Load() {
    std::ifstream in(file);
    if (!in) return {};
    try {
        return FromJson<Contents>(std::string(std::istreambuf_iterator<char>(in), {}));
    } catch (const std::exception&) {
        if (!std::exchange(damageReported, true)) {
            Log::Warning(fmt::format("The settings in {} are damaged; using the defaults.", file.string()));
        }
        // The next `Set` starts from this empty list and so replaces the damaged file.
        return {};
    }
}

void Settings::Save(const Contents& contents) const {
    // The process id keeps programs that share the file off each other's drafts, as in
    // `a.json.4321`. The draft lies beside the file because a rename cannot cross file systems.
    const std::filesystem::path draft = fmt::format("{}.{}", file.string(), getpid());
    try {
        std::filesystem::create_directories(file.parent_path());
        WriteToDisk(draft, ToJson(contents));
        std::filesystem::rename(draft, file);
    } catch (const std::system_error& failure) {
        std::error_code ignored;
        // This overload does not throw, so a draft that was never made does not matter.
        std::filesystem::remove(draft, ignored);
        if (std::exchange(saveFailureReported, true)) return;
        Log::Warning(fmt::format("The settings could not be saved to {}: {}, so {}.", file.string(),
                                 failure.code().message(), unsavedConsequence));
    }
}

}  // namespace Vorn::Engine
