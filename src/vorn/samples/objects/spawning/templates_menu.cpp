/*
 * Keeps a row of spawn buttons in step with a catalogue. The controls below the menu are gathered
 * at creation and matched to the templates on the first frame, and each asks `NetworkSpawner` for
 * its own template when its button is clicked.
 */
#include "vorn/samples/objects/spawning/templates_menu.h"

#include "vorn/engine/ui/controls/button.h"
#include "vorn/engine/ui/text/label.h"
#include "vorn/samples/objects/spawning/network_spawner.h"

namespace Vorn::Samples::Single::Spawning {

void SpawnTemplateControl::SetTemplate(ObjectTemplate value) {
    recipe = std::move(value);
    if (auto* label = Object().FindInSubtree<Label>()) label->text = recipe.Name();
}

void SpawnTemplateControl::Spawn() {
    NetworkSpawner::Spawn(*this, recipe);
}

void SpawnTemplateControl::OnFirstFrame() {
    Object().Require<Button>().onClick.AddListener(this, &SpawnTemplateControl::Spawn);
}

void TemplatesMenu::UpdateCatalogue() {
    const auto& templates = Catalogue.templates;
    while (Controls.size() < templates.size()) {
        if (Controls.empty()) throw std::logic_error("The TemplatesMenu has no SpawnTemplateControl to copy.");
        Controls.emplace_back(Controls.front()->Object().Copy(Object()).Require<SpawnTemplateControl>());
    }
    // Surplus controls are switched off, not destroyed: with five controls and three templates,
    // the last two wait for a longer catalogue.
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        Controls[i]->Object().SetActive(i < templates.size());
        if (i < templates.size()) Controls[i]->SetTemplate(templates[i]);
    }
}

void TemplatesMenu::OnCreate() {
    // Inactive ones count too, so controls that are switched off are reused before any copy is
    // made.
    const auto found = Object().FindAllInSubtree<SpawnTemplateControl>(Inactive::Include);
    Controls.assign(found.begin(), found.end());
}

}  // namespace Vorn::Samples::Single::Spawning
