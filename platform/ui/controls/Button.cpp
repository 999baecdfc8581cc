/*
 * Implements a control showing a title label and an image view side by side, plus a background
 * image it paints itself, each chosen per control state. Per-state values live in maps keyed by
 * the state bitmask, and lookup resolves a state by exact match, then the disabled, highlighted
 * and selected entries, then normal, then a fallback. Every setter and each Control state change
 * goes through stateChanged, which pushes resolved values into the subviews and asks for layout.
 * layoutSubviews places both subviews inside their inset areas. One hook can replace hit testing
 * for every button.
 */
#include "platform/ui/controls/Button.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
// A function-local static, so one hook is shared by every Button from first use.
Button::HitTestHook& hitTestHook() {
    static Button::HitTestHook h;
    return h;
}
}  // namespace

Button::Button(ButtonType type) : Button(Rect{}, type) {}

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {
    setOpaque(false);
    imageView_ = std::make_shared<ImageView>();
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::systemFont(15));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Pushes the initial resolved values into the subviews before anything is set.
    stateChanged();
}

template <class T>
T Button::lookup(const std::map<unsigned, T>& values, unsigned state, const T& fallback) {
    auto find = [&](unsigned s) -> const T* {
        auto it = values.find(s);
        return it == values.end() ? nullptr : &it->second;
    };
    // An exact entry for a combined state such as highlighted|selected wins over the single-flag
    // steps below.
    if (const T* v = find(state)) return *v;
    // A disabled button shows its disabled look whatever else it is (selected too): it takes no
    // touches, so what it would do if touched does not show.
    if (state & ControlStateDisabled) {
        if (const T* v = find(ControlStateDisabled)) return *v;
    }
    // Highlighted outranks selected: for highlighted|selected with entries only for each flag
    // alone, the highlighted one is used.
    if (state & ControlStateHighlighted) {
        if (const T* v = find(ControlStateHighlighted)) return *v;
    }
    if (state & ControlStateSelected) {
        if (const T* v = find(ControlStateSelected)) return *v;
    }
    if (const T* v = find(ControlStateNormal)) return *v;
    return fallback;
}

void Button::setTitle(const QString& title, unsigned state) {
    // A null QString removes the entry so the state falls back again; an empty non-null string is
    // stored and shows no title.
    if (title.isNull()) titles_.erase(state);
    else titles_[state] = title;
    stateChanged();
}

QString Button::title(unsigned state) const { return lookup(titles_, state, QString()); }

void Button::setTitleColor(const Color& color, unsigned state) {
    titleColors_[state] = color;
    stateChanged();
}

Color Button::titleColor(unsigned state) const {
    // Custom buttons fall back to white; others start from the tint colour, turn 0.56 grey when
    // disabled and keep a fifth of their alpha when highlighted, e.g. alpha 1 becomes 0.2. The
    // fallback applies only when no entry matches.
    Color fallback = type_ == ButtonType::Custom ? Color::white() : tintColor();
    if (type_ != ButtonType::Custom && (state & ControlStateDisabled)) fallback = Color::white(0.56);
    if (type_ != ButtonType::Custom && (state & ControlStateHighlighted)) fallback.a *= 0.2;
    return lookup(titleColors_, state, fallback);
}

void Button::setTitleShadowColor(const Color& color, unsigned state) {
    shadowColors_[state] = color;
    stateChanged();
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state) {
    if (image) images_[state] = std::move(image);
    else images_.erase(state);
    stateChanged();
}

std::shared_ptr<Image> Button::image(unsigned state) const {
    return lookup(images_, state, std::shared_ptr<Image>());
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
    if (image) backgrounds_[state] = std::move(image);
    else backgrounds_.erase(state);
    stateChanged();
}

