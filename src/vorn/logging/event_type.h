#pragma once

#include <cstdint>

namespace Vorn::Logging {

/// What a record is about, and so which file it goes to. Also a mask of several.
enum class EventType : std::int8_t { Application = 1, User = 2 };

constexpr EventType operator|(EventType a, EventType b) {
    return EventType(static_cast<std::int8_t>(a) | static_cast<std::int8_t>(b));
}

inline constexpr EventType AllEventTypes{-1};

constexpr bool Includes(EventType mask, EventType type) {
    return (static_cast<std::int8_t>(mask) & static_cast<std::int8_t>(type)) > 0;
}

}  // namespace Vorn::Logging
