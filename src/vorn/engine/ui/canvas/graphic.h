#pragma once

#include <tuple>
#include <vector>

#include "vorn/engine/core/math/color.h"
#include "vorn/engine/ui/layout/rectangle.h"
#include "vorn/engine/ui/sprites/sprite.h"

namespace Vorn::Engine {

class Canvas;

/// A sprite stretched over an area of a graphic's own space.
struct Patch {
    /// The part of this that lies within `clip`.
    Patch Within(const Area& clip) const;

    bool operator==(const Patch&) const = default;

    Area area;
    Sprite sprite;
    float cornerRadius = 0;  ///< Cuts the corners off the mesh, for pictures that have no distance field to do it.
};

/// Something that a canvas draws, in the `Rectangle` of the same object. Change its fields at any time.
class Graphic : public Component {
public:
    using Patches = std::shared_ptr<const std::vector<Patch>>;

    Color color;

    /// Whether pointers stop at it, anywhere in its rectangle and however transparent it is.
    bool pointable = true;

    /// Throws if there is none.
    Rectangle& GetRectangle() const;

    /// The nearest canvas at or above this object, or null.
    Canvas* GetCanvas() const;

    /// What to draw in `area`. It stays the same object for as long as nothing changes.
    virtual const Patches& Paint(const Area& area) = 0;

protected:
    /// The patches that were last painted, with the values that they were painted from.
    template <class... Inputs>
    class Memo {
    public:
        template <class Painter>
        const Patches& Update(Painter paint, const Inputs&... inputs) {
            if (!patches || seen != std::tie(inputs...)) {
                patches = std::make_shared<const std::vector<Patch>>(paint());
                seen = std::tie(inputs...);
            }
            return patches;
        }

    private:
        std::tuple<Inputs...> seen;
        Patches patches;
    };
};

}  // namespace Vorn::Engine
