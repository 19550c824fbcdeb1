#pragma once

#include <csignal>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// While it exists, SIGINT and SIGTERM are noted instead of ending the process.
class QuitSignals {
public:
    QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;
    ~QuitSignals();

    bool Received() const;

private:
    using Handler = void (*)(int);

    Handler formerInterrupt;
    Handler formerTerminate;
};

}  // namespace Vorn::Engine
