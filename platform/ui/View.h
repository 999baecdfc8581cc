#pragma once
// View: a rectangle in the headless view tree, in points with double geometry. A view has a frame
// in its superview (kept as bounds, centre and transform, as the platform keeps it), a layer
// with the drawing attributes (corner radius, border, shadow, anchor point), subviews that it
// owns, a layout pass, hit testing, gesture recognisers and drawing into a Qt painter.
//
// Animations set the final model values at once and call their completion after their duration
// on the clock.
//
// Drawing is kept between frames: every setter that changes what a view or its subtree draws
// marks it (`setNeedsDisplay`, or a request for a frame where the renderer finds the change by
// itself, such as a move), and the window asks its display handler for a frame. A subclass whose
// `draw` reads state of its own calls `setNeedsDisplay` whenever that state changes.

#include "platform/foundation/Geometry.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace pf {

class Window;
class ViewController;
class GestureRecognizer;
class Image;

enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1u << 0,
    AutoresizingFlexibleWidth = 1u << 1,
    AutoresizingFlexibleRightMargin = 1u << 2,
    AutoresizingFlexibleTopMargin = 1u << 3,
    AutoresizingFlexibleHeight = 1u << 4,
    AutoresizingFlexibleBottomMargin = 1u << 5,
};

enum class ContentMode {
    ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right,
    TopLeft, TopRight, BottomLeft, BottomRight
};

enum AnimationOption : unsigned {
    AnimationLayoutSubviews = 1u << 0,
    AnimationAllowUserInteraction = 1u << 1,
    AnimationBeginFromCurrentState = 1u << 2,
    AnimationRepeat = 1u << 3,
    AnimationAutoreverse = 1u << 4,
    AnimationCurveEaseInOut = 0,
    AnimationCurveEaseIn = 1u << 16,
    AnimationCurveEaseOut = 2u << 16,
    AnimationCurveLinear = 3u << 16,
    AnimationTransitionNone = 0,
    AnimationTransitionFlipFromLeft = 1u << 20,
    AnimationTransitionFlipFromRight = 2u << 20,
    AnimationTransitionCurlUp = 3u << 20,
    AnimationTransitionCurlDown = 4u << 20,
    AnimationTransitionCrossDissolve = 5u << 20,
    AnimationShowHideTransitionViews = 1u << 8,
};

// The drawing attributes of a view (its layer).
struct Layer {
    double cornerRadius = 0;
    double borderWidth = 0;
    Color borderColor = Color::black();
    Color shadowColor = Color::black();
    double shadowOpacity = 0;
    Size shadowOffset{0, -3};
    double shadowRadius = 3;
    Point anchorPoint{0.5, 0.5};  // fractions of the bounds; the centre is where it lies
    bool masksToBounds = false;   // the view's clipsToBounds
};

class View : public Responder {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;

    // Geometry.
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    virtual void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    virtual void setTransform(const AffineTransform& transform);

