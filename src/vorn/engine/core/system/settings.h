#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// Texts kept from run to run, by key, in one small file.
///
/// Every call goes to the file, so programs that share it see each other's changes, and a change replaces it in one
/// step, so a crash cannot leave half of it. A damaged file counts as empty and one that cannot be written stays as it
/// was; each is logged once, as a warning.
class Settings {
public:
    explicit Settings(std::filesystem::path file) : file(std::move(file)) {}

    std::optional<std::string> Get(std::string_view key);
    void Set(std::string_view key, std::string_view value);
    void Delete(std::string_view key);

    /// What it costs the user that a change is not kept, for the warning that says that the file cannot be written.
    void SetUnsavedConsequence(std::string consequence) { unsavedConsequence = std::move(consequence); }

private:
    struct Contents;

    Contents Load();
    void Save(const Contents& contents) const;

    std::filesystem::path file;
    bool damageReported = false;
    mutable bool saveFailureReported = false;
    std::string unsavedConsequence = "what changes in this run is not kept";
};

}  // namespace Vorn::Engine
