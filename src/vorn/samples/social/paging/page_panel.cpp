/*
 * Keeps the open page within the page count, and brings the buttons, the listeners and the
 * indicator into line with it.
 */
#include "vorn/samples/social/paging/page_panel.h"

#include <utility>

namespace Vorn::Samples::Social {

void PagePanel::SetPageCount(int count, bool force) {
    if (!force && count == pageCount) return;
    pageCount = count;
    ChooseIndicator();
    buttonsRoot->SetActive(count > 1);
    // Comes after the indicator is chosen, as it draws on it. It also fits the page to a smaller
    // count: page 4 becomes 4 % 3 = 1 when three are left.
    SetPage(page);
}

void PagePanel::SetPage(int wanted) {
    if (pageCount <= 0) {
        page = -1;
        return;
    }
    // The remainder takes the sign of `wanted`: of 5 pages, -1 stays -1 and becomes 4 below, while
    // 5 gives 0.
    const int remainder = wanted % pageCount;
    const int next = remainder < 0 ? remainder + pageCount : remainder;
    prevPageButton->usable = buttonsWrap || next != 0;
    nextPageButton->usable = buttonsWrap || next != pageCount - 1;
    if (std::exchange(page, next) != next) onPageChanged.Raise(page, pageCount);
    if (indicator) indicator->SetPageIndication(page, pageCount);
}

void PagePanel::ChooseIndicator() {
    bool needed = pageCount > 1;
    for (const auto& candidate : pageIndicators) {
        const bool chosen = needed && candidate->Capacity() >= pageCount;
        candidate->Object().SetActive(chosen);
        if (chosen) {
            indicator = candidate;
            needed = false;
        }
    }
}

}  // namespace Vorn::Samples::Social
