#pragma once
// LoadMoreFooter: the load-more footer of a table or collection view. It sits below the content
// (the scroll view keeps room for it) and starts refreshing, calling its action, when the user
// drags it wholly into view or when told to; the owner ends the refreshing when the page has
// arrived. It makes its scroll view always bounce vertically, so a pull on content shorter than
// the view (whose footer shows at rest) starts it too. Hidden, it takes no room and never starts.

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>

namespace pf {

class LoadMoreFooter : public View, public ScrollViewObserver {
public:
    static constexpr double height = 44.0;

    // Adds a footer to the scroll view; `action` runs (on the main queue) each time it starts.
    static std::shared_ptr<LoadMoreFooter> attach(ScrollView* scrollView, std::function<void()> action);
    // The footer attached to the scroll view, or nothing.
    static LoadMoreFooter* footerOf(ScrollView* scrollView);
    ~LoadMoreFooter() override;

    // Starts refreshing (at once when on screen, else as soon as the scroll view is).
    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return refreshing_; }
    void setHidden(bool hidden) override;
    // Takes the footer off its scroll view.
    void remove();

    QString refreshingText() const { return refreshingText_; }
    void setRefreshingText(const QString& text);
    QString idleText() const { return idleText_; }
    void setIdleText(const QString& text);
    // The text shown now.
    QString currentText() const { return label_->text(); }

    void observedScrollViewDidScroll(ScrollView& scrollView) override;
    void observedScrollViewDidEndDragging(ScrollView& scrollView) override;
    void observedScrollViewContentSizeChanged(ScrollView& scrollView) override;
    void didMoveToWindow() override;
    void layoutSubviews() override;

private:
    LoadMoreFooter();
    void place();
    void start();
    bool reachedEnd() const;
    void setInsetShown(bool shown);

    Weak<ScrollView> scrollView_;
    std::function<void()> action_;
    bool refreshing_ = false;
    bool pending_ = false;
    bool insetShown_ = false;
    bool scrollViewBounced_ = false;  // the scroll view's own always-bounce, given back on removal
    QString refreshingText_ = QStringLiteral("正在加载...");
    QString idleText_ = QStringLiteral("上拉加载更多");
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
};

}  // namespace pf
