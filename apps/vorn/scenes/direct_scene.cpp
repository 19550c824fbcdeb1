/*
 * Stands two table peers in one scene and joins them by TCP within this machine, below a guide
 * with pages. Peer A's `ConnectionManager` listens, and the `Caller` on Peer B polls it until an
 * address is published, then adds a `SimpleConnection` to that address. The guide's labels
 * likewise read the current page and the listener's address through references, so those must
 * outlive the labels.
 */
#include "vorn/networking/transports/connection_manager.h"
#include "vorn/networking/transports/simple_connection.h"
#include "vorn/objects/furniture.h"
#include "vorn/objects/table_peer.h"
#include "vorn/samples/social/paging/page_panel.h"
#include "vorn/scenes/sample_scenes.h"

namespace Vorn::App {
namespace {

using namespace Networking;
using Samples::Social::PagePanel;
using Samples::Social::TextPageIndicator;

constexpr const char* GuidePages[] = {
    "These two tables are two peers, joined by one TCP connection. No room server stands between them.\n\n"
    "Move a ball or light a flare, and watch its twin.",
    "Peer A has a ConnectionManager, which listens and gives whoever calls to its router.\n\n"
    "Peer B has a SimpleConnection, which calls one address.",
};

/// Connects the router on its object to a listener, whose port is known only once that is open.
class Caller final : public Component {
public:
    Ref<ConnectionManager> listener;

private:
    void OnFrame() override {
        // Until the listener has published an address there is nothing to loop over, and the next
        // frame tries again.
        for (const ConnectionDefinition& uri : listener->PublicUris()) {
            Object().Add<SimpleConnection>([&](SimpleConnection& connection) {
                connection.def = {.send_to_ip = uri.listen_on_ip, .send_to_port = uri.listen_on_port};
            });
            // Stops the polling, as each further frame would add another connection.
            SetEnabled(false);
        }
    }
};

Label& AddNumber(SceneObject& row, std::string text) {
    Label& label = AddLabel(row, std::move(text), Anchor::Center);
    // A fixed width keeps the buttons in place when the number beside them changes.
    PlacementOf(label) = Placement::Fixed({32, Metrics::Target});
    return label;
}

void AddPageTurner(SceneObject& row, PagePanel& paging) {
    paging.buttonsRoot = AddRow(row, "Paging");
    SceneObject& buttons = *paging.buttonsRoot;
    PlacementOf(buttons) = Placement::Width(272);
    paging.prevPageButton = AddIconButton(buttons, Icon::Previous, [&paging] { paging.PrevPage(); });

    auto& numbers = AddRow(buttons, "Numbers").Add<TextPageIndicator>();
    numbers.pageText = AddNumber(numbers.Object(), "1");
    AddNumber(numbers.Object(), "of");
    numbers.pageCountText = AddNumber(numbers.Object(), {});
    paging.pageIndicators = {numbers};

    paging.nextPageButton = AddIconButton(buttons, Icon::Next, [&paging] { paging.NextPage(); });
}

void AddPagedGuide(SceneObject& exhibit, const ConnectionManager& listener) {
    SceneObject& board = AddBoard(exhibit, "Guide", {0, 1.95F, 3.4F}, {0.9F, 0.38F});
    SceneObject& heading = AddRow(board, "Heading");
    AddTitle(heading, "Direct").color = Palette::Highlight;

    auto& paging = board.Add<PagePanel>();
    AddPageTurner(heading, paging);
    // Comes after the page turner, so that the buttons and numbers are attached when the count is
    // set. The count is taken from the array, which keeps the pages, here 0 and 1, within its
    // bounds.
    paging.SetPageCount(std::ssize(GuidePages));
    KeepShowing(AddParagraph(board, "Page"), [&paging] { return GuidePages[paging.Page()]; });
    // Refers to an element inside `connections`, so that list must be filled before this runs and
    // not be replaced or resized afterwards.
    KeepShowing(AddNote(board, "Address"), [&address = listener.connections.front()] {
        return "Peer A listens on " + address.listen_on_ip + ':' + address.listen_on_port;
    });
}

void BuildExhibit(SceneObject& exhibit) {
    auto& listener = AddTablePeer(exhibit, "Peer A", -0.85F, true).Add<ConnectionManager>();
    // Port 0 lets the system pick a free one, so the scene does not depend on a certain port being
    // unused. It is also why `Caller` must wait to learn the real number. The loopback address
    // keeps the listener within this machine.
    listener.connections = {{.listen_on_ip = "127.0.0.1", .listen_on_port = "0", .type = ConnectionType::tcp_server}};
    AddTablePeer(exhibit, "Peer B", 0.85F, false).Add<Caller>().listener = listener;
    AddPagedGuide(exhibit, listener);
}

}  // namespace

SceneDefinition DirectScene() {
    return ExhibitScene("Direct", "scenes/direct", BuildExhibit);
}

}  // namespace Vorn::App
