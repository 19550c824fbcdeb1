#pragma once

#include <memory>

#include "vorn/networking/messages/pooled_bytes.h"
#include "vorn/networking/messages/reference_counted_message.h"

namespace Vorn::Networking {

/// Rents out counted messages and takes them back at their last release, so that once it is warm nothing is allocated.
/// Safe from any thread, and a message may outlive its pool.
class MessagePool {
public:
    /// The pool that all senders share.
    static MessagePool& Shared();

    MessagePool();

    /// A message of `length` bytes, which hold whatever their last user left in them. Throws for a length that no
    /// frame could state, as a negative number converts to.
    MessageHandle Rent(std::size_t length);

    /// A message holding a copy of `contents`.
    MessageHandle Rent(ByteView contents);

    static PooledBytes RentBuffer(std::size_t length) { return PooledBytes(length); }

    /// How many of this pool's messages are in use.
    std::size_t RentedCount() const;

private:
    class MessagePoolMessage;
    struct Bag;

    std::shared_ptr<Bag> bag;
};

}  // namespace Vorn::Networking
