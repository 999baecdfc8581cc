/*
 * Implements the view tree. Geometry is kept as bounds, centre and transform, and the frame is
 * derived from them. Subviews are inserted, reordered and removed with the superview and window
 * callbacks in a fixed order, and a layout pass skips subtrees not marked dirty. Drawing changes
 * take a fresh number from a counter shared by all views, while geometry, visibility and order
 * changes only ask the window for a frame. Hit testing and point conversion walk the superview
 * chain, and animations apply their values at once while one static state counts the completions
 * still due.
 */
#include "platform/ui/View.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
// Animation bookkeeping shared by every view: enabled is switched off by performWithoutAnimation,
// inFlight counts completions not yet run, depth is above zero while an animations block runs, and
// lastDuration is the last duration after disabling forced it to zero.
struct AnimationState {
    bool enabled = true;
    int inFlight = 0;
    int depth = 0;
    double lastDuration = 0;
};
AnimationState& animationState() {
    static AnimationState s;
    return s;
}

// Inverts the map x' = a·x + c·y + tx, y' = b·x + d·y + ty; the translation is the inverse linear
// part applied to (tx, ty), negated.
AffineTransform inverted(const AffineTransform& t) {
    const double det = t.a * t.d - t.b * t.c;
    // A singular transform, such as a zero scale on one axis, has no inverse; identity is returned
    // so points pass through unchanged instead of dividing by zero.
    if (std::fabs(det) < 1e-12) return AffineTransform::identity();
    AffineTransform r;
    r.a = t.d / det;
    r.b = -t.b / det;
    r.c = -t.c / det;
    r.d = t.a / det;
    r.tx = -(t.tx * r.a + t.ty * r.c);
    r.ty = -(t.tx * r.b + t.ty * r.d);
    return r;
}

// The first call returns 1, and each call returns a value no earlier call returned.
uint64_t nextDisplayGeneration() {
    static uint64_t generation = 0;
    return ++generation;
}

// How far past its bounds a view's own drawing may reach (glyph overhangs, antialiased edges).
constexpr double kDrawingMargin = 2.0;
}  // namespace

View::View() : displayGeneration_(nextDisplayGeneration()) {}

// Inside the constructor the call resolves to View's own setter anyway; it may run sizeChanged,
// which marks layout, while requestDisplay finds no window yet.
View::View(const Rect& frame) : displayGeneration_(nextDisplayGeneration()) { View::setFrame(frame); }

// Subviews can outlive this view through other shared owners, so their back-pointers are cleared;
// recognisers are detached the same way.
View::~View() {
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& r : recognizers_) r->setView(nullptr);
}

// ---- geometry -------------------------------------------------------------------------------

AffineTransform View::fullTransform() const {
    // bounds point p → superview: centre + T(p − bounds origin − anchor · size)
    const double ox = bounds_.x + layer_.anchorPoint.x * bounds_.width;
    const double oy = bounds_.y + layer_.anchorPoint.y * bounds_.height;
    // Example: bounds {0,0,100,50}, anchor 0.5, centre (200,100) and identity map the bounds point
    // (0,0) to (0−50, 0−25) + (200,100) = (150,75), the frame's top-left.
    AffineTransform t = AffineTransform::translation(-ox, -oy).concat(transform_);
    t = t.concat(AffineTransform::translation(center_.x, center_.y));
    return t;
}

Point View::pointToSuperview(Point p) const { return fullTransform().apply(p); }

// The full map is inverted on every call; a singular transform makes this the identity.
Point View::pointFromSuperview(Point p) const { return inverted(fullTransform()).apply(p); }

