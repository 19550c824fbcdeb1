/*
 * Passes presses of the join, create and leave buttons to the room client. JoinRoomButton also
 * waits for the outcome: a join switches the panel, while a rejection of its own last code shows
 * the failure text and colour.
 */
#include "vorn/samples/social/rooms/room_buttons.h"

#include "vorn/engine/core/data/text.h"
#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples {

void JoinRoomButton::Join() {
    if (auto* client = FindRoomClientOrReport(*this, mainMenu)) {
        // Kept in the form that is sent, so that a rejection can be matched: "AbC" is requested
        // and remembered as "abc".
        lastRequestedJoincode = ToLower(joincodeText->text);
        client->Join(*lastRequestedJoincode);
    }
}

void JoinRoomButton::OnEnable() {
    defaultTextInputAreaColor = textInputArea->color;
    if (auto* client = FindRoomClient(mainMenu)) {
        client->OnJoinedRoom.AddListener(this, &JoinRoomButton::OnJoinedRoom);
        client->OnJoinRejected.AddListener(this, &JoinRoomButton::OnJoinRejected);
    }
}

void JoinRoomButton::OnDisable() {
    if (auto* client = FindRoomClient(mainMenu)) {
        client->OnJoinedRoom.RemoveListener(this, &JoinRoomButton::OnJoinedRoom);
        client->OnJoinRejected.RemoveListener(this, &JoinRoomButton::OnJoinRejected);
    }
    // Without this, the next OnEnable would take the failure colour for the default.
    textInputArea->color = defaultTextInputAreaColor;
}

void JoinRoomButton::OnJoinedRoom(const Rooms::IRoom& /*room*/) {
    mainPanel->SwitchPanelToDefault();
}

void JoinRoomButton::OnJoinRejected(const Rooms::Rejection& rejection) {
    // Rejections of other codes, such as one from a browser entry, are not this button's to show.
    if (rejection.joincode != lastRequestedJoincode) return;
    textEntry->SetText(failMessage, textEntry->defaultTextColor, true);
    textInputArea->color = failTextInputAreaColor;
}

void NewRoomButton::NewRoom() const {
    if (auto* client = FindRoomClientOrReport(*this, mainMenu)) client->Join(nameText->text, publish);
}

void LeaveRoomButton::LeaveRoom() const {
    if (auto* client = FindRoomClientOrReport(*this, mainMenu)) client->Leave();
}

}  // namespace Vorn::Samples
