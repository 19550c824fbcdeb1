#pragma once

#include <optional>
#include <string>

#include "vorn/engine/core/data/bytes.h"
#include "vorn/engine/core/system/descriptor.h"

namespace Vorn::Logging {

/// Where a collector puts the records of one event type.
class IOutputStream {
public:
    virtual ~IOutputStream() = default;

    /// Throws if the record could not be stored.
    virtual void Write(ByteView record) = 0;
};

/// Writes records as one JSON array to "<postfix>_log_<local time>_<counter>.json" in the data directory.
///
/// The file is made at the first record, and the array closed when the stream is destroyed. Each record is with the
/// system when `Write` returns, so a process that is killed leaves all of them and lacks only the closing bracket. One
/// that fails leaves no trace.
class JsonFileOutputStream final : public IOutputStream {
public:
    explicit JsonFileOutputStream(std::string postfix) : postfix(std::move(postfix)) {}
    ~JsonFileOutputStream() override;

    void Write(ByteView record) override;

private:
    void Create();
    void Append(std::string_view text);

    std::string postfix;
    std::string path;
    std::optional<Descriptor> file;
    std::size_t size = 0;
    std::string workingArea;
};

}  // namespace Vorn::Logging
