#pragma once

namespace Vorn::App {

/// Keeps the log's routine chatter, which would bury everything else, off the console.
void QuietenConsole();

}  // namespace Vorn::App
