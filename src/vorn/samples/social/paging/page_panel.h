#pragma once

#include "vorn/engine/ui/controls/button.h"
#include "vorn/samples/social/paging/page_indicator.h"

namespace Vorn::Samples::Social {

/// Keeps the number of the open page, with the buttons that turn it and an indicator. Listeners show what is on it.
class PagePanel final : public Component {
public:
    using PageChangedEvent = Event<int, int>;

    std::vector<Ref<PageIndicator>> pageIndicators;  ///< The first that is large enough shows, from two pages on.
    Ref<Button> prevPageButton;
    Ref<Button> nextPageButton;
    Ref<SceneObject> buttonsRoot;  ///< Shows from two pages on.
    bool buttonsWrap = true;       ///< Whether the buttons stay usable on the first and the last page.

    PageChangedEvent onPageChanged;  ///< With the page and the page count.

    /// From 0; -1 while there are no pages.
    int Page() const { return page; }
    int PageCount() const { return pageCount; }

    /// Unless forced, the present count changes nothing.
    void SetPageCount(int count, bool force = false);

    /// Wraps around at both ends.
    void SetPage(int wanted);
    void NextPage() { SetPage(page + 1); }
    void PrevPage() { SetPage(page - 1); }

private:
    void OnFirstFrame() override { SetPageCount(pageCount, true); }
    void ChooseIndicator();

    int page = 0;
    int pageCount = 0;
    Ref<PageIndicator> indicator;
};

}  // namespace Vorn::Samples::Social
