/*
 * Turns lines of fuzzer input into words, payloads and addressed messages. Callers cut a line up
 * with Take, which shortens their view as it goes, then pass the rest through Replaced and
 * Payload. No input is refused: malformed numbers and escapes still yield bytes.
 */
#include "script.h"

#include <charconv>

#include "vorn/engine/core/data/json.h"
#include "vorn/networking/messages/scene_graph_message.h"

namespace Vorn::Fuzzing {
namespace {

/// Each level doubles the backslashes of those within it.
constexpr int DeepestString = 4;

std::string Floats(std::string_view numbers) {
    std::string floats;
    while (!numbers.empty()) {
        const std::string_view word = Take(numbers);
        // Stays 0 if the word is no number, so "1 x 2" gives three floats: 1, 0 and 2.
        float value = 0;
        std::from_chars(word.data(), word.data() + word.size(), value);
        floats += AsText(std::bit_cast<std::array<std::uint8_t, sizeof value>>(value));
    }
    return floats;
}

/// Consumes `text` up to the ">" that closes this level.
std::string Expand(std::string_view& text, int depth) {
    std::string expanded;
    while (!text.empty()) {
        const char next = text.front();
        text.remove_prefix(1);
        // At depth 0 there is nothing to close, and ">" is kept as text.
        if (next == '>' && depth > 0) break;
        if (next == '<' && depth < DeepestString) {
            // The inner call advances the same view, so this loop resumes after the closing ">".
            expanded += ToJson(Expand(text, depth + 1));
        } else if (next == '%' && text.size() >= 2) {
            // "%41" gives "A". Both characters are consumed even if they are not digits, and "%zz"
            // gives a zero byte.
            std::uint8_t byte = 0;
            std::from_chars(text.data(), text.data() + 2, byte, 16);
            text.remove_prefix(2);
            expanded += static_cast<char>(byte);
        } else {
            expanded += next;
        }
    }
    return expanded;
}

}  // namespace

std::string_view Take(std::string_view& text, char separator) {
    const std::string_view taken = text.substr(0, text.find(separator));
    // The extra 1 drops the separator, and the minimum covers text that has none.
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

std::string Replaced(std::string_view text, std::string_view placeholder, std::string_view value) {
    std::string replaced;
    // The search goes on behind each match, so placeholders within an inserted value are not
    // replaced. An empty placeholder would never advance.
    for (std::size_t at; (at = text.find(placeholder)) != text.npos; text.remove_prefix(at + placeholder.size())) {
        replaced.append(text.substr(0, at)).append(value);
    }
    return replaced.append(text);
}

std::string Payload(std::string_view text) {
    return text.starts_with('#') ? Floats(text.substr(1)) : Expand(text, 0);
}

Bytes Addressed(Messaging::NetworkId object, Messaging::ComponentId component, std::string_view payload) {
    Bytes message(Messaging::ReferenceCountedSceneGraphMessage::HeaderSize);
    object.ToBytes(message, 0);
    WriteNumber<Messaging::ComponentId>(message, Messaging::NetworkId::Size, component);
    message.insert(message.end(), payload.begin(), payload.end());
    return message;
}

}  // namespace Vorn::Fuzzing
