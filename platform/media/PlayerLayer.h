#pragma once
// PlayerLayer: a view that shows what a Player plays: the item's current frame, fitted into the
// bounds by the video gravity, over black. The frames come from the player's engine (a QVideoSink
// with Qt Multimedia), so the renderer, the shell and screenshots show the picture.

#include "platform/media/VideoPlayer.h"
#include "platform/ui/View.h"

#include <memory>

namespace pf {

enum class VideoGravity { ResizeAspect, ResizeAspectFill, Resize };

class PlayerLayer : public View {
public:
    explicit PlayerLayer(std::shared_ptr<Player> player = nullptr);
    ~PlayerLayer() override;
    static std::shared_ptr<PlayerLayer> withPlayer(std::shared_ptr<Player> player) {
        return std::make_shared<PlayerLayer>(std::move(player));
    }

    Player* player() const { return player_.get(); }
    // Shows the player's picture, drawn again whenever it changes.
    void setPlayer(std::shared_ptr<Player> player);
    VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(VideoGravity gravity) {
        gravity_ = gravity;
        setNeedsDisplay();
    }
    // Where the picture lies in the bounds (empty without a picture size).
    Rect videoRect() const;

    void draw(QPainter& painter, const Rect& rect) const override;

private:
    std::shared_ptr<Player> player_;
    Player::TimeObserverId pictureObserver_ = 0;
    VideoGravity gravity_ = VideoGravity::ResizeAspect;
};

}  // namespace pf
