/*
 * Brings every change of skin, whether from a chooser, the stored setting, a random draw or a peer
 * update, through `SetTexture` by id. That looks the id up, tells the listeners and, for the local
 * avatar only, publishes and perhaps stores it.
 */
#include "vorn/samples/social/avatar/textured_avatar.h"

#include "vorn/engine/core/data/random.h"
#include "vorn/engine/core/system/application.h"

namespace Vorn::Samples {
namespace {

Settings& LocalSettings() {
    return World::Current().App().GetSettings();
}

}  // namespace

void TexturedAvatar::SetTexture(const std::shared_ptr<Texture>& texture) {
    if (const auto id = Catalogue().Get(texture)) SetTexture(*id);
}

void TexturedAvatar::SetTexture(std::string_view id) {
    if (Trim(id).empty() || id == uuid || !lookedUp.Changed(id)) return;
    // The lookup comes before any member that holds the skin is changed, so when it throws, `uuid`
    // and `cached` still belong together.
    cached = Catalogue().Get(id);
    // Set before the event and the peer property, so that a call which comes back with the same id
    // ends at the first check.
    uuid = id;
    OnTextureChanged.Raise(cached);

    if (!IsLocal()) return;
    avatar->Peer().Set(SkinKey, uuid);
    if (SaveTextureSetting) LocalSettings().Set(SkinKey, uuid);
}

void TexturedAvatar::ClearSettings() {
    LocalSettings().Delete(SkinKey);
}

void TexturedAvatar::OnCreate() {
    avatar = Object().Find<Avatars::Avatar>();
    if (avatar) avatar->OnPeerUpdated.AddListener(this, &TexturedAvatar::OnPeerUpdated);
}

void TexturedAvatar::OnFirstFrame() {
    // A blank stored id, or one that the catalogue lacks, does not count as loaded, and the random
    // draw gets its turn.
    if (!IsLocal() || (SaveTextureSetting && LoadSettings())) return;
    if (RandomTextureOnSpawn) SetTexture(Catalogue().Get(Random::Integer(0, Catalogue().Count())));
}

void TexturedAvatar::OnPeerUpdated(const Rooms::IPeer& peer) {
    // A bad id must not keep the update from the avatar's other listeners.
    Log::Guard([&] { SetTexture(peer[SkinKey].value_or("")); });
}

bool TexturedAvatar::LoadSettings() {
    const std::string stored = LocalSettings().Get(SkinKey).value_or("");
    return !Trim(stored).empty() && Log::Guard([&] { SetTexture(stored); });
}

const Avatars::AvatarTextureCatalogue& TexturedAvatar::Catalogue() const {
    if (!Textures) throw std::logic_error("The TexturedAvatar has no catalogue.");
    return *Textures;
}

TexturedAvatar* LocalSkinOf(const Avatars::AvatarManager* manager) {
    const auto* avatar = manager ? manager->LocalAvatar() : nullptr;
    return avatar ? avatar->Object().Find<TexturedAvatar>() : nullptr;
}

}  // namespace Vorn::Samples
