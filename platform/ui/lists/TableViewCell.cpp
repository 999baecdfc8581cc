/*
 * Implements the table row: a white view that clips to its bounds and holds a full-size content
 * view and a hidden 0.5-point separator line, both made in init by the two constructors. The text
 * label, detail label and image view are made lazily on first access inside the content view, and
 * each creation or setter marks the cell for layout. layoutSubviews sizes the content view to
 * leave room for the accessory, adds or removes the selected background view, places the image and
 * labels by style and pins the separator on top. draw fills the plain gray selection and strokes
 * the chevron or checkmark accessory, but only when no view replaces them.
 */
#include "platform/ui/lists/TableViewCell.h"

#include <QPainter>
#include <QPainterPath>

namespace pf {

// Uses a default 320 by 44 frame with the given style.
TableViewCell::TableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(reuseIdentifier) {
    init();
}

// This constructor always uses the Default style, so the cell it makes never has a detail label.
TableViewCell::TableViewCell(const Rect& frame, const QString& reuseIdentifier)
    : View(frame), style_(TableViewCellStyle::Default), reuseIdentifier_(reuseIdentifier) {
    init();
}

void TableViewCell::init() {
    setBackgroundColor(Color::white());
    setClipsToBounds(true);
    // The content view starts at the current bounds and autoresizes with the cell; layoutSubviews
    // also sets its frame, narrowing it by the accessory width.
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(contentView_);
    separator_ = std::make_shared<View>();
    // The separator stays hidden until the table shows it through setSeparator, and it ignores
    // touches so taps reach the cell.
    separator_->setHidden(true);
    separator_->setUserInteractionEnabled(false);
    addSubview(separator_);
}

Label* TableViewCell::textLabel() {
    // Made on first call in an 18-point system font; setNeedsLayout makes sure the new label gets
    // a frame in the next layout pass.
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setFont(Font::systemFont(18));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_.get();
}

Label* TableViewCell::detailTextLabel() {
    // Cells in the Default style have no detail label, so callers must check for nullptr.
    if (style_ == TableViewCellStyle::Default) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        const bool subtitle = style_ == TableViewCellStyle::Subtitle;
        // Subtitle uses a 12-point black detail label; every other non-Default style, such as
        // Value1, uses a 17-point gray one.
        detailTextLabel_->setFont(Font::systemFont(subtitle ? 12 : 17));
        detailTextLabel_->setTextColor(subtitle ? Color::black() : Color::rgb(142, 142, 147));
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_.get();
}

ImageView* TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        // Inserted at index 0 so the image sits below any labels already in the content view.
        contentView_->insertSubview(imageView_, 0);
        setNeedsLayout();
    }
    return imageView_.get();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts the background behind the content view and the separator.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

// The new view is not added here; layoutSubviews inserts it only while the cell is selected or
// highlighted.
void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
    setNeedsDisplay();
}

