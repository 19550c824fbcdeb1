/*
 * Drives the controls of a social menu directly, without a server: typing, staged icons, paging,
 * choosing a skin and making names. A test builds controls on objects of their own, wires their
 * references by hand, calls them or steps the world, and then reads labels, colours and active
 * flags. Most tests walk a table of cases within one world, so objects of earlier cases are still
 * there when later ones run. Warnings and errors are taken from the log and compared as well.
 */
#include <cmath>

#include "support/world_test.h"
#include "vorn/engine/graphics/resources/texture.h"
#include "vorn/samples/social/choosers/avatar_menu_controller.h"
#include "vorn/samples/social/choosers/avatar_page_panel_controller.h"
#include "vorn/samples/social/keyboard/text_entry.h"
#include "vorn/samples/social/names/name_manager.h"
#include "vorn/samples/social/peers/staged_icon.h"
#include "vorn/samples/social/rooms/browse_panel_controller.h"
#include "vorn/samples/social/rooms/room_buttons.h"
#include "vorn/samples/social/scenes/select_scene_control.h"

namespace Vorn::Testing {
namespace {

using namespace Samples;
using namespace Samples::Social;
using testing::ElementsAre;
using testing::HasSubstr;

class MenuControls : public WorldTest {
protected:
    /// On an object of its own.
    template <class T>
    T& Make() {
        return AddObject("Control").Add<T>();
    }

