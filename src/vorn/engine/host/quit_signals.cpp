/*
 * Swaps in handlers for SIGINT and SIGTERM that set one flag for the whole process, and puts the
 * former ones back at the end.
 */
#include "vorn/engine/host/quit_signals.h"

#include <atomic>

namespace Vorn::Engine {
namespace {

std::atomic<bool> received = false;

void Note(int /*signal*/) {
    received = true;
}

}  // namespace

QuitSignals::QuitSignals() {
    // Cleared before the handlers are in place, so that nothing they note is lost.
    received = false;
    formerInterrupt = std::signal(SIGINT, Note);
    formerTerminate = std::signal(SIGTERM, Note);
}

QuitSignals::~QuitSignals() {
    std::signal(SIGINT, formerInterrupt);
    std::signal(SIGTERM, formerTerminate);
}

bool QuitSignals::Received() const {
    return received;
}

}  // namespace Vorn::Engine
