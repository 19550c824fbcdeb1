#pragma once

#include "vorn/engine/core/core.h"

namespace Vorn::Extensions {

/// The root objects kept across scene loads (`World::KeepAcrossLoads`), in the order they were kept.
inline std::vector<SceneObject*> PersistentObjects() {
    return World::Current().KeptObjects().Roots();
}

/// The first active `T` in the subtree of `start`, else in that of its parent, and so on up; or null.
template <class T>
T* FindInWideningSubtrees(const SceneObject& start) {
    for (const SceneObject* object = &start; object; object = object->Parent()) {
        if (T* found = object->FindInSubtree<T>()) return found;
    }
    return nullptr;
}

/// The active `T` nearest to `component`: in its own hierarchy, else under an object kept across scene loads, else
/// anywhere in the scene; or null.
template <class T>
T* GetClosestComponent(const Component& component) {
    if (T* found = FindInWideningSubtrees<T>(component.Object())) return found;
    for (const SceneObject* kept : PersistentObjects()) {
        if (T* found = kept->FindInSubtree<T>()) return found;
    }
    return World::Current().ActiveScene().Find<T>();
}

}  // namespace Vorn::Extensions
