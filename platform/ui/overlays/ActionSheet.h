#pragma once
// ActionSheet: a sheet of buttons rising from the bottom of a view: the destructive button first,
// the other buttons, then the cancel button (indices in that order). A tap tells the delegate
// and closes the sheet; a tap on the dimmed area counts as cancel.

#include "platform/ui/controls/Button.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace pf {

class ActionSheet;

class ActionSheetDelegate : public virtual Trackable {
public:
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet& sheet, int index) {}
};

class ActionSheet : public View {
public:
    ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                const QString& destructiveButtonTitle, const QStringList& otherButtonTitles = {});

    QString title() const { return title_; }
    ActionSheetDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ActionSheetDelegate* delegate) { delegate_ = Weak<ActionSheetDelegate>(delegate); }
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    QString buttonTitleAtIndex(int index) const { return buttons_.value(index); }
    int cancelButtonIndex() const { return cancelIndex_; }
    int destructiveButtonIndex() const { return destructiveIndex_; }
    int addButtonWithTitle(const QString& title);

    // Shows the sheet over `view`'s window (kept alive while shown).
    void showInView(View* view);
    bool isVisible() const { return visible_; }
    void tapButton(int index);
    void dismissWithClickedButtonIndex(int index, bool animated);

    static std::vector<ActionSheet*> visibleSheets();
    static ActionSheet* topSheet();
    static void dismissAll();

    void layoutSubviews() override;
    void touchesEnded(const Touch& touch) override;

private:
    QString title_;
    QStringList buttons_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    Weak<ActionSheetDelegate> delegate_;
    bool visible_ = false;
    std::shared_ptr<View> sheet_;
    std::vector<std::shared_ptr<Button>> buttonViews_;
};

}  // namespace pf
