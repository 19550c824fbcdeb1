/*
 * Steps a coroutine from one pause to the next; while it awaits another routine, each call resumes
 * that one until it ends.
 */
#include "vorn/engine/core/scene/routine.h"

namespace Vorn::Engine {

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool Routine::Resume() {
    auto& awaited = handle.promise().awaited;
    if (awaited && !awaited->Resume()) return false;
    awaited = nullptr;
    handle.resume();
    return handle.done();
}

void Routine::RethrowFailure() const {
    if (const auto failure = handle.promise().failure) std::rethrow_exception(failure);
}

}  // namespace Vorn::Engine
