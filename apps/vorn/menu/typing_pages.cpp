/*
 * Builds the three pages that take typed text: a code to join by, the name of a new room and the
 * user's own name. Each has a `Form`, which is a field with a submit button, and a keyboard whose
 * listener is connected to the form's text entry, so the form is built first. The component that
 * acts on the text is then added to the submit button. A `Form` only holds references to what it
 * has built, and can be dropped once the page is complete.
 */
#include "apps/vorn/art/each_frame.h"
#include "apps/vorn/menu/pages.h"
#include "vorn/engine/core/data/text.h"
#include "vorn/samples/social/keyboard/key.h"
#include "vorn/samples/social/names/name_views.h"
#include "vorn/samples/social/rooms/room_buttons.h"

namespace Vorn::App {
namespace {

using namespace Samples;

constexpr float KeyWidth = 70;
constexpr float KeyGap = 8;
constexpr float FieldHeight = 76;
constexpr Color RefusedField = Color::Hex(0x55202A);

Key& MakeKey(Button& button, Keyboard& keyboard, KeyCode code, float span = 1) {
    auto& key = button.Object().Add<Key>();
    key.keyboard = keyboard;
    key.keyCode = code;
    // A wide key also covers the gaps between the columns that it spans: a span of 1 gives 70, 1.5
    // gives 1.5 * 78 - 8 = 109, and 8 gives 616.
    SetWidth(Bind(button, key, &Key::Press), span * (KeyWidth + KeyGap) - KeyGap);
    return key;
}

void AddCharacterKeys(SceneObject& row, Keyboard& keyboard, std::string_view characters) {
    for (const char character : characters) {
        const std::string face(1, character);
        // The character's own code serves as the key code, so `KeyCode` has to use the same values
        // for digits and lower-case letters.
        Key& key = MakeKey(AddButton(row, face), keyboard, static_cast<KeyCode>(character));
        key.keyText = key.Object().FindInSubtree<Label>(Inactive::Include);
        key.lowercaseKeyString = face;
        // Digits have no upper case, so their keys show the same face either way.
        key.uppercaseKeyString = ToUpper(face);
    }
}

void AddShiftKey(SceneObject& row, Keyboard& keyboard) {
    Key& key = MakeKey(AddIconButton(row, Icon::Shift, {}, Palette::Card), keyboard, KeyCode::LeftShift, 1.5F);
    // This relies on the icon being the first child of the button.
    key.keyImage = key.Object().Child(0).Require<SpriteImage>();
    key.lowercaseKeySprite = SpriteOf(Icon::Shift);
    key.uppercaseKeySprite = SpriteOf(Icon::ShiftOn);
}

/// At the bottom of the page.
Keyboard& AddKeyboard(SceneObject& page, TextEntry& entry) {
    SceneObject& keys = AddColumn(page, "Keyboard");
    auto& layout = keys.Require<LayoutGroup>();
    layout.spacing = KeyGap;
    layout.alignment = Anchor::Bottom;
    auto& keyboard = keys.Add<Keyboard>();
    auto& listener = keys.Add<TextEntryKeyboardListener>();
    listener.keyboard = keyboard;
    listener.textEntry = entry;

    // The return type is spelled out, since the lambda would otherwise return a copy of the row.
    const auto addRow = [&keys]() -> SceneObject& {
        SceneObject& row = AddRow(keys);
        row.Require<LayoutGroup>().spacing = KeyGap;
        return row;
    };
    for (const char* characters : {"1234567890", "qwertyuiop", "asdfghjkl"}) {
        AddCharacterKeys(addRow(), keyboard, characters);
    }
    // Shift and backspace span 1.5 columns each, and with the seven letters fill ten. That makes
    // the row 10 * 78 - 8 = 772 wide, like the rows of ten keys.
    SceneObject& bottom = addRow();
    AddShiftKey(bottom, keyboard);
    AddCharacterKeys(bottom, keyboard, "zxcvbnm");
    MakeKey(AddIconButton(bottom, Icon::Backspace, {}, Palette::Card), keyboard, KeyCode::Backspace, 1.5F);

    SceneObject& last = addRow();
    // "Clear" acts on the text entry directly and not through the keyboard. It is two columns
    // wide, 148, and with the eight of the space key makes up 772 again.
    SetWidth(Bind(AddButton(last, "Clear", {}, Palette::Card), entry, &TextEntry::Clear), 2 * KeyWidth + KeyGap);
    MakeKey(AddButton(last, "Space"), keyboard, KeyCode::Space, 8);
    return keyboard;
}

/// A field for typed text, and beside it the button that acts on that.
struct Form {
    Form(SceneObject& page, std::string prompt, std::string action)
        : row(AddRow(page, "Form")),
          field(AddCard(row, "Field", Palette::Field)),
          entry(field.Add<TextEntry>()),
          submit(AddPrimaryButton(row, std::move(action))) {
        // The prompt is copied into the label here, and moved only in the next line.
        entry.text = Enlarged(AddLabel(field, prompt), 32);
        entry.defaultText = std::move(prompt);
        entry.defaultTextColor = Palette::MutedText;
        entry.entryTextColor = Palette::Text;
        // This follows the label, the prompt and the colours, since it needs them in place.
        entry.ShowDefaultText();
        PlacementOf(field).size.y = PlacementOf(submit).size.y = FieldHeight;
        SetWidth(submit, 2 * KeyWidth + KeyGap);
    }

