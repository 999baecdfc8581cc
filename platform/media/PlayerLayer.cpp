/*
 * Draws the current frame of a Player's item inside its bounds, placed by the video gravity.
 * setPlayer removes the old player's picture observer and registers one on the new player, so each
 * new picture only marks the layer for redrawing; the destructor removes the last observer. draw
 * reads the frame at paint time and places it with videoRect.
 */
#include "platform/media/PlayerLayer.h"

#include "platform/foundation/Delivery.h"

#include <QPainter>

#include <algorithm>

namespace pf {

PlayerLayer::PlayerLayer(std::shared_ptr<Player> player) {
    setBackgroundColor(Color::black());
    setUserInteractionEnabled(false);
    setPlayer(std::move(player));
}

PlayerLayer::~PlayerLayer() {
    if (player_) player_->removePictureObserver(pictureObserver_);
}

void PlayerLayer::setPlayer(std::shared_ptr<Player> player) {
    if (player_) player_->removePictureObserver(pictureObserver_);
    player_ = std::move(player);
    // Reset first, so a null player leaves no stale observer id for the destructor to remove.
    pictureObserver_ = 0;
    if (player_) {
        pictureObserver_ = player_->addPictureObserver(deliveryTo(this, [](PlayerLayer& layer) { layer.setNeedsDisplay(); }));
    }
    setNeedsDisplay();
}

// Uses the item's presentation size, falling back to the current frame's pixel size while that is
// still unknown. Bounds 320×240 with a 640×360 clip: sx = 0.5 and sy ≈ 0.667. ResizeAspect takes
// 0.5, giving 320×180 at y 30; ResizeAspectFill takes 0.667, giving about 427×240 at x ≈ −53.
Rect PlayerLayer::videoRect() const {
    const Rect b = bounds();
    PlayerItem* item = player_ ? player_->currentItem() : nullptr;
    Size size = item ? item->presentationSize() : Size{};
    if (item && (size.width <= 0 || size.height <= 0)) {
        const QImage frame = item->currentFrame();
        size = {static_cast<double>(frame.width()), static_cast<double>(frame.height())};
    }
    if (size.width <= 0 || size.height <= 0 || b.width <= 0 || b.height <= 0) return {};
    if (gravity_ == VideoGravity::Resize) return {0, 0, b.width, b.height};
    const double sx = b.width / size.width, sy = b.height / size.height;
    const double s = gravity_ == VideoGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
    const double w = size.width * s, h = size.height * s;
    return {(b.width - w) / 2, (b.height - h) / 2, w, h};
}

void PlayerLayer::draw(QPainter& painter, const Rect&) const {
    PlayerItem* item = player_ ? player_->currentItem() : nullptr;
    // With no item, frame or picture area nothing is drawn, and the black background shows.
    if (!item) return;
    const QImage frame = item->currentFrame();
    if (frame.isNull()) return;
    const Rect r = videoRect();
    if (r.width <= 0 || r.height <= 0) return;
    painter.save();
    // Only ResizeAspectFill can spill past the bounds, so only it needs the clip.
    if (gravity_ == VideoGravity::ResizeAspectFill) painter.setClipRect(QRectF(0, 0, bounds().width, bounds().height));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(r.x, r.y, r.width, r.height), frame);
    painter.restore();
}

}  // namespace pf
