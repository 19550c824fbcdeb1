#pragma once

#include <atomic>
#include <type_traits>

namespace Vorn::Networking::Quenor::Threading::SyncMethods {

/// Stores `newValue` if `location` still holds `comparand`, and tells whether it did. Sequentially consistent.
template <class T>
bool CAS(std::atomic<T*>& location, std::type_identity_t<T*> comparand, std::type_identity_t<T*> newValue) {
    static_assert(std::atomic<T*>::is_always_lock_free);
    return location.compare_exchange_strong(comparand, newValue);
}

}  // namespace Vorn::Networking::Quenor::Threading::SyncMethods
