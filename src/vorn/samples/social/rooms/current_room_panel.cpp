/*
 * Switches between the panels for being in a room and for being in none, and fades the background
 * from a highlight after a join. UpdateControl does the switching, and starts PulseBackground only
 * for a join event.
 */
#include "vorn/samples/social/rooms/current_room_panel.h"

#include "vorn/engine/core/data/text.h"
#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples {

void CurrentRoomPanelControl::Bind(const Rooms::RoomClient& client) const {
    Joincode->text = ToUpper(client.Room().JoinCode());
}

void CurrentRoomPanel::OnEnable() {
    UpdateControl(false);
    backgroundDefaultColor = background->color;
}

void CurrentRoomPanel::OnDisable() {
    StopAllRoutines();
    // Stopping a pulse midway leaves a mixed colour, which the next OnEnable would record as the
    // default.
    background->color = backgroundDefaultColor;
}

void CurrentRoomPanel::OnFirstFrame() {
    if (auto* client = FindRoomClientOrReport(*this, mainMenu)) {
        client->OnJoinedRoom.AddListener(this, [this](const Rooms::IRoom&) { UpdateControl(true); });
        UpdateControl(false);  // A room may have been joined since this was enabled.
    }
}

void CurrentRoomPanel::UpdateControl(bool onJoinedRoom) {
    const auto* client = FindRoomClient(mainMenu);
    if (!client) return;
    notInRoomPanel->SetActive(!client->JoinedRoom());
    inRoomPanel->SetActive(client->JoinedRoom());
    if (!client->JoinedRoom()) return;

    control->Bind(*client);
    // The join listener is not removed in OnDisable, so a join can arrive while this is disabled.
    if (onJoinedRoom && IsActiveAndEnabled()) StartRoutine(PulseBackground());
}

Routine CurrentRoomPanel::PulseBackground() {
    float t = 0;
    while (t < highlightOnJoinTimeSeconds) {
        background->color =
            Lerp(backgroundHighlightOnJoinColor, backgroundDefaultColor, t / highlightOnJoinTimeSeconds);
        t += Time::Delta();
        co_await NextFrame();
    }
    // The loop ends before the blend is complete. A highlight time of 0 skips it, and with it the
    // division.
    background->color = backgroundDefaultColor;
}

}  // namespace Vorn::Samples