    // Appearance. Changing the layer's attributes goes through the mutable accessor, which marks
    // the view as needing display.
    Layer& layer() {
        setNeedsDisplay();
        return layer_;
    }
    const Layer& layer() const { return layer_; }
    double alpha() const { return alpha_; }
    virtual void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    Color backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(const Color& color);
    // A background image repeated as a pattern (drawn over the background colour).
    std::shared_ptr<Image> backgroundPatternImage() const { return backgroundPattern_; }
    void setBackgroundPatternImage(std::shared_ptr<Image> image);
    bool clipsToBounds() const { return layer_.masksToBounds; }
    void setClipsToBounds(bool on);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool on) { opaque_ = on; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    Color tintColor() const;  // inherited from the superview when not set here
    void setTintColor(const Color& color);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool on) { userInteractionEnabled_ = on; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool on) { exclusiveTouch_ = on; }
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

    // Hierarchy. A view owns its subviews; the superview is a back-pointer.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    Window* window() const;
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, int index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviews(int index1, int index2);
    int indexOfSubview(const View* view) const;
    void removeFromSuperview();
    bool isDescendantOfView(const View* view) const;
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(int tag);
    // The shared pointer that the superview holds (or any other owner's).
    std::shared_ptr<View> shared() { return sharedAs<View>(); }

    virtual void didAddSubview(View* subview) {}
    virtual void willRemoveSubview(View* subview) {}
    virtual void willMoveToSuperview(View* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) {}
    virtual void didMoveToWindow() {}
    // Called on every view of a tree built from a layout, after the whole tree is built.
    virtual void awakeFromNib() {}

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Runs the pending layout passes of this view and its subtree.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const;
    virtual void sizeToFit();

    // Drawing: the view's own content, in its bounds coordinates (background, border and
    // subviews are painted by the renderer).
    virtual void draw(QPainter& painter, const Rect& rect) const {}
    // Where `draw` may paint, in bounds coordinates: the bounds and a small margin (text and
    // antialiased edges may reach a little past them). A view that paints further says so.
    virtual Rect drawingBounds() const;
    // Marks the view's own drawing as changed: the next frame paints it again.
    void setNeedsDisplay();
    // Marks this view and every view under it (a change that they all draw, such as the tint).
    void setNeedsDisplayOfSubtree();
    // Changes with every mark; unique across views, so a renderer can tell a view's drawing apart
    // from any other view's, even one at the same address.
    uint64_t displayGeneration() const { return displayGeneration_; }

    // Hit testing and coordinates.
    virtual View* hitTest(Point point);
    virtual bool pointInside(Point point) const;
    // Converts a point or rectangle of this view into `view` (nothing: the window or root).
    Point convertPoint(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRect(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;
    Point pointToSuperview(Point p) const;
    Point pointFromSuperview(Point p) const;

    // Gesture recognisers (owned by the view).
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // Whether a recogniser of this view or of an ancestor may begin for a touch on this view.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }

    // A turn of the mouse wheel at a point of this view, in notches (positive y: away from the
    // user); answers whether the view took it (by default none does).
    virtual bool scrollWheel(Point point, double deltaX, double deltaY) { return false; }

    // Resigns the first responder when it is this view or inside it; answers whether it did.
    bool endEditing(bool force);

    // Responder chain: the view controller whose root view this is, else the superview.
    Responder* nextResponder() const override;
    ViewController* viewController() const { return viewController_.get(); }
    void setViewController(ViewController* controller);

    // Animation: `animations` sets the final values at once; `completion` runs after the delay
    // and duration on the clock (on the next main-queue turn for no duration).
    static void animate(double duration, std::function<void()> animations,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, unsigned options, std::function<void()> animations,
                        std::function<void(bool)> completion = {});
    static void transition(View* view, double duration, unsigned options, std::function<void()> animations,
                           std::function<void(bool)> completion = {});
    // Replaces `from` with `to` in from's superview (or hides one and shows the other with
    // AnimationShowHideTransitionViews).
    static void transitionFromView(View* from, std::shared_ptr<View> to, double duration, unsigned options,
                                   std::function<void(bool)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& actions);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool on);
    // Animations whose completion is still due, and the duration of the last one started.
    static int animationsInFlight();
    static double lastAnimationDuration();
    static bool isInsideAnimation();

protected:
    // Asks the window this view is on for a frame (geometry, visibility and order changes: the
    // renderer finds what moved).
    void requestDisplay() const;
    // Only the window calls this: the root of a tree on the screen.
    void markAsWindow() { isWindow_ = true; }

private:
    void detachFromSuperview();
    void notifyWillMoveToWindow(Window* newWindow);
    void notifyDidMoveToWindow();
    void sizeChanged(Size oldSize);
    void autoresize(Size oldSuperSize, Size newSuperSize);
    void layoutSubtree();
    AffineTransform fullTransform() const;  // bounds coordinates → superview coordinates

    Rect bounds_;
    Point center_;
    AffineTransform transform_;
    Layer layer_;
    double alpha_ = 1.0;
    bool hidden_ = false;
    Color backgroundColor_;
    std::shared_ptr<Image> backgroundPattern_;
    bool opaque_ = true;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    Color tintColor_;
    bool hasTint_ = false;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    // This view or one below it needs layout: a layout pass leaves out the subtrees without it.
    // Whenever it is set, it is set on every ancestor too.
    bool subtreeNeedsLayout_ = true;
    bool isWindow_ = false;
    uint64_t displayGeneration_ = 0;

    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    Weak<ViewController> viewController_;
};

}  // namespace pf