// The animation flag is ignored, and an unchanged value returns before any layout or redraw is
// requested.
void TableViewCell::setSelected(bool selected, bool) {
    if (selected_ == selected) return;
    selected_ = selected;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    // Only the text label mirrors the highlight; the detail label keeps its look.
    if (textLabel_) textLabel_->setHighlighted(highlighted);
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setSeparatorInset(const EdgeInsets& insets) {
    if (insets == separatorInset_) return;
    separatorInset_ = insets;
    setNeedsLayout();
}

void TableViewCell::setSeparator(bool shown, const Color& color) {
    // The table sets both for every row it places, frame after frame.
    if (separator_->isHidden() == !shown && separator_->backgroundColor() == color) return;
    separator_->setHidden(!shown);
    separator_->setBackgroundColor(color);
    setNeedsLayout();
}

// An accessory view takes priority and reserves its width plus a 15-point margin, so a 24-wide
// view reserves 39. A drawn accessory type reserves 33, and no accessory reserves nothing.
double TableViewCell::accessoryWidth() const {
    if (accessoryView_) return accessoryView_->frame().width + 15;
    if (accessoryType_ != TableViewCellAccessoryType::None) return 33;
    return 0;
}

void TableViewCell::layoutSubviews() {
    const Rect b = bounds();
    const double acc = accessoryWidth();
    // For example, a 320-wide cell with a checkmark gets a 287-wide content view.
    contentView_->setFrame({0, 0, b.width - acc, b.height});
    if (accessoryView_) {
        const Rect f = accessoryView_->frame();
        // Right-aligned 15 points from the edge and centered vertically: a 24 by 24 view in a 320
        // by 44 cell lands at x 281, y 10.
        accessoryView_->setFrame({b.width - 15 - f.width, (b.height - f.height) / 2, f.width, f.height});
    }
    if (backgroundView_) backgroundView_->setFrame(b);
    const bool showSelection = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    if (selectedBackgroundView_) {
        if (showSelection && selectedBackgroundView_->superview() != this) {
            // With a background view the selected background goes at index 1, above the background
            // but below the content view; without one it goes at index 0.
            insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
        } else if (!showSelection && selectedBackgroundView_->superview() == this) {
            selectedBackgroundView_->removeFromSuperview();
        }
        // The frame is kept current even while the view is detached, so it is already sized when
        // selection next shows it.
        selectedBackgroundView_->setFrame(b);
    }
    // Standard content.
    const Rect c = contentView_->bounds();
    // Text starts 15 points in; an image shifts it past the image and another 15-point gap, so a
    // 29-wide image starts text at 59. In a 287-wide content view that leaves w = 213.
    double x = 15;
    if (imageView_ && imageView_->image()) {
        const Size s = imageView_->image()->size();
        imageView_->setFrame({15, (c.height - s.height) / 2, s.width, s.height});
        x = 15 + s.width + 15;
    }
    const double w = c.width - x - 15;
    if (textLabel_) {
        // The two labels are stacked only when the detail label has text. Both are fitted to w and
        // centered as a block, so heights 22 and 15 in a 44-high content view give tops of 3.5 and
        // 25.5.
        if (style_ == TableViewCellStyle::Subtitle && detailTextLabel_ && !detailTextLabel_->text().isEmpty()) {
            const double h1 = textLabel_->sizeThatFits({w, 0}).height, h2 = detailTextLabel_->sizeThatFits({w, 0}).height;
            const double top = (c.height - h1 - h2) / 2;
            textLabel_->setFrame({x, top, w, h1});
            detailTextLabel_->setFrame({x, top + h1, w, h2});
        } else if (style_ == TableViewCellStyle::Value1 && detailTextLabel_) {
            // The detail label keeps its natural width, right-aligned 15 points from the content
            // edge. The text label gets what is left minus a 10-point gap.
            const double dw = detailTextLabel_->sizeThatFits({0, 0}).width;
            textLabel_->setFrame({x, 0, w - dw - 10, c.height});
            detailTextLabel_->setFrame({c.width - 15 - dw, 0, dw, c.height});
        } else {
            // This branch covers Default, the remaining styles, Subtitle with empty detail text
            // and Value1 before its detail label exists; the text label fills the full height.
            textLabel_->setFrame({x, 0, w, c.height});
        }
    }
    // A 0.5-point line along the bottom edge, shortened by the left and right insets.
    separator_->setFrame({separatorInset_.left, b.height - 0.5, b.width - separatorInset_.left - separatorInset_.right, 0.5});
    // Subviews added after init, such as an accessory view or the selected background, would
    // otherwise be able to cover the separator.
    bringSubviewToFront(separator_.get());
}

void TableViewCell::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    const bool showSelection = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    // A selected background view replaces this flat gray fill, so the two are never both shown.
    if (showSelection && !selectedBackgroundView_) {
        painter.fillRect(QRectF(b.x, b.y, b.width, b.height), QColor(217, 217, 217));
    }
    // The drawn accessories appear only when there is no accessory view. The chevron is a 6-point
    // arrow 22 points from the right edge; the checkmark starts 28 points in, spans 14 and takes
    // the tint color.
    if (accessoryType_ == TableViewCellAccessoryType::DisclosureIndicator && !accessoryView_) {
        QPainterPath chevron;
        const double x = b.width - 22, y = b.height / 2;
        chevron.moveTo(x, y - 6);
        chevron.lineTo(x + 6, y);
        chevron.lineTo(x, y + 6);
        painter.setPen(QPen(QColor(199, 199, 204), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chevron);
    } else if (accessoryType_ == TableViewCellAccessoryType::Checkmark && !accessoryView_) {
        QPainterPath check;
        const double x = b.width - 28, y = b.height / 2;
        check.moveTo(x, y);
        check.lineTo(x + 5, y + 5);
        check.lineTo(x + 14, y - 6);
        painter.setPen(QPen(tintColor().toQColor(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    }
}

}  // namespace pf
