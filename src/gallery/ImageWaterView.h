#pragma once
// The gallery wall: a vertical scroll view with two columns, each half the wall's width, side by
// side. Tiles are added in order, each to the shorter column (the first column only when it is
// strictly shorter, so on equal heights the second takes it), and their heights come from the
// pictures' proportions. Pictures without a usable image are left off the wall. A tap on a tile
// reaches `imageDelegate`.

#include "platform/ui/ScrollView.h"
#include "platform/foundation/Weak.h"
#include "src/gallery/ImageInfo.h"
#include "src/gallery/SelfImageVIew.h"

#include <memory>
#include <vector>

using ImageInfoList = std::vector<std::shared_ptr<ImageInfo>>;

class ImageClickDelegate : public virtual pf::Trackable {
public:
    virtual void imageClicked(const std::shared_ptr<ImageInfo>& info) = 0;
};

class ImageWaterView : public pf::ScrollView, public ImageDelegate {
public:
    // The extra room below the tiles of a freshly built wall.
    static constexpr double kBottomMargin = 70;

    // initWithDataArray:withFrame: keeps the list and lays it out.
    ImageWaterView(ImageInfoList arrayImage, const pf::Rect& frame);

    // Makes the two columns, resets the counters and lays out every picture of arrayImage; the
    // content height is the taller column + 70.
    void initParameter();
    // Adds one tile for the picture to the column named by `lower`; `number` counts from 1.
    void addViews(const std::shared_ptr<ImageInfo>& info, int number);
    // Updates highValue and lower after a tile was added.
    void setHigherAndLower();
    // Appends tiles for the pictures below the existing ones; the content height is then the
    // taller column.
    void loadNextPage(const ImageInfoList& pictures);
    // Drops both columns and lays out the list afresh.
    void refreshView(const ImageInfoList& pictures);

    void clickImage(SelfImageVIew& tile) override;

    ImageClickDelegate* imageDelegate() const { return imageDelegate_.get(); }
    void setImageDelegate(ImageClickDelegate* delegate) { imageDelegate_ = pf::Weak<ImageClickDelegate>(delegate); }

    const ImageInfoList& arrayImage() const { return arrayImage_; }
    pf::View* firstView() const { return firstView_.get(); }
    pf::View* secondView() const { return secondView_.get(); }
    int lower() const { return lower_; }
    double highValue() const { return highValue_; }
    int countImage() const { return countImage_; }
    double columnWidth() const { return columnWidth_; }
    // The tiles of both columns, in the order they were added.
    const std::vector<std::shared_ptr<SelfImageVIew>>& tiles() const { return tiles_; }

private:
    void addPicture(const std::shared_ptr<ImageInfo>& info);

    ImageInfoList arrayImage_;
    std::shared_ptr<pf::View> firstView_;
    std::shared_ptr<pf::View> secondView_;
    std::vector<std::shared_ptr<SelfImageVIew>> tiles_;
    pf::Weak<ImageClickDelegate> imageDelegate_;
    double columnWidth_ = 0;
    int lower_ = 1;
    double highValue_ = 1.0;
    int countImage_ = 0;
};
