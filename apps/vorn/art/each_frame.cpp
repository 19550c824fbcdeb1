/*
 * Runs a callback from a component on the object it serves, once on enabling and then late in each
 * frame.
 */
#include "apps/vorn/art/each_frame.h"

namespace Vorn::App {
namespace {

class Updater final : public Component {
public:
    Action update;

private:
    void OnEnable() override { update(); }
    void OnLateFrame() override { update(); }
};

}  // namespace

void EachFrame(SceneObject& object, Action update) {
    // Must be set by the time OnEnable runs, which calls it unchecked.
    object.Add<Updater>([&](Updater& updater) { updater.update = std::move(update); });
}

void KeepShowing(Label& label, std::function<std::string()> text) {
    EachFrame(label.Object(), [&label, text = std::move(text)] { label.text = text(); });
}

}  // namespace Vorn::App
