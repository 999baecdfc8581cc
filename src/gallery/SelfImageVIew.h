#pragma once
// One tile of the gallery wall: the picture (2 points in from the tile's edges, its height from the
// picture's proportions) with its name in white over the picture's lower edge. A picture that
// cannot be shown (no file, refused by the decoder, or a decode that fails later) shows a square
// with the "missing" picture and its name in dark grey. The picture is decoded on the background
// queue and reaches the tile on the main run loop while the tile lives. The tile tells its
// delegate as soon as a touch begins on it.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"
#include "src/gallery/ImageInfo.h"

#include <memory>

class SelfImageVIew;

class ImageDelegate : public virtual pf::Trackable {
public:
    virtual void clickImage(SelfImageVIew& tile) = 0;
};

class SelfImageVIew : public pf::View {
public:
    // A tile `columnWidth` wide at `y` in its column; `a` is the tile's running number (unused).
    SelfImageVIew(std::shared_ptr<ImageInfo> info, double y, int a, double columnWidth);

    const std::shared_ptr<ImageInfo>& data() const { return data_; }
    ImageDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ImageDelegate* delegate) { delegate_ = pf::Weak<ImageDelegate>(delegate); }

    pf::ImageView* imageView() const { return imageView_.get(); }
    pf::Label* caption() const { return caption_.get(); }

    // The caption's colour over the "missing" picture.
    static pf::Color missingCaptionColor() { return pf::Color::rgb(90, 90, 90); }

    void touchesBegan(const pf::Touch& touch) override;

private:
    void showMissing();

    std::shared_ptr<ImageInfo> data_;
    pf::Weak<ImageDelegate> delegate_;
    std::shared_ptr<pf::ImageView> imageView_;
    std::shared_ptr<pf::Label> caption_;
};
