#pragma once
// ImageView: shows an image placed by the view's content mode. It takes no touches unless told to.

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>

namespace pf {

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    // A view of the image's size at (0, 0).
    explicit ImageView(std::shared_ptr<Image> image);

    std::shared_ptr<Image> image() const { return image_; }
    virtual void setImage(std::shared_ptr<Image> image);
    std::shared_ptr<Image> highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    // The image on show now.
    std::shared_ptr<Image> currentImage() const;

    Size sizeThatFits(Size size) const override;
    void draw(QPainter& painter, const Rect& rect) const override;

    // Where content of `size` lies in `bounds` under `mode`.
    static Rect placeContent(ContentMode mode, Size size, const Rect& bounds);

private:
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
};

}  // namespace pf
