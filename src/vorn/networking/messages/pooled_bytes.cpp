#include "vorn/networking/messages/pooled_bytes.h"

#include <mutex>

namespace Vorn::Networking {
namespace {

// Arrays come in powers of two. Longer ones than these are rare, and are simply allocated.
constexpr std::size_t Shortest = 16;
constexpr std::size_t Longest = 1 << 20;

// What a burst leaves behind beyond this goes back to the system.
constexpr std::size_t MostIdleBytesOfOneLength = 8 << 20;

struct Shelf {
    std::mutex mutex;
    std::vector<std::unique_ptr<std::uint8_t[]>> arrays;
};

Shelf& ShelfFor(std::size_t length) {
    // Never destroyed: messages are released by other threads and destructors to the very end.
    static auto& shelves = *new std::array<Shelf, std::countr_zero(Longest) + 1>;
    return shelves[std::countr_zero(length)];
}

std::unique_ptr<std::uint8_t[]> TakeIdle(std::size_t length) {
    Shelf& shelf = ShelfFor(length);
    const std::scoped_lock lock(shelf.mutex);
    if (shelf.arrays.empty()) return nullptr;
    auto array = std::move(shelf.arrays.back());
    shelf.arrays.pop_back();
    return array;
}

}  // namespace

PooledBytes::PooledBytes(std::size_t atLeast)
    : length(atLeast > Longest ? atLeast : std::bit_ceil(std::max(atLeast, Shortest))) {
    if (length <= Longest) array = TakeIdle(length);
    if (!array) array = std::make_unique_for_overwrite<std::uint8_t[]>(length);
}

void PooledBytes::Return() noexcept {
    if (length > Longest) return;
    Shelf& shelf = ShelfFor(length);
    const std::scoped_lock lock(shelf.mutex);
    if (shelf.arrays.size() * length < MostIdleBytesOfOneLength) shelf.arrays.push_back(std::move(array));
}

}  // namespace Vorn::Networking
