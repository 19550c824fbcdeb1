#include <fmt/core.h>

#include "vorn/engine/core/system/application.h"
#include "vorn/logging/log_collector.h"
#include "vorn/logging/log_manager.h"
#include "vorn/objects/furniture.h"
#include "vorn/samples/objects/demos/questionnaire.h"
#include "vorn/scenes/sample_scenes.h"

namespace Vorn::App {
namespace {

using Logging::LogCollector;
using Logging::LogManager;
using Samples::Single::Questionnaire::Questionnaire;

/// `name` is what the log calls the question.
void AddQuestion(SceneObject& form, std::string name, std::string question) {
    SceneObject& lines = AddLines(form, name + " Question");
    SceneObject& heading = AddRow(lines);
    AddLabel(heading, std::move(question));
    Label& answer = AddLabel(heading, "Answer", Anchor::Right);
    answer.color = Palette::Highlight;
    PlacementOf(answer) = Placement::Width(70);

    Slider& slider = AddSlider(lines, std::move(name), 5, 0, 10);
    slider.step = 1;
    KeepShowing(answer, [slider = Ref(slider)] { return fmt::format("{}", slider->Value()); });
}

/// Has records written to files from `Start` until the scene ends, and leaves alone a collection that runs anyway.
/// It belongs on a root object, from where a collector reaches the kept log manager.
class Collection final : public Component {
public:
    void Start() {
        if (collector->Collecting()) return;
        collector->StartCollection();
        started = true;
    }

private:
    void OnFirstFrame() override {
        // A second collector would write every record again.
        collector = World::Current().KeptObjects().Find<LogCollector>();
        if (!collector) collector = Object().Add<LogCollector>();
    }

    void OnDisable() override {
        if (!std::exchange(started, false) || !collector) return;
        if (auto* manager = LogManager::Find(*this)) manager->Forward();  // The last frame's answers.
        collector->StopCollection();
    }

    Ref<LogCollector> collector;
    bool started = false;
};

void BuildExhibit(SceneObject& exhibit) {
    AddGuide(exhibit, {-1.25F, 1.45F, 2.3F}, "Questionnaire",
             "Set the sliders and press Done. Each answer becomes a record in a \"User\" log file, as a study would "
             "collect it.\n\nThe file is in " +
                 World::Current().App().DataDirectory().string());

    SceneObject& form = AddBoard(exhibit, "Questionnaire", {0.35F, 1.45F, 2.3F}, {0.66F, 0.52F});
    AddQuestion(form, "Comfort", "How comfortable do you feel?");
    AddQuestion(form, "Presence", "How much do you feel you are here?");
    AddQuestion(form, "Ease", "How easy are the controls?");
    Label& note = AddNote(form, "0 is not at all, and 10 is very much.");
    AddSpacer(form);

    auto& questionnaire = form.Add<Questionnaire>();
    AddPrimaryButton(form, "Done", [&questionnaire, &note, &collection = exhibit.Add<Collection>()] {
        questionnaire.Done();
        collection.Start();
        note.text = "Thank you. Your answers have been recorded.";
        note.color = Palette::Good;
    });
}

}  // namespace

SceneDefinition QuestionnaireScene() {
    return ExhibitScene("Questionnaire", "scenes/questionnaire", BuildExhibit);
}

}  // namespace Vorn::App