Rect View::frame() const {
    const double w = bounds_.width, h = bounds_.height;
    const double ax = layer_.anchorPoint.x, ay = layer_.anchorPoint.y;
    // Without a transform the bounds origin plays no part: centre (200,100), size 100×50 and
    // anchor 0.5 give {150,75,100,50}.
    if (transform_.isIdentity()) return {center_.x - ax * w, center_.y - ay * h, w, h};
    const AffineTransform t = fullTransform();
    // Otherwise the frame is the axis-aligned box around the four transformed corners; a 90°
    // rotation of 100×50 bounds gives a 50×100 frame.
    const Point corners[4] = {t.apply({bounds_.x, bounds_.y}), t.apply({bounds_.x + w, bounds_.y}),
                              t.apply({bounds_.x, bounds_.y + h}), t.apply({bounds_.x + w, bounds_.y + h})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void View::setFrame(const Rect& f) {
    const Size oldSize = bounds_.size();
    const Point oldCenter = center_;
    const double ax = layer_.anchorPoint.x, ay = layer_.anchorPoint.y;
    if (transform_.isIdentity()) {
        bounds_.width = f.width;
        bounds_.height = f.height;
        // The inverse of frame(): frame {150,75,100,50} with anchor 0.5 gives centre (200,100);
        // the bounds origin is left alone.
        center_ = {f.x + ax * f.width, f.y + ay * f.height};
    } else if (transform_.b == 0 && transform_.c == 0 && transform_.a != 0 && transform_.d != 0) {
        // Axis-aligned transform: the transformed bounds become the frame.
        const double w = f.width / std::fabs(transform_.a), h = f.height / std::fabs(transform_.d);
        bounds_.width = w;
        bounds_.height = h;
        // cx, cy is how far the transformed bounds midpoint lies from the centre; subtracting it
        // from the frame's midpoint gives the centre, and with anchor 0.5 only tx, ty remain.
        const double cx = transform_.a * (0.5 - ax) * w + transform_.tx;
        const double cy = transform_.d * (0.5 - ay) * h + transform_.ty;
        center_ = {f.midX() - cx, f.midY() - cy};
    } else {
        // A rotation or shear has no frame that maps back to one centre, so only the size goes
        // into the bounds and the centre stays.
        bounds_.width = f.width;
        bounds_.height = f.height;
    }
    // A pure move only asks for a frame; a size change also runs autoresizing and marks layout
    // through sizeChanged.
    if (oldSize != bounds_.size() || oldCenter != center_) requestDisplay();
    if (oldSize != bounds_.size()) sizeChanged(oldSize);
}

void View::setBounds(const Rect& b) {
    // An origin-only change asks for a frame but skips sizeChanged, since the size is the same.
    if (b == bounds_) return;
    const Size oldSize = bounds_.size();
    bounds_ = b;
    requestDisplay();
    if (oldSize != bounds_.size()) sizeChanged(oldSize);
}

void View::setCenter(Point c) {
    if (c == center_) return;
    center_ = c;
    requestDisplay();
}

// The frame is derived anew from the transform, but neither autoresizing nor layout runs, because
// the bounds stay the same.
void View::setTransform(const AffineTransform& t) {
    if (t == transform_) return;
    transform_ = t;
    requestDisplay();
}

void View::sizeChanged(Size oldSize) {
    if (autoresizesSubviews_) {
        // The list is copied so a subview's setFrame, or an override of it, can change this view's
        // subviews without breaking the loop.
        const auto subs = subviews_;
        for (auto& sub : subs) sub->autoresize(oldSize, bounds_.size());
    }
    // Layout is marked even with autoresizing off, so layoutSubviews can place the subviews for
    // the new size.
    setNeedsLayout();
}

void View::autoresize(Size oldSuper, Size newSuper) {
    const unsigned m = autoresizingMask_;
    if (m == AutoresizingNone) return;
    Rect f = frame();
    // Shares one axis's change of the superview among the flexible parts (margin, size, margin) in
    // proportion to their lengths, or equally when those lengths sum to zero; fixed parts keep
    // their length.
    auto distribute = [](double delta, bool flexA, double a, bool flexB, double b, bool flexC, double c, double* outA,
                         double* outB, double* outC) {
        const int flexible = int(flexA) + int(flexB) + int(flexC);
        *outA = a;
        *outB = b;
        *outC = c;
        if (flexible == 0 || delta == 0) return;
        // Example: the superview grows from 100 to 200 wide, the view has x 10, width 80, right
        // margin 10, and a flexible width and right margin; the total is 90, so the width becomes
        // 80 + 100·80/90 ≈ 168.9, the right margin 10 + 100·10/90 ≈ 21.1, and left stays 10.
        const double total = (flexA ? a : 0) + (flexB ? b : 0) + (flexC ? c : 0);
        if (total > 0) {
            if (flexA) *outA = a + delta * a / total;
            if (flexB) *outB = b + delta * b / total;
            if (flexC) *outC = c + delta * c / total;
        } else {
            // Every flexible part has zero length: two flexible zero margins and a change of 40
            // give each margin 20.
            if (flexA) *outA = a + delta / flexible;
            if (flexB) *outB = b + delta / flexible;
            if (flexC) *outC = c + delta / flexible;
        }
    };
    double left, width, right;
    distribute(newSuper.width - oldSuper.width, m & AutoresizingFlexibleLeftMargin, f.x, m & AutoresizingFlexibleWidth,
               f.width, m & AutoresizingFlexibleRightMargin, oldSuper.width - f.maxX(), &left, &width, &right);
    double top, height, bottom;
    distribute(newSuper.height - oldSuper.height, m & AutoresizingFlexibleTopMargin, f.y,
               m & AutoresizingFlexibleHeight, f.height, m & AutoresizingFlexibleBottomMargin,
               oldSuper.height - f.maxY(), &top, &height, &bottom);
    // Only the left, top and size results are used; the right and bottom follow from them, and a
    // size driven negative by shrinking is clamped to zero.
    setFrame({left, top, std::max(0.0, width), std::max(0.0, height)});
}

// ---- appearance -----------------------------------------------------------------------------

void View::setAlpha(double alpha) {
    // The value is clamped before the compare, so setting 1.5 on a view at 1.0 does nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    alpha_ = alpha;
    requestDisplay();
}

void View::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    requestDisplay();
    // Hiding forces any first responder inside this view to resign.
    if (hidden) endEditing(true);
}

void View::setBackgroundColor(const Color& color) {
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    // Colour and pattern are drawn content, so they take a new display generation, unlike the
    // geometry setters.
    setNeedsDisplay();
}

void View::setBackgroundPatternImage(std::shared_ptr<Image> image) {
    if (image == backgroundPattern_) return;
    backgroundPattern_ = std::move(image);
    setNeedsDisplay();
}

void View::setClipsToBounds(bool on) {
    if (layer_.masksToBounds == on) return;
    layer_.masksToBounds = on;
    setNeedsDisplay();
}

void View::setContentMode(ContentMode mode) {
    // There is no equality check: every call marks the view, even with the same mode.
    contentMode_ = mode;
    setNeedsDisplay();
}

Color View::tintColor() const {
    // Walks up to the nearest view with a tint set; if none in the chain has one, the fixed
    // default colour below is used.
    for (const View* v = this; v; v = v->superview_) {
        if (v->hasTint_) return v->tintColor_;
    }
    return Color::rgb(0, 122, 255);
}

void View::setTintColor(const Color& color) {
    // hasTint_ takes part in the compare, so a first set to a colour equal to the
    // default-constructed tintColor_ still takes effect.
    if (hasTint_ && tintColor_ == color) return;
    tintColor_ = color;
    hasTint_ = true;
    setNeedsDisplayOfSubtree();  // subviews draw with the inherited tint
}

// ---- hierarchy ------------------------------------------------------------------------------

Window* View::window() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    // Only a root marked by markAsWindow counts, so a detached subtree gives null.
    return v->isWindow_ ? static_cast<Window*>(const_cast<View*>(v)) : nullptr;
}

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), static_cast<int>(subviews_.size())); }

