#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/samples/objects/spawning/template_catalogue.h"

namespace Vorn::Samples::Single::Spawning {

/// Has the button on its own object spawn a template for the peers that are in the room.
class SpawnTemplateControl final : public Component {
public:
    ObjectTemplate recipe;

    /// Also shows the template's name, in the first label at or below this object.
    void SetTemplate(ObjectTemplate value);

    void Spawn();

private:
    void OnFirstFrame() override;
};

/// Shows one control for each template of a catalogue, all of which the peer's spawner must know.
///
/// The first control below it is the model for any more that are needed, and so must be an instance of a template.
class TemplatesMenu final : public Component {
public:
    TemplateCatalogue Catalogue;
    std::vector<Ref<SpawnTemplateControl>> Controls;  ///< Collected at creation.

    /// Makes the controls match the catalogue, as the first frame does.
    void UpdateCatalogue();

private:
    void OnCreate() override;
    void OnFirstFrame() override { UpdateCatalogue(); }
};

}  // namespace Vorn::Samples::Single::Spawning
