#pragma once
// Compositor: keeps the picture of one window between frames and paints only what changed.
//
// A frame walks the views that can show (a view outside its clipping ancestors is not followed
// further when nothing of it can show) and compares, view by view, where and how it is drawn
// (device transform, clip, size, opacity, display generation) with the last frame. What differs is
// damage: the old and the new place of the view. Views that have gone since are damage at their
// old place. Then only the damaged pixels are painted again, over the same canvas, with the
// views that do not reach them left out; a frame with no damage paints nothing.
//
// A scroll view whose content only moved by whole pixels (and that is opaque, unrounded and
// unrotated) has the pixels it showed moved instead: only the strip that comes into view and
// what changed inside it are painted. Opaque views painted over it that did not change (a search
// row over a list) keep their pixels: the move leaves them out, and only the strips beside them
// that come into view are painted.
//
// The result is the same, pixel for pixel, as painting the whole window afresh
// (Renderer::renderWindow at the same scale). Main thread only; one compositor per window.
//
// A frame is kept on the compositor's own canvas (render), or on a target that keeps its pixels
// elsewhere, such as the desktop window's backing store: prepare() answers what the frame changes
// (pixels to move, pixels to paint), the owner of the target moves those pixels its own way and
// has paint() paint the rest, before the window changes again. Such a compositor holds no canvas.

#include "platform/ui/Window.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QTransform>

class QPainter;

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pf {

class Compositor {
public:
    explicit Compositor(double scale = 2.0);

    // Pixels per point of the canvas; a change paints everything again at the next frame.
    double scale() const { return scale_; }
    void setScale(double scale);

    // Brings the canvas up to date with the window (laid out first); answers the region of
    // canvas pixels that changed (empty: nothing did).
    QRegion render(Window& window);
    // The canvas: the window at scale() pixels per point (only after render()).
    const QImage& image() const { return canvas_; }

    // What a frame changes on its target, in canvas pixels: pieces of pixels moved, one after
    // another in the order given (a piece's pixels come from `to` moved back by `delta`, and no
    // piece writes pixels that a later one reads), then the pixels painted afresh.
    struct Frame {
        struct Move {
            QRect to;
            QPoint delta;
        };
        std::vector<Move> moves;
        QRegion paint;
        bool isEmpty() const { return moves.empty() && paint.isEmpty(); }
        // Every pixel the frame changes.
        QRegion changed() const;
    };
    // Compares the window (laid out first) with the last frame and answers what turns the last
    // frame's picture on the target into this one. The caller moves the pieces, then has paint()
    // paint `paint`, before anything changes the window.
    [[nodiscard]] Frame prepare(Window& window);
    // Paints each rectangle of `area` (canvas pixels) of the window as the last prepare() found
    // it, through a painter whose device is in canvas pixels, leaving out the views that cannot
    // reach it. Under a clip of one rectangle each pixel gets the value a full repaint gives it
    // (under a clip of several, the painter edges antialiased shapes a little differently).
    void paint(const Window& window, QPainter& painter, const QRegion& area);
    // Paints each rectangle of `area` of the window as it is now, every view that shows (for
    // pixels painted outside the frames, such as a window shown again).
    static void paintAfresh(const Window& window, QPainter& painter, double scale, const QRegion& area);
    // `area`, or its bounding rectangle when it has too many rectangles to paint one by one.
    static QRegion fewRectangles(const QRegion& area);

    // The next frame paints everything.
    void invalidate() { valid_ = false; }
    // The target's pixels in `area` may no longer be the last frame's (painted from another
    // state): the next frame paints them again, and wherever it moves them to.
    void invalidate(const QRegion& area);

    // What the frames so far did (for tests and benchmarks).
    struct Counters {
        uint64_t frames = 0;          // render calls
        uint64_t paintedFrames = 0;   // frames that painted anything
        uint64_t viewsPainted = 0;    // views painted, over all frames
        uint64_t pixelsPainted = 0;   // damaged pixels painted, over all frames
        uint64_t pixelsMoved = 0;     // pixels moved by scrolling instead of painted
    };
    const Counters& counters() const { return counters_; }

private:
    // How a view was drawn in the last frame, in canvas pixels.
    struct Drawn {
        QTransform device;     // bounds coordinates → canvas
        QRect clip;            // what its clipping ancestors let through
        QRect own;             // what its own painting covers (within the clip)
        QRect tree;            // the same with its subtree
        double opacity = 1;    // with its ancestors'
        uint64_t generation = 0;
        Size size;             // its bounds' size
        uint64_t frame = 0;    // the last frame that reached it
        int order = 0;         // its place in painting order in that frame
        int last = 0;          // the order of the last view of its subtree
        bool border = false;   // paints a border over its subviews
        bool changed = false;  // damaged in this frame (or new)
        QRect solid;           // pixels its own painting covers with an opaque colour
        // What its own painting may reach (painting::paintedBounds), as it was when it had the
        // display generation and bounds given.
        QRectF painted;
        uint64_t paintedGeneration = 0;
        Rect paintedFor;
        bool paintedKnown = false;
    };
    // Pixels of a scroll view moved by `delta` within `area` (the destination).
    struct Move {
        QPoint delta;
        QRect area;      // pixels that hold moved content after the move
        QRect clip;      // all the pixels of the scroll view (its clip)
        QRegion moved;   // the pixels of `area` actually moved (those no unchanged opaque view covers)
        QRegion covered; // pixels of `clip` under unchanged opaque views painted after it
        int order = 0;
        int last = 0;
    };

    QRect visit(const View& view, const QTransform& parentDevice, const QRect& clip, double parentOpacity,
              const Move* moving);
    bool canMove(const View& view, const Drawn& was, const QTransform& device, const QRect& clip, double opacity,
                 Move* move) const;
    void damageOld(const QRect& rect);
    void coverMove(Move& move) const;
    void moveContent(const Frame::Move& piece);

    double scale_;
    QImage canvas_;
    QSize size_;                    // the target's size in pixels
    bool valid_ = false;
    uint64_t frame_ = 0;
    int order_ = 0;
    std::unordered_map<const View*, Drawn> drawn_;
    std::vector<QRect> oldDamage_;  // places of the last frame (before any move)
    QRegion damage_;                // places of this frame
    std::vector<Move> moves_;
    std::vector<QRect> stale_;      // target pixels that may not hold the last frame
    Counters counters_;
};

}  // namespace pf