void View::insertSubview(std::shared_ptr<View> view, int index) {
    // Null, the view itself, or an ancestor of this view (which would make a cycle) is ignored.
    if (!view || view.get() == this || isDescendantOfView(view.get())) return;
    // Reordering within the same superview fires no move callbacks; the view only changes its
    // position.
    if (view->superview_ == this) {
        const int current = indexOfSubview(view.get());
        subviews_.erase(subviews_.begin() + current);
        // The index counts positions before the removal, so it moves down when it lies past the
        // old slot: addSubview of a in [a,b,c] passes 3, which becomes 2, giving [b,c,a].
        index = std::clamp(index > current ? index - 1 : index, 0, static_cast<int>(subviews_.size()));
        subviews_.insert(subviews_.begin() + index, view);
        if (index != current) view->setNeedsDisplayOfSubtree();  // its place among its siblings changed
        return;
    }
    // Both windows are read before anything moves, so the window callbacks fire only when the
    // window really changes.
    Window* oldWindow = view->window();
    Window* newWindow = window();
    // Order of the hooks: willMoveToSuperview, willMoveToWindow over the subtree, detach, insert,
    // didMoveToWindow over the subtree, didMoveToSuperview, then didAddSubview on this view.
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow) view->notifyWillMoveToWindow(newWindow);
    // Detaching directly, rather than through removeFromSuperview, avoids a second round of move
    // callbacks announcing a null superview.
    if (view->superview_) view->detachFromSuperview();
    index = std::clamp(index, 0, static_cast<int>(subviews_.size()));
    subviews_.insert(subviews_.begin() + index, view);
    view->superview_ = this;
    if (oldWindow != newWindow) view->notifyDidMoveToWindow();
    view->didMoveToSuperview();
    didAddSubview(view.get());
    // Painted at a new place in the order of the tree, even where its pixels land where a view
    // that left was drawn.
    view->setNeedsDisplayOfSubtree();
    // Layout is marked after superview_ is set, so the flag reaches this view's ancestors and
    // window.
    view->setNeedsLayout();
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
    const int i = indexOfSubview(sibling);
    // A sibling that is not a subview puts the view on top; insertSubviewBelow puts it at the
    // bottom instead.
    insertSubview(std::move(view), i < 0 ? static_cast<int>(subviews_.size()) : i + 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
    const int i = indexOfSubview(sibling);
    insertSubview(std::move(view), i < 0 ? 0 : i);
}