    // Gives the panel its buttons and their root but no indicators, which a test adds if it needs
    // them. Wrapping of the buttons is left at its default.
    PagePanel& MakePagePanel() {
        auto& panel = Make<PagePanel>();
        panel.prevPageButton = Make<Button>();
        panel.nextPageButton = Make<Button>();
        panel.buttonsRoot = AddObject("Buttons");
        return panel;
    }
};

TEST_F(MenuControls, KeysTypeIntoAnEntry) {
    using enum KeyCode;
    using enum Keyboard::KeyCase;
    // Shift holds for one key only: from Lower, LeftShift, A, B gives "Ab", and from Upper, A,
    // LeftShift, B, C gives "AbC". A second shift cancels the first, and a digit uses it up
    // without changing. An entry that is empty, or emptied by Backspace, shows the prompt.
    const struct {
        Keyboard::KeyCase defaultCase;
        std::vector<KeyCode> keys;
        std::string text;
    } cases[] = {
        {Lower, {LeftShift, A, B}, "Ab"},
        {Lower, {LeftShift, RightShift, Z}, "z"},
        {Lower, {RightShift, Digit0, A, Space, Digit9}, "0a 9"},
        {Upper, {A, LeftShift, B, C}, "AbC"},
        {Lower, {A, B, Backspace}, "a"},
        {Lower, {A, Backspace}, "Prompt"},
        {Lower, {Backspace}, "Prompt"},
        {Lower, {Tab, Return, Delete}, "Prompt"},
    };
    for (const auto& [defaultCase, keys, text] : cases) {
        auto& entry = Make<TextEntry>();
        entry.text = Make<Label>();
        entry.defaultText = "Prompt";
        entry.defaultTextColor = Colors::Black;
        auto& listener = Make<TextEntryKeyboardListener>();
        // The case is set while the keyboard is being added, so it is in place before the first
        // step.
        listener.keyboard = listener.Object().Add<Keyboard>([&](Keyboard& it) { it.defaultKeyCase = defaultCase; });
        listener.textEntry = entry;
        Step();

        for (const KeyCode key : keys) listener.keyboard->Input(key);
        EXPECT_EQ(entry.text->text, text);
        // The colour must tell a prompt from typed text, so black is expected for the prompt and
        // for nothing else.
        EXPECT_EQ(entry.text->color == Colors::Black, text == "Prompt") << text;
    }
}

TEST_F(MenuControls, BackspaceRemovesAWholeCharacter) {
    auto& entry = Make<TextEntry>();
    entry.text = Make<Label>();
    entry.Enter("aé");
    // In UTF-8 this character takes four bytes and the é before it more than one, so removing
    // single bytes would leave broken text behind.
    entry.Enter(U'😀');
    for (const char* left : {"aé", "a"}) {
        entry.Backspace();
        EXPECT_EQ(entry.text->text, left);
    }
}

TEST_F(MenuControls, AStagedIconShowsTheLastStageThatIsReached) {
    // The threshold is also the red part of the stage's colour, so the colour read back tells
    // which stage was chosen.
    const auto stage = [](float threshold) { return StagedIcon<float>::Stage{true, {}, {threshold}, threshold}; };
    const StagedIcon<float> icon{Make<SpriteImage>(), {stage(0), stage(0.1F), stage(1)}};
    // A threshold counts as reached when it is equalled: 1 gives stage 1, and 0.5 falls back to
    // 0.1. Neither -1 nor NAN reaches a stage; the image is then switched off and its red returns
    // to 1, even right after the 0.1 of the first case.
    const std::pair<float, std::optional<float>> cases[] = {{0.5F, 0.1F}, {-1, {}}, {1, 1}, {NAN, {}}, {0, 0}};
    for (const auto& [value, shown] : cases) {
        icon.Update(value);
        EXPECT_EQ(icon.image->IsEnabled(), shown.has_value()) << value;
        EXPECT_EQ(icon.image->color.r, shown.value_or(1)) << value;
    }
}

TEST_F(MenuControls, PagesWrapAndGetTheFirstIndicatorThatIsLargeEnough) {
    auto& dots = Make<DotPageIndicator>();
    for (int i = 0; i < 5; ++i) dots.dots.emplace_back(Make<SpriteImage>());
    dots.currentDotColor = Colors::Black;
    auto& text = Make<TextPageIndicator>();
    text.pageText = Make<Label>();
    text.pageCountText = Make<Label>();
    PagePanel& panel = MakePagePanel();
    panel.pageIndicators = {dots, text};
    // This limits only the two buttons, which become unusable at the ends; SetPage still wraps, so
    // -1 of 4 is page 3 and 4 of 4 is page 0.
    panel.buttonsWrap = false;
    std::vector<int> announced;
    panel.onPageChanged.AddListener([&](int page, int) { announced.push_back(page); });

    const struct {
        int count, wanted, page;
        // Four pages fit the five dots, so the dots win over the text that comes after them; six
        // do not fit, so the text is used. A single page needs no indicator, and without pages the
        // page is -1.
        const PageIndicator* indicator;
    } cases[] = {{4, 0, 0, &dots}, {4, -1, 3, &dots},  {4, 4, 0, &dots},   {6, 5, 5, &text},
                 {3, 2, 2, &dots}, {1, 7, 0, nullptr}, {0, 0, -1, nullptr}};
    for (const auto& [count, wanted, page, indicator] : cases) {
        SCOPED_TRACE(testing::Message() << wanted << " of " << count);
        panel.SetPageCount(count);
        panel.SetPage(wanted);
        EXPECT_EQ(panel.Page(), page);
        EXPECT_EQ(panel.buttonsRoot->IsActive(), count > 1);
        for (const auto& each : panel.pageIndicators) EXPECT_EQ(each->Object().IsActive(), each.Get() == indicator);
        if (!indicator) continue;
        EXPECT_EQ(panel.prevPageButton->usable, page > 0);
        EXPECT_EQ(panel.nextPageButton->usable, page < count - 1);
        EXPECT_EQ(indicator->Page(), page);
    }
    // Five announcements for seven cases: neither page 0 at the start nor -1 at the end is
    // announced, and a new count followed by a new page gives one announcement, not two.
    EXPECT_THAT(announced, ElementsAre(3, 0, 5, 2, 0));
    // The text counts from one, so page 5 of 6 reads 6/6; the later cases leave it alone.
    EXPECT_EQ(text.pageText->text + '/' + text.pageCountText->text, "6/6");

    // A page beyond the dots, or beyond the pages, is refused with a line each and changes nothing.
    dots.SetPageIndication(1, 6);
    // Pages count from zero, so the last of three is 2.
    dots.SetPageIndication(3, 3);
    EXPECT_THAT(log.Take(Log::Level::Warning),
                ElementsAre("Cannot indicate more pages than we have dots", "No page at that index"));
    EXPECT_EQ(dots.dots[0]->color, Colors::Black);
}

TEST_F(MenuControls, EverySkinUpToTheLimitIsOnAPage) {
    const ObjectTemplate choice("Choice", [](SceneObject& object) {
        auto& control = object.Add<AvatarPagePanelControl>();
        control.image = object.Add<RawImage>();
        control.button = object.Add<Button>();
    });
    // A page holds three skins: 5 make 3 + 2, and 7 make 3 + 3 + 1. Of 14 only 12 are shown, on
    // four full pages.
    for (const auto& [skins, pages, onLastPage] : {std::array{0, 0, 0}, {2, 1, 2}, {5, 2, 2}, {7, 3, 1}, {14, 4, 3}}) {
        const auto catalogue = std::make_shared<Avatars::AvatarTextureCatalogue>();
        catalogue->Textures.resize(skins);
        PagePanel& panel = MakePagePanel();
        panel.Object().Add<AvatarPagePanelController>([&](AvatarPagePanelController& chooser) {
            chooser.catalogue = catalogue;
            chooser.controlTemplate = choice;
            chooser.controlsRoot = panel.GetTransform();
        });
        Step();
        // From the first page, going back wraps to the last one, whose controls are counted below
        // by their one RawImage each.
        panel.PrevPage();
        EXPECT_EQ(panel.PageCount(), pages) << skins;
        EXPECT_EQ(std::ssize(panel.Object().FindAllInSubtree<RawImage>()), onLastPage) << skins;
    }
}

TEST_F(MenuControls, ANameHasOneWordOfEachListAndIsStoredOnlyIfAsked) {
    auto& names = AddObject("Peer", [](SceneObject& peer) {
                      peer.Add<Messaging::NetworkScene>();
                      peer.Add<Rooms::RoomClient>();
                  }).Add<NameManager>();
    EXPECT_EQ(names.GenerateName(), "");
    // Empty lists add neither a word nor a space, so only "Red" and one of the two animals are
    // joined.
    names.nameComponents = {{}, {{"Red"}}, {}, {{"Fox", "Owl"}}};
    EXPECT_THAT(names.GenerateName(), testing::AnyOf("Red Fox", "Red Owl"));

    // SetName alone must not write to the storage that LoadPersistentName reads.
    names.SetName("Ann");
    EXPECT_EQ(NameManager::LoadPersistentName(), "");
}

TEST_F(MenuControls, AControlWithoutWhatItNeedsLogsOneErrorAndDoesNothing) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"RoomClient", [&] { Make<BrowsePanelController>(); }},
        {"RoomClient", [&] { Make<NewRoomButton>().NewRoom(); }},
        {"RoomClient", [&] { Make<LeaveRoomButton>().LeaveRoom(); }},
        {"RoomClient", [&] { Make<NameManager>().SetName("Ann"); }},
        {"RoomClient", [&] { Make<RoomSceneManager>(); }},
        {"AvatarManager", [&] { Make<AvatarMenuController>().ChangeAvatar({}); }},
        {"AvatarManager",
         [&] {
             // The panel and the root for the controls are given, so the error has to be about the
             // manager.
             MakePagePanel()
                 .Object()
                 .Add<AvatarPagePanelController>([&](auto& it) { it.controlsRoot = it.GetTransform(); })
                 .SetTexture({});
         }},
        {"RoomSceneManager", [&] { Make<Button>().Object().Add<SelectSceneControl>().Switch(); }},
    };
    for (const auto& [missing, act] : cases) {
        act();
        // Several steps show that the complaint is not repeated on each one, nor made once by the
        // call and again by a step.
        Step(3);
        EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr(std::string("there is no ") + missing)));
    }
}

}  // namespace
}  // namespace Vorn::Testing
