/*
 * Appends text to a pooled buffer, moving to a larger one when it is full, and prepares the comma,
 * name and colon of each property in a string of the calling thread.
 */
#include "vorn/logging/json/json_writer.h"

namespace Vorn::Logging::Json {
namespace {

constexpr std::size_t SmallestBuffer = 256;
constexpr std::size_t LargestBuffer = 0x7FFFFFC7;

}  // namespace

void JsonWriter::WriteJson(std::string_view json) {
    if (offset + json.size() > buffer.size()) Grow(offset + json.size());
    std::copy_n(AsBytes(json).data(), json.size(), buffer.data() + offset);
    offset += json.size();
}

std::string& JsonWriter::BeginProperty(std::string_view name) {
    // The caller gets a reference to this string, which holds good until the thread begins its
    // next property.
    thread_local std::string text;
    text.clear();
    if (std::exchange(hasPreviousProperty, true)) text += ',';
    AppendJsonString(text, name);
    return text += ':';
}

void JsonWriter::Grow(std::size_t needed) {
    if (needed > LargestBuffer) throw std::length_error("The buffer has reached the maximum array size.");
    // Asking for twice the need keeps copies rare: a need of 300 bytes asks for 600, and one of 10
    // for the smallest size, 256.
    Networking::PooledBytes larger(std::clamp(2 * needed, SmallestBuffer, LargestBuffer));
    std::copy_n(buffer.data(), offset, larger.data());
    buffer = std::move(larger);
}

}  // namespace Vorn::Logging::Json