void View::bringSubviewToFront(const View* view) {
    const int i = indexOfSubview(view);
    // Nothing happens when the view is not a subview or is already last; keep holds ownership
    // across the erase.
    if (i < 0 || i + 1 == static_cast<int>(subviews_.size())) return;
    auto keep = subviews_[i];
    subviews_.erase(subviews_.begin() + i);
    subviews_.push_back(keep);
    keep->setNeedsDisplayOfSubtree();
}

void View::sendSubviewToBack(const View* view) {
    const int i = indexOfSubview(view);
    if (i <= 0) return;
    auto keep = subviews_[i];
    subviews_.erase(subviews_.begin() + i);
    subviews_.insert(subviews_.begin(), keep);
    keep->setNeedsDisplayOfSubtree();
}

void View::exchangeSubviews(int i, int j) {
    const int n = static_cast<int>(subviews_.size());
    // Out-of-range or equal indices are ignored.
    if (i < 0 || j < 0 || i >= n || j >= n || i == j) return;
    std::swap(subviews_[i], subviews_[j]);
    subviews_[i]->setNeedsDisplayOfSubtree();
    subviews_[j]->setNeedsDisplayOfSubtree();
}

int View::indexOfSubview(const View* view) const {
    for (size_t i = 0; i < subviews_.size(); ++i) {
        if (subviews_[i].get() == view) return static_cast<int>(i);
    }
    return -1;
}