std::shared_ptr<Image> Button::backgroundImage(unsigned state) const {
    return lookup(backgrounds_, state, std::shared_ptr<Image>());
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::applyState() {
    const unsigned s = state();
    titleLabel_->setText(title(s));
    titleLabel_->setTextColor(titleColor(s));
    // With no shadow colours set, a default-constructed Color is used.
    titleLabel_->setShadowColor(lookup(shadowColors_, s, Color()));
    imageView_->setImage(image(s));
    // The title and image views mark themselves; the button draws only its background image.
    if (auto background = backgroundImage(s); background != shownBackground_) {
        shownBackground_ = std::move(background);
        setNeedsDisplay();
    }
}

void Button::stateChanged() {
    applyState();
    // Layout follows because the title or image size may have changed.
    setNeedsLayout();
}

Size Button::titleSize() const {
    const QString t = titleLabel_->text();
    // An empty title takes no space, so an image-only button is sized by the image alone.
    if (t.isEmpty()) return {0, 0};
    const Size s = titleLabel_->font().sizeOfText(t);
    // Rounded up to whole points, e.g. 42.3 wide becomes 43.
    return {std::ceil(s.width), std::ceil(s.height)};
}

Size Button::sizeThatFits(Size) const {
    Size img = currentImage() ? currentImage()->size() : Size{0, 0};
    const Size title = titleSize();
    // Image and title sit side by side, so widths add and the taller one sets the height; a
    // background image can only enlarge this.
    Size s{img.width + title.width, std::max(img.height, title.height)};
    if (auto bg = currentBackgroundImage()) {
        s.width = std::max(s.width, bg->size().width);
        s.height = std::max(s.height, bg->size().height);
    }
    s.width += contentInsets_.left + contentInsets_.right;
    s.height += contentInsets_.top + contentInsets_.bottom;
    // A custom button whose content and insets add up to nothing gets 30 by 34.
    if (s.width == 0 && s.height == 0 && type_ == ButtonType::Custom) return {30, 34};
    return s;
}

void Button::layoutSubviews() {
    // Resolves the state again so the label text and image are current before measuring.
    applyState();
    const Rect content = insetRect(bounds(), contentInsets_);
    const Rect imageArea = insetRect(content, imageInsets_);
    const Rect titleArea = insetRect(content, titleInsets_);
    Size img = currentImage() ? currentImage()->size() : Size{0, 0};
    // An oversized image shrinks by the smaller ratio, keeping its aspect; e.g. 40x20 in a 20x20
    // area gives k = 0.5 and 20x10. A zero or negative area side makes k 0 and the image
    // collapses.
    if (img.width > imageArea.width || img.height > imageArea.height) {
        const double k = std::min(imageArea.width > 0 ? imageArea.width / img.width : 0,
                                  imageArea.height > 0 ? imageArea.height / img.height : 0);
        img = {img.width * std::max(0.0, k), img.height * std::max(0.0, k)};
    }
    Size title = titleSize();
    // The title gets what the title area leaves after the image width, never negative.
    title.width = std::max(0.0, std::min(title.width, titleArea.width - img.width));
    const double total = img.width + title.width;
    // Each area's start uses the combined width of image and title, so the title lands right after
    // the image; Fill aligns like Left.
    auto startX = [&](const Rect& area) {
        switch (contentHorizontalAlignment()) {
            case ContentHorizontalAlignment::Left:
            case ContentHorizontalAlignment::Fill: return area.x;
            case ContentHorizontalAlignment::Right: return area.maxX() - total;
            default: return area.x + (area.width - total) / 2;
        }
    };
    // Vertically each view is placed by its own height; Fill aligns like Top.
    auto startY = [&](const Rect& area, double h) {
        switch (contentVerticalAlignment()) {
            case ContentVerticalAlignment::Top:
            case ContentVerticalAlignment::Fill: return area.y;
            case ContentVerticalAlignment::Bottom: return area.maxY() - h;
            default: return area.y + (area.height - h) / 2;
        }
    };
    imageView_->setFrame({startX(imageArea), startY(imageArea, img.height), img.width, img.height});
    imageView_->setHidden(!currentImage());
    titleLabel_->setFrame({startX(titleArea) + img.width, startY(titleArea, title.height), title.width, title.height});
    titleLabel_->setHidden(titleLabel_->text().isEmpty());
    // Centred within a frame already cut to the text width.
    titleLabel_->setTextAlignment(TextAlignment::Center);
}

void Button::draw(QPainter& painter, const Rect&) const {
    // Stretched over the whole bounds, ignoring every inset.
    if (auto bg = currentBackgroundImage()) bg->draw(painter, bounds());
}

View* Button::hitTest(Point point) {
    // The hook receives a callback to the base View hit test so it can defer to or adjust the
    // default result.
    if (hitTestHook()) return hitTestHook()(*this, point, [this, point] { return View::hitTest(point); });
    return View::hitTest(point);
}

void Button::setHitTestHook(HitTestHook hook) { hitTestHook() = std::move(hook); }

}  // namespace pf
