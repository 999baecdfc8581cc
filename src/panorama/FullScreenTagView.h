#pragma once
// The slide-up panel of a scenic area's panorama titles: one selectable label button per title in
// a grid of three columns on a dark backdrop. Choosing a title other than the one chosen last
// tells the delegate; choosing the same one again keeps it selected and tells nothing.

#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"
#include "src/widgets/SeletionButton.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class FullScreenTagView;

class FullScreenTagViewDelegate : public virtual pf::Trackable {
public:
    virtual ~FullScreenTagViewDelegate() = default;
    virtual void didSelected(FullScreenTagView& view, int index, const QString& title) = 0;
};

class FullScreenTagView : public pf::View {
public:
    // The panel for the titles (frame zero until it is laid out).
    static std::shared_ptr<FullScreenTagView> initWIthTags(const QStringList& tags);

    FullScreenTagView();

    const QStringList& tags() const { return tags_; }
    const std::vector<std::shared_ptr<SeletionButton>>& tagViews() const { return tagViews_; }
    SeletionButton* itemLastSelected() const { return itemLastSelected_.get(); }
    pf::View* backAlphaView() const { return backAlphaView_.get(); }

    FullScreenTagViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FullScreenTagViewDelegate* delegate) { delegate_ = delegate; }

    // Settings of the grid.
    int columnNumer = 3;
    pf::Size tagSize{73, 27};
    double tagHSpace = 20;
    double tagVSpace = 15;
    double borderHorizontalSpace = 30;
    double borderVerSpace = 17;
    double fontSize = 0;  // 0: the buttons keep their 14-point font
    std::optional<pf::Color> normalBackColor, highltBackColor, normalFontColor, highltFontColor;

    void layoutSubviews() override;
    // Places the buttons and sizes the panel: the full width, down to the last row and its border.
    void layoutItems();
    // Moves the panel's origin to the point; its size stays.
    void fixPosition(const pf::Point& point);
    // A title button was touched (its state already flipped).
    void click(SeletionButton* button);

private:
    QStringList tags_;
    std::vector<std::shared_ptr<SeletionButton>> tagViews_;
    pf::Weak<SeletionButton> itemLastSelected_;
    std::shared_ptr<pf::View> backAlphaView_;
    pf::Weak<FullScreenTagViewDelegate> delegate_;
};
