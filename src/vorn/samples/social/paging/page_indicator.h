#pragma once

#include <limits>

#include "vorn/engine/ui/canvas/images.h"
#include "vorn/engine/ui/text/label.h"

namespace Vorn::Samples::Social {

/// Shows which of how many pages is open. It redraws only what changes, so it is built showing the first page.
class PageIndicator : public Component {
public:
    /// The most pages that it can show.
    virtual int Capacity() const = 0;

    /// As last shown.
    int Page() const { return page; }
    int PageCount() const { return pageCount; }

    virtual void SetPageIndication(int newPage, int newPageCount) = 0;

protected:
    int page = 0;
    int pageCount = 0;
};

/// One dot for each page. What it cannot show is logged as a warning and changes nothing.
class DotPageIndicator final : public PageIndicator {
public:
    std::vector<Ref<SpriteImage>> dots;
    Color currentDotColor;
    Color dotColor;

    int Capacity() const override { return static_cast<int>(dots.size()); }
    void SetPageIndication(int newPage, int newPageCount) override;
};

/// Two numbers, of which the page's counts from 1.
class TextPageIndicator final : public PageIndicator {
public:
    Ref<Label> pageText;
    Ref<Label> pageCountText;

    int Capacity() const override { return std::numeric_limits<std::int32_t>::max(); }
    void SetPageIndication(int newPage, int newPageCount) override;
};

}  // namespace Vorn::Samples::Social
