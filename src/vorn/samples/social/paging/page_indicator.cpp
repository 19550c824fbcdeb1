/*
 * Updates the dots or numbers of a page indicator where the page or the count differs from what
 * was last shown.
 */
#include "vorn/samples/social/paging/page_indicator.h"

#include "vorn/engine/core/core.h"

namespace Vorn::Samples::Social {

void DotPageIndicator::SetPageIndication(int newPage, int newPageCount) {
    if (Capacity() < newPageCount) return Log::Warning("Cannot indicate more pages than we have dots");
    // This refuses a count of 0 as well, since no index lies below it. Both checks come before
    // anything is stored.
    if (newPage < 0 || newPage >= newPageCount) return Log::Warning("No page at that index");

    // The exchange stores the new count and returns the old one. Going from 3 to 5 pages with 8
    // dots activates dots 0 to 4.
    if (std::exchange(pageCount, newPageCount) != newPageCount) {
        for (int i = 0; i < Capacity(); ++i) dots[i]->Object().SetActive(i < pageCount);
    }
    if (std::exchange(page, newPage) != newPage) {
        for (int i = 0; i < Capacity(); ++i) dots[i]->color = i == page ? currentDotColor : dotColor;
    }
}

void TextPageIndicator::SetPageIndication(int newPage, int newPageCount) {
    if (std::exchange(pageCount, newPageCount) != newPageCount) pageCountText->text = std::to_string(pageCount);
    if (std::exchange(page, newPage) != newPage) pageText->text = std::to_string(page + 1);
}

}  // namespace Vorn::Samples::Social
