/*
 * Keeps the object tree and moves objects and their components through their life stages. Waking,
 * switching and reparenting all end in `UpdateComponents`, which visits the subtree and lets each
 * component catch up with the present state. Destruction marks the subtree as ending, stops and
 * ends its components, marks everything destroyed and then passes ownership to the scheduler, so
 * pointers held by running callbacks outlast the call. Look-ups share one walk up and one walk
 * down, which stop as soon as the visitor returns true.
 */
#include "vorn/engine/core/scene/scene_object.h"

#include <algorithm>

#include <fmt/core.h>

#include "vorn/engine/core/data/text.h"
#include "vorn/engine/core/scene/scheduler.h"
#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {
namespace {

template <class T>
std::unique_ptr<T> Extract(std::vector<std::unique_ptr<T>>& owners, const T& wanted) {
    // `wanted` must be in `owners`, as the search result is used without a test. The others keep
    // their order.
    const auto place = std::ranges::find(owners, &wanted, &std::unique_ptr<T>::get);
    auto owned = std::move(*place);
    owners.erase(place);
    return owned;
}

}  // namespace

SceneObject::SceneObject(std::string name) : name(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::IsActiveInHierarchy() const {
    return active && (!parent || parent->IsActiveInHierarchy());
}

bool SceneObject::IsLive() const {
    // One ancestor that is still being built, switched off or ending is enough to make the whole
    // branch below it not live.
    return active && stage == LifeStage::Created && (!parent || parent->IsLive());
}

void SceneObject::SetActive(bool value) {
    // `exchange` yields the old value, so setting the same value again causes no callbacks.
    if (std::exchange(active, value) != value) UpdateComponents();
}

SceneObject& SceneObject::Root() {
    return Parent() ? parent->Root() : *this;
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> snapshot(children.size());
    std::ranges::transform(children, snapshot.begin(), &std::unique_ptr<SceneObject>::get);
    return snapshot;
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
    return this == &ancestor || (parent && parent->IsWithin(ancestor));
}

void SceneObject::SetParent(SceneObject* newParent, Keep keep) {
    if (newParent == Parent()) return;
    // The world pose has to be read before the move, because afterwards it would be worked out
    // from the new parent.
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const Vector3 scale = transform.Scale();

    MoveTo(newParent ? *newParent : *World::Current().ActiveScene().top);
    if (keep == Keep::WorldPose) {
        transform.SetPose(position, rotation);
        transform.SetScale(scale);
    }
    // The new ancestors may differ from the old ones in activity or stage, so components may have
    // to start or stop even though this object's own switch is unchanged.
    UpdateComponents();
}

void SceneObject::MoveTo(SceneObject& newParent) {
    // Both checks come before either child list is touched, so a throw leaves the tree as it was.
    if (stage >= LifeStage::Ending || newParent.stage >= LifeStage::Ending) throw DestroyedObjectError();
    if (newParent.IsWithin(*this)) throw std::invalid_argument("An object cannot be placed below itself.");
    newParent.children.push_back(Extract(parent->children, *this));
    parent = &newParent;
    // The cached world pose still stems from the old parent.
    transform.Invalidate();
}

SceneObject& SceneObject::AddChild(std::string childName, const Builder& build) {
    if (IsDestroyed()) throw DestroyedObjectError();
    // The child is linked in before `build` runs, so code in there can already look up its
    // ancestors. It stays in the `Built` stage, and so not live, until `Wake`.
    SceneObject& child = *children.emplace_back(new SceneObject(std::move(childName)));
    child.parent = this;
    try {
        if (build) build(child);
    } catch (...) {
        // This also takes the child out of `children`, and ends whatever `build` had added before
        // it threw.
        child.DestroyNow();
        throw;
    }
    child.Wake();
    return child;
}

SceneObject& SceneObject::AddChild(const ObjectTemplate& recipe) {
    return AddChild(recipe.Name(), [&](SceneObject& child) {
        child.origin = recipe;
        recipe.Build(child);
    });
}

SceneObject& SceneObject::Copy(SceneObject& newParent) const {
    if (!origin) throw std::logic_error(fmt::format("\"{}\" was not made from a template and cannot be copied.", name));
    // The copy is built afresh from the template, so later changes to components, children, tag,
    // layer or the active switch are not carried over. The pose is set after `Build`, to replace
    // the template's own, but before the copy wakes, so its components start at the final place.
    return newParent.AddChild(name, [this](SceneObject& copy) {
        copy.origin = origin;
        origin.Build(copy);
        copy.transform.SetLocalPose(transform.LocalPosition(), transform.LocalRotation());
        copy.transform.SetLocalScale(transform.LocalScale());
    });
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    if (IsDestroyed()) throw DestroyedObjectError();
    component->object = this;
    components.push_back(std::move(component));
}

void SceneObject::Remove(Component& component) {
    Scheduler::Current().Bury(Extract(components, component));
}

void SceneObject::Wake() {
    if (stage != LifeStage::Built) return;
    stage = LifeStage::Created;
    // In nested builds the inner object arrives here first: if B is added while A is being built,
    // B becomes `Created` but is not live, as A is still `Built`. When A wakes, its
    // `UpdateComponents` covers B as well.
    if (IsLive()) UpdateComponents();
}

void SceneObject::Wake(Component& component) {
    component.CreateIfDue();
    component.UpdateRunning();
}

void SceneObject::UpdateComponents() {
    // Each step looks at the present state, so a callback may switch or destroy anything in the snapshot.
    const auto snapshot = FindAllInSubtree<Component>(Inactive::Include);
    // Creation is a pass of its own, so that the whole snapshot has had its turn before the first
    // component starts running. The pointers stay valid because what a callback destroys is
    // buried, not freed at once.
    for (Component* component : snapshot) component->CreateIfDue();
    for (Component* component : snapshot) component->UpdateRunning();
}

void SceneObject::Destroy() {
    Scheduler::Current().DestroyLater(*this);
}

void SceneObject::DestroyNow() {
    // Marking covers the whole subtree, so a callback that destroys this object or one below it
    // again returns here.
    if (stage >= LifeStage::Ending) return;
    // From here on `IsLive` is false throughout the subtree, which is the state that the
    // `UpdateRunning` pass has to see.
    MarkSubtreeEnding();
    const auto snapshot = FindAllInSubtree<Component>(Inactive::Include);
    for (Component* component : snapshot) component->UpdateRunning();
    for (Component* component : snapshot) component->End();
    MarkSubtreeDestroyed();
    // Handing over the topmost object is enough, as it owns everything below it. The top of a
    // scene has no parent and stays with its owner.
    if (parent) Scheduler::Current().Bury(Extract(parent->children, *this));
}

void SceneObject::MarkSubtreeEnding() {
    stage = LifeStage::Ending;
    for (const auto& child : children) child->MarkSubtreeEnding();
}

void SceneObject::MarkSubtreeDestroyed() {
    stage = LifeStage::Ended;
    MarkDestroyed();
    transform.MarkDestroyed();
    for (const auto& component : components) {
        component->stage = LifeStage::Ended;
        component->MarkDestroyed();
    }
    for (const auto& child : children) child->MarkSubtreeDestroyed();
}

void SceneObject::WalkUp(Inactive inactive, const Visitor& visit) const {
    for (const SceneObject* object = this; object; object = object->Parent()) {
        // An inactive object is passed over but does not end the walk, since an ancestor of it may
        // still be active.
        if ((inactive == Inactive::Include || object->IsActiveInHierarchy()) && visit(*object)) return;
    }
}

void SceneObject::WalkDown(Inactive inactive, const Visitor& visit) const {
    // The ancestors are checked once, here. Further down, each child's own switch is enough,
    // because everything above it is already known to be active.
    if (inactive == Inactive::Include || IsActiveInHierarchy()) Descend(inactive, visit);
}

bool SceneObject::Descend(Inactive inactive, const Visitor& visit) const {
    // The object comes before its children, and `any_of` passes a true result up through every
    // level, which ends the whole walk.
    return visit(*this) || std::ranges::any_of(children, [&](const auto& child) {
               return (inactive == Inactive::Include || child->active) && child->Descend(inactive, visit);
           });
}

SceneObject* SceneObject::FindByName(std::string_view wanted) {
    if (name == wanted) return this;
    for (const auto& child : children) {
        if (SceneObject* found = child->FindByName(wanted)) return found;
    }
    return nullptr;
}

void SceneObject::ThrowMissing(const std::type_info& type, std::string_view where) const {
    throw std::logic_error(fmt::format("\"{}\" needs a {}{}.", name, FullTypeName(type), where));
}

void SceneObject::NotifyTriggerBegin(Collider& other) {
    Notify([&](Component& component) { component.OnTriggerBegin(other); });
}

void SceneObject::NotifyTriggerEnd(Collider& other) {
    Notify([&](Component& component) { component.OnTriggerEnd(other); });
}

void SceneObject::NotifyInverseKinematics() {
    Notify([](Component& component) { component.OnInverseKinematics(); });
}

void SceneObject::Notify(const std::function<void(Component&)>& callback) {
    // `FindAll` gives a separate list, so a callback may add or remove components. Whether one
    // takes steps is asked just before its turn, as an earlier callback may have changed that.
    for (Component* component : FindAll<Component>()) {
        if (component->TakesSteps()) Log::Guard([&] { callback(*component); });
    }
}

}  // namespace Vorn::Engine
