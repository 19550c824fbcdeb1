#pragma once

#include <atomic>

#include "vorn/logging/event_type.h"
#include "vorn/logging/json/json_writer.h"
#include "vorn/networking/structures/lock_free_queue.h"

namespace Vorn::Logging {

/// The part of a log manager that other threads touch. Its loggers share it, so they may go on logging while the
/// manager is destroyed.
class RecordQueue {
public:
    std::atomic<EventType> listen = AllEventTypes;

    bool Accepts(EventType type) const { return open && Includes(listen, type); }

    /// The capacity of the queued records' buffers. It may lag behind the queue for a moment.
    std::int64_t Memory() const { return memory; }

    void Push(Json::JsonWriter record) {
        const std::size_t size = record.BufferSize();
        events.Enqueue(std::move(record));
        memory += static_cast<std::int64_t>(size);
    }

    std::optional<Json::JsonWriter> Take() {
        auto record = events.Dequeue();
        if (record) memory -= static_cast<std::int64_t>(record->BufferSize());
        return record;
    }

    /// Accepts nothing more, and drops what is queued.
    void Close() {
        open = false;
        while (Take()) {
        }
    }

private:
    Networking::LockFreeQueue<Json::JsonWriter> events;
    std::atomic<std::int64_t> memory = 0;
    std::atomic<bool> open = true;
};

}  // namespace Vorn::Logging
