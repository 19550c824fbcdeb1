#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/logging/event_logger.h"

namespace Vorn::Samples::Single::Questionnaire {

/// Takes the sliders at and below its object as answers, and their objects' names as the questions.
class Questionnaire final : public Component {
public:
    /// Records the user event "Answer", with the name and the value, for each active slider. Not before the first
    /// frame.
    void Done();

private:
    void OnFirstFrame() override { results.emplace(*this); }

    std::optional<Logging::UserEventLogger> results;
};

}  // namespace Vorn::Samples::Single::Questionnaire
