/*
 * Declares a table row as a View that keeps its style for life, since style has a getter but no
 * setter, and a reuse identifier that can be changed later. The labels and image view are reached
 * through non-const accessors, while the content, background, selected-background and accessory
 * views are shared pointers that can be read and replaced. Selection, highlight, accessory and
 * separator state sit in fields that the cell's own layoutSubviews and draw overrides read; the
 * separator's visibility and colour come from the table through setSeparator.
 */
#pragma once
// TableViewCell: one row of a table: a content view (where layouts put their views), the standard
// labels and image of the cell styles (made on first use), selection and highlight, an accessory,
// and the separator line the table asks for.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

namespace pf {

// The style is fixed at construction: no setter exists, so a different style needs a new cell.
enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };

class TableViewCell : public View {
public:
    // With no arguments this makes a Default-style cell with an empty reuse identifier.
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, const QString& reuseIdentifier = {});
    TableViewCell(const Rect& frame, const QString& reuseIdentifier);

    QString reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const QString& identifier) { reuseIdentifier_ = identifier; }
    TableViewCellStyle style() const { return style_; }

    View* contentView() const { return contentView_.get(); }
    // These three accessors are non-const because the view they return may be created on the call.
    Label* textLabel();
    Label* detailTextLabel();
    ImageView* imageView();
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    // Setting a style asks only for a redraw, not a new layout, and does so even when the style is
    // unchanged.
    void setSelectionStyle(TableViewCellSelectionStyle style) {
        selectionStyle_ = style;
        setNeedsDisplay();
    }
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    std::shared_ptr<View> accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    // Virtual, so subclasses can react to selection; animated defaults to false.
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    // Empty in the base class; subclasses override it to reset per-row state before the cell shows
    // another row.
    virtual void prepareForReuse() {}

    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& insets);
    // Set by the table.
    void setSeparator(bool shown, const Color& color);

    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) const override;

private:
    void init();
    double accessoryWidth() const;

    TableViewCellStyle style_;
    QString reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    // These pointers are null until their view is created or set.
    std::shared_ptr<Label> textLabel_, detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> backgroundView_, selectedBackgroundView_, accessoryView_;
    std::shared_ptr<View> separator_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    bool selected_ = false;
    bool highlighted_ = false;
    // The separator inset starts as {0, 15, 0, 0} in EdgeInsets order.
    EdgeInsets separatorInset_{0, 15, 0, 0};
};

}  // namespace pf
