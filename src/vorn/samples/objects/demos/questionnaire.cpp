/*
 * Each call logs the sliders' current values anew, so a second call records the answers again.
 */
#include "vorn/samples/objects/demos/questionnaire.h"

#include "vorn/engine/ui/controls/slider.h"

namespace Vorn::Samples::Single::Questionnaire {

void Questionnaire::Done() {
    for (const Slider* slider : Object().FindAllInSubtree<Slider>()) {
        // `value()` throws while `results` is still empty.
        results.value().Log("Answer", slider->Object().name, slider->Value());
    }
}

}  // namespace Vorn::Samples::Single::Questionnaire
