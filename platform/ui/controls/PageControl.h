#pragma once
// PageControl: a row of page dots, the current one lit. A tap left or right of the current dot
// moves one page and sends "value changed".

#include "platform/ui/controls/Control.h"

namespace pf {

class PageControl : public Control {
public:
    PageControl();
    explicit PageControl(const Rect& frame);

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool on) {
        hidesForSinglePage_ = on;
        setNeedsDisplay();
    }
    Color pageIndicatorTintColor() const { return dotColor_; }
    void setPageIndicatorTintColor(const Color& color) {
        dotColor_ = color;
        setNeedsDisplay();
    }
    Color currentPageIndicatorTintColor() const { return currentColor_; }
    void setCurrentPageIndicatorTintColor(const Color& color) {
        currentColor_ = color;
        setNeedsDisplay();
    }
    Size sizeForNumberOfPages(int pages) const;

    void endTracking(const Touch& touch) override;
    void draw(QPainter& painter, const Rect& rect) const override;

private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    Color dotColor_ = Color::white(1, 0.2);
    Color currentColor_ = Color::white();
};

}  // namespace pf
