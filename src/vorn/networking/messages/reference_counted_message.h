#pragma once

#include <string>
#include <utility>

#include "vorn/engine/core/data/bytes.h"
#include "vorn/engine/core/data/text.h"

namespace Vorn::Networking {

class IReferenceCounter {
public:
    virtual void Acquire() = 0;
    virtual void Release() = 0;

protected:
    ~IReferenceCounter() = default;
};

/// A slice of a byte array. Only one from a `MessagePool` is counted; any other must outlive its use.
class ReferenceCountedMessage : public IReferenceCounter {
public:
    ByteSpan bytes;  ///< The storage, which may be longer than the message.
    std::size_t start = 0;
    std::size_t length = 0;

    ReferenceCountedMessage() = default;
    explicit ReferenceCountedMessage(ByteSpan bytes) : bytes(bytes), length(bytes.size()) {}
    virtual ~ReferenceCountedMessage() = default;

    ByteSpan Data() const { return bytes.subspan(start, length); }

    /// The message as UTF-8 text; the type's name if the slice lies outside the storage.
    std::string ToString() const {
        const bool inside = start <= bytes.size() && length <= bytes.size() - start;
        return inside ? ValidUtf8(AsText(Data())) : FullTypeName(typeid(*this));
    }

    void Acquire() override {}
    void Release() override {}
};

/// Holds one reference to a message, or nothing. A copy acquires another, and each releases its own.
class MessageHandle {
public:
    MessageHandle() = default;
    explicit MessageHandle(ReferenceCountedMessage& message) : message(&message) { message.Acquire(); }
    MessageHandle(const MessageHandle& other) : message(other.message) {
        if (message) message->Acquire();
    }
    MessageHandle(MessageHandle&& other) noexcept : message(std::exchange(other.message, nullptr)) {}
    MessageHandle& operator=(MessageHandle other) noexcept {
        std::swap(message, other.message);
        return *this;
    }
    ~MessageHandle() {
        if (message) message->Release();
    }

    explicit operator bool() const { return message != nullptr; }
    ReferenceCountedMessage& operator*() const { return *message; }
    ReferenceCountedMessage* operator->() const { return message; }

private:
    ReferenceCountedMessage* message = nullptr;
};

}  // namespace Vorn::Networking
