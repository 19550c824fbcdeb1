/*
 * Creates a file under an unused name at the first record, and appends each record to it as an
 * element of a JSON array. `size` counts the bytes of completed writes: it chooses between the
 * opening bracket and a separator, and marks where the file is cut back to when a write fails.
 */
#include "vorn/logging/json_file_output_stream.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <unistd.h>

#include "vorn/engine/core/core.h"
#include "vorn/engine/core/system/application.h"

namespace Vorn::Logging {
namespace {

std::string TimeStamp(const Clock& clock) {
    // The clock is already in local time, so no zone is applied.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(clock.LocalTime() - UnixEpochTicks);
    return fmt::format("{:%Y-%m-%d-%H-%M-%S}", fmt::gmtime(static_cast<std::time_t>(seconds.count())));
}

}  // namespace

JsonFileOutputStream::~JsonFileOutputStream() {
    // If no record was ever stored, the opening bracket is still due as well.
    if (file) Log::Guard([this] { Append(size == 0 ? "[]" : "]"); });
}

void JsonFileOutputStream::Write(ByteView record) {
    if (!file) Create();
    Append(workingArea.assign(size == 0 ? "[" : ",\n").append(AsText(record)));
}

void JsonFileOutputStream::Create() {
    const Application& app = World::Current().App();
    std::filesystem::create_directories(app.DataDirectory());
    for (int counter = 0; !file; ++counter) {
        path = app.DataDirectory() / fmt::format("{0}_log_{1}_{2}.json", postfix, TimeStamp(*app.GetClock()), counter);
        const std::string action = "Cannot create " + path;
        // O_EXCL makes the call fail if the name is taken, and the loop then tries the next
        // counter, so an existing log is not written over.
        const int result = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
        if (result >= 0 || errno != EEXIST) file.emplace(result, action.c_str());
    }
}

void JsonFileOutputStream::Append(std::string_view text) {
    for (std::string_view rest = text; !rest.empty();) {
        // `write` may take only part of the text, so the loop goes on with the rest. EINTR means
        // that nothing was written, and the same bytes are tried again.
        const ssize_t count = write(file->Number(), rest.data(), rest.size());
        if (count >= 0) {
            rest.remove_prefix(count);
        } else if (const int error = errno; error != EINTR) {
            // Half a record would spoil the whole array.
            std::ignore = ftruncate(file->Number(), static_cast<off_t>(size));
            throw std::system_error(error, std::generic_category(), "Cannot write to " + path);
        }
    }
    size += text.size();
}

}  // namespace Vorn::Logging
