#pragma once

#include "vorn/engine/core/core.h"

namespace Vorn::Extensions {

/// The objects that were made persistent, in that order. One that has since been destroyed reads as empty.
std::span<const Ref<SceneObject>> PersistentObjects();

/// Keeps a root object across scene loads, and lets `GetClosestComponent` search it.
void MakePersistent(SceneObject& root);

/// The first active `T` in the subtree of `start`, else in that of its parent, and so on up; or null.
template <class T>
T* FindInWideningSubtrees(const SceneObject& start) {
    for (const SceneObject* object = &start; object; object = object->Parent()) {
        if (T* found = object->FindInSubtree<T>()) return found;
    }
    return nullptr;
}

/// The active `T` nearest to `component`: in its own hierarchy, else under a persistent object, else anywhere in the
/// scene; or null.
template <class T>
T* GetClosestComponent(const Component& component) {
    if (T* found = FindInWideningSubtrees<T>(component.Object())) return found;
    for (const Ref<SceneObject>& persistent : PersistentObjects()) {
        if (T* found = persistent ? persistent->FindInSubtree<T>() : nullptr) return found;
    }
    return World::Current().ActiveScene().Find<T>();
}

}  // namespace Vorn::Extensions