void View::detachFromSuperview() {
    View* sv = superview_;
    if (!sv) return;
    sv->requestDisplay();  // the renderer finds that this subtree is gone
    // willRemoveSubview still finds the subview in the list.
    sv->willRemoveSubview(this);
    const int i = sv->indexOfSubview(this);
    superview_ = nullptr;
    // No superview or window callbacks are sent here; the callers send them, and they must hold
    // their own shared pointer, since this erase may drop the last one.
    if (i >= 0) sv->subviews_.erase(sv->subviews_.begin() + i);
}

void View::removeFromSuperview() {
    View* sv = superview_;
    if (!sv) return;
    // Keeps the view alive through its own erase from the superview's list while the remaining
    // callbacks run on it.
    std::shared_ptr<View> keep = sv->subviews_[sv->indexOfSubview(this)];
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    // Editing ends, and the window callbacks fire, only when the view was on a window.
    if (oldWindow) {
        endEditing(true);
        notifyWillMoveToWindow(nullptr);
    }
    detachFromSuperview();
    if (oldWindow) notifyDidMoveToWindow();
    didMoveToSuperview();
}

bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview_) {
        if (v == view) return true;
    }
    return false;
}

View* View::viewWithTag(int tag) {
    // Depth first, this view before its subviews; since tags start at 0, a search for 0 returns
    // the first untagged view.
    if (tag_ == tag) return this;
    for (auto& sub : subviews_) {
        if (View* found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

void View::notifyWillMoveToWindow(Window* newWindow) {
    willMoveToWindow(newWindow);
    // The list is copied because a willMoveToWindow hook may change the subviews.
    const auto subs = subviews_;
    for (auto& sub : subs) sub->notifyWillMoveToWindow(newWindow);
}

void View::notifyDidMoveToWindow() {
    didMoveToWindow();
    // A view still waiting for layout marks itself again once on a window, so its ancestors are
    // flagged and the window schedules a pass.
    if (window() && needsLayout_) setNeedsLayout();
    const auto subs = subviews_;
    for (auto& sub : subs) sub->notifyDidMoveToWindow();
}

// ---- layout ---------------------------------------------------------------------------------

void View::setNeedsLayout() {
    needsLayout_ = true;
    subtreeNeedsLayout_ = true;
    // The walk stops at the first ancestor already marked, because that one's ancestors are marked
    // too.
    for (View* v = superview_; v && !v->subtreeNeedsLayout_; v = v->superview_) v->subtreeNeedsLayout_ = true;
    // Only a view on a window schedules a pass; an offscreen tree keeps its flags until it joins
    // one.
    if (Window* w = window()) w->scheduleLayoutPass();
}

void View::layoutIfNeeded() { layoutSubtree(); }

void View::layoutSubtree() {
    if (!subtreeNeedsLayout_) return;
    // Both flags are cleared before layoutSubviews, so a setNeedsLayout made during it marks them
    // again instead of being lost.
    subtreeNeedsLayout_ = false;
    if (needsLayout_) {
        needsLayout_ = false;
        ViewController* vc = viewController_.get();
        // The controller's hooks bracket layoutSubviews only when this view itself needs layout.
        if (vc) vc->viewWillLayoutSubviews();
        layoutSubviews();
        if (vc) vc->viewDidLayoutSubviews();
    }
    if (subviews_.empty()) {
        // A leaf keeps the subtree flag only if its own layoutSubviews asked for layout again.
        subtreeNeedsLayout_ = needsLayout_;
        return;
    }
    const auto subs = subviews_;
    for (auto& sub : subs) {
        // Iterates a copy, skipping subviews that an earlier subview's layout moved elsewhere.
        if (sub->superview_ == this) sub->layoutSubtree();
    }
    // What this pass asked for again (a view above laid out once more, a subview moved in) stays
    // marked for the next pass.
    subtreeNeedsLayout_ = needsLayout_ || std::any_of(subviews_.begin(), subviews_.end(),
                                                      [](const auto& sub) { return sub->subtreeNeedsLayout_; });
}

// Keeping the current size means sizeToFit leaves a plain view as it is.
Size View::sizeThatFits(Size) const { return bounds_.size(); }

// ---- drawing --------------------------------------------------------------------------------

Rect View::drawingBounds() const {
    // Example: bounds {0,0,100,50} give {−2,−2,104,54}.
    return {bounds_.x - kDrawingMargin, bounds_.y - kDrawingMargin, bounds_.width + 2 * kDrawingMargin,
            bounds_.height + 2 * kDrawingMargin};
}

void View::setNeedsDisplay() {
    displayGeneration_ = nextDisplayGeneration();
    requestDisplay();
}

void View::setNeedsDisplayOfSubtree() {
    // A local struct gives the recursive helper access to every subview's private members; one
    // requestDisplay then covers the whole tree.
    struct Mark {
        static void tree(View& v) {
            v.displayGeneration_ = nextDisplayGeneration();
            for (auto& sub : v.subviews_) tree(*sub);
        }
    };
    Mark::tree(*this);
    requestDisplay();
}

void View::requestDisplay() const {
    // Off a window, nothing is requested.
    if (Window* w = window()) w->displayRequested();
}

void View::sizeToFit() {
    const Rect f = frame();
    // Keeps the frame's origin and takes the fitting size; under a rotation setFrame changes only
    // the bounds size.
    const Size s = sizeThatFits(bounds_.size());
    setFrame({f.x, f.y, s.width, s.height});
}

// ---- hit testing ----------------------------------------------------------------------------

View* View::hitTest(Point point) {
    // Hidden, non-interactive or nearly transparent views (alpha below 0.01) take no touches, and
    // neither do their subviews.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    // A point outside the bounds also rules out subviews, even ones drawn outside them.
    if (!pointInside(point)) return nullptr;
    const auto subs = subviews_;
    // Front-most subview first (last in the list), with the point converted into its bounds.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (View* hit = (*it)->hitTest((*it)->pointFromSuperview(point))) return hit;
    }
    return this;
}

bool View::pointInside(Point point) const {
    // Half-open: the left and top edges are inside, the right and bottom are not, so in bounds
    // {0,0,100,50} x = 100 misses.
    return point.x >= bounds_.x && point.y >= bounds_.y && point.x < bounds_.maxX() && point.y < bounds_.maxY();
}

Point View::convertPoint(Point point, const View* view) const {
    Point p = point;
    // Maps up through every ancestor into the root's coordinates; the root's own transform is
    // never applied.
    for (const View* v = this; v->superview_; v = v->superview_) p = v->pointToSuperview(p);
    if (!view) return p;
    // The point is then mapped down into the target through the target's own chain.
    return view->convertPointFrom(p, nullptr);
}

Point View::convertPointFrom(Point point, const View* view) const {
    // Lifts the point into the root's coordinates first, so the result only means something when
    // both views share a root.
    const Point root = view ? view->convertPoint(point, nullptr) : point;
    std::vector<const View*> chain;
    for (const View* v = this; v->superview_; v = v->superview_) chain.push_back(v);
    Point p = root;
    // Applies the inverse maps from the root down to this view.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->pointFromSuperview(p);
    return p;
}

Rect View::convertRect(const Rect& rect, const View* view) const {
    // Only two opposite corners are converted, so under a rotation the result is the box around
    // those two points, not around the whole rectangle.
    const Point a = convertPoint(rect.origin(), view);
    const Point b = convertPoint({rect.maxX(), rect.maxY()}, view);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const {
    const Point a = convertPointFrom(rect.origin(), view);
    const Point b = convertPointFrom({rect.maxX(), rect.maxY()}, view);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// ---- gestures, editing, responder chain ------------------------------------------------------

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    // A recogniser belongs to one view: adding it again to the same view is ignored, and moving it
    // detaches it from the old view first.
    if (View* old = recognizer->view()) {
        if (old == this) return;
        old->removeGestureRecognizer(recognizer.get());
    }
    recognizer->setView(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->setView(nullptr);
    recognizers_.erase(it);
}

bool View::endEditing(bool force) {
    Responder* first = currentFirstResponder();
    auto* view = dynamic_cast<View*>(first);
    // Only a first responder that is a View inside this subtree is resigned.
    if (!view || !view->isDescendantOfView(this)) return false;
    // With force the resign result is ignored and true is reported; otherwise the resign result is
    // returned.
    if (force) {
        view->resignFirstResponder();
        return true;
    }
    return view->resignFirstResponder();
}

void View::setViewController(ViewController* controller) { viewController_ = Weak<ViewController>(controller); }

Responder* View::nextResponder() const {
    // A controller's root view passes events to its controller before its superview.
    if (ViewController* vc = viewController_.get()) return vc;
    return superview_;
}

// ---- animation ------------------------------------------------------------------------------

void View::animate(double duration, std::function<void()> animations, std::function<void(bool)> completion) {
    animate(duration, 0, 0, std::move(animations), std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, std::function<void()> animations,
                   std::function<void(bool)> completion) {
    AnimationState& s = animationState();
    // With animations disabled, the block and the completion still run, only with zero duration.
    if (!s.enabled) duration = 0;
    // Recorded after that, so inside performWithoutAnimation it reads 0.
    s.lastDuration = duration;
    // depth makes isInsideAnimation true only while the block runs, and nested animate calls add
    // to it.
    s.depth++;
    if (animations) animations();
    s.depth--;
    // Negative parts count as zero: a duration of 0.3 with a delay of −1 waits 0.3.
    const double total = std::max(0.0, duration) + std::max(0.0, delay);
    // The count drops just before the completion runs, so animationsInFlight counts completions
    // still due.
    s.inFlight++;
    auto finish = [completion = std::move(completion)] {
        animationState().inFlight--;
        if (completion) completion(true);
    };
    if (total <= 0) {
        // With no time to wait, the completion goes to the main queue instead of running inside
        // the caller's stack.
        runloop::postMain(std::move(finish));
    } else {
        Clock::schedule(total, std::move(finish));
    }
}

void View::transition(View* view, double duration, unsigned options, std::function<void()> animations,
                      std::function<void(bool)> completion) {
    animate(duration, 0, options, std::move(animations), std::move(completion));
    // Marks the view so that its new content is drawn.
    if (view) view->setNeedsDisplay();
}

void View::transitionFromView(View* from, std::shared_ptr<View> to, double duration, unsigned options,
                              std::function<void(bool)> completion) {
    animate(duration, 0, options, [from, to, options] {
        // With a null view the block does nothing, but the completion still runs.
        if (!from || !to) return;
        View* sv = from->superview();
        // With the show/hide option, or when from has no superview, both views stay where they are
        // and only their visibility flips.
        if ((options & AnimationShowHideTransitionViews) || !sv) {
            from->setHidden(true);
            to->setHidden(false);
        } else {
            // to goes above from before from is removed, so it takes from's place in the order; if
            // to is already a sibling, it stays where it is.
            if (to->superview() != sv) sv->insertSubviewAbove(to, from);
            from->removeFromSuperview();
        }
    }, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& actions) {
    AnimationState& s = animationState();
    // The previous flag is restored rather than true, so nested calls and an earlier
    // setAnimationsEnabled(false) are kept.
    const bool was = s.enabled;
    s.enabled = false;
    if (actions) actions();
    s.enabled = was;
}

bool View::areAnimationsEnabled() { return animationState().enabled; }
void View::setAnimationsEnabled(bool on) { animationState().enabled = on; }
int View::animationsInFlight() { return animationState().inFlight; }
double View::lastAnimationDuration() { return animationState().lastDuration; }
bool View::isInsideAnimation() { return animationState().depth > 0; }

}  // namespace pf