    /// Keeps blanks from being submitted, and the prompt unless it is a value in its own right.
    void RequireText(bool promptCounts = false) const {
        EachFrame(row, [&button = submit, &typed = entry, promptCounts] {
            // `clearCurrentTextOnInput` stands for a field that still shows its prompt. An
            // untouched "My Room" can thus be submitted only if `promptCounts`, while a text of
            // blanks trims to nothing and never can. The lambda refers to the widgets and not to
            // the form, which is gone by then.
            button.usable = (promptCounts || !typed.clearCurrentTextOnInput) && !Trim(typed.text->text).empty();
        });
    }

    // Members are initialised in the order in which they are declared, and each of the next two is
    // built from the one before it, so this order has to stay.
    SceneObject& row;
    SceneObject& field;
    TextEntry& entry;
    Button& submit;
};

void BuildJoinPage(const Pages& pages) {
    SceneObject& page = pages[Page::JoinByCode];
    const Form form(page, "Enter a code", "Join");
    form.RequireText();
    AddNote(page, "Everyone in a room sees its code in their menu.");
    AddKeyboard(page, form.entry).defaultKeyCase = Keyboard::KeyCase::Upper;

    auto& join = form.submit.Object().Add<JoinRoomButton>();
    join.mainMenu = pages.menu;
    join.mainPanel = pages.switcher;
    join.joincodeText = form.entry.text;
    join.textEntry = form.entry;
    join.textInputArea = form.field.Require<SpriteImage>();
    join.failMessage = "No room has that code. Try again.";
    join.failTextInputAreaColor = RefusedField;
    Bind(form.submit, join, &JoinRoomButton::Join);

    // A code that has worked is not left in the way of the next one.
    pages.menu.RoomClient()->OnJoinedRoom.AddListener(&form.entry, [&entry = form.entry](auto&) { entry.Clear(); });
}

void BuildNewRoomPage(const Pages& pages) {
    SceneObject& page = pages[Page::NewRoom];
    const Form form(page, "My Room", "Create");
    // The prompt is a usable name for a room, so "Create" works without any typing.
    form.RequireText(true);

    auto& create = form.submit.Object().Add<NewRoomButton>();
    create.mainMenu = pages.menu;
    create.nameText = form.entry.text;
    create.publish = true;
    Bind(form.submit, create, &NewRoomButton::NewRoom);
    // A second listener on the same button, added after the one that creates the room. It leads
    // back to the room page, which is the switcher's default.
    Bind(form.submit, pages.switcher, &PanelSwitcher::SwitchPanelToDefault);

    // The toggle starts from the component's value and writes back to it, so the two agree from
    // the start.
    AddToggle(page, "List it for anyone to join", create.publish, [&create](bool on) { create.publish = on; });
    AddKeyboard(page, form.entry);
}

void BuildNamePage(SceneObject& page, Social::NameManager& names) {
    const Form form(page, "Enter a name", "Save");
    form.RequireText();
    // This goes on the object that already carries the form's `TextEntry`.
    form.field.Add<Social::NameTextEntry>();
    AddNote(page, "Others see it above your avatar and in their list of people.");
    AddKeyboard(page, form.entry);

    auto& save = form.submit.Object().Add<Social::SetNameButton>();
    save.nameManager = names;
    save.nameText = form.entry.text;
    Bind(form.submit, save, &Social::SetNameButton::SetName);
}

}  // namespace

void BuildTypingPages(const Pages& pages, Social::NameManager& names) {
    BuildJoinPage(pages);
    BuildNewRoomPage(pages);
    BuildNamePage(pages[Page::Name], names);
}

}  // namespace Vorn::App
