/*
 * On the first frame the object gains a log collector if the application is the editor.
 */
#include "vorn/samples/objects/demos/log_collector_creator.h"

#include "vorn/engine/core/system/application.h"
#include "vorn/logging/log_collector.h"

namespace Vorn::Samples {

void LogCollectorCreator::OnFirstFrame() {
    if (World::Current().App().IsEditor()) Object().Add<Logging::LogCollector>();
}

}  // namespace Vorn::Samples
