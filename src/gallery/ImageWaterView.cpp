/*
 * Lays tiles into two columns inside the scroll view. initParameter rebuilds both columns and lays
 * out arrayImage_ through addPicture. addPicture numbers the tile, puts it in the column named by
 * lower_, then recomputes highValue_ and lower_. loadNextPage sends each appended picture down the
 * same path, and refreshView swaps the list and rebuilds.
 */
#include "src/gallery/ImageWaterView.h"

ImageWaterView::ImageWaterView(ImageInfoList arrayImage, const pf::Rect& frame)
    : pf::ScrollView(frame), arrayImage_(std::move(arrayImage)) {
    initParameter();
}

void ImageWaterView::initParameter() {
    // Half the wall each, whatever the wall's width.
    columnWidth_ = frame().width / 2;
    const double c = columnWidth_;
    firstView_ = std::make_shared<pf::View>(pf::Rect{0, 0, c, 0});
    secondView_ = std::make_shared<pf::View>(pf::Rect{c, 0, c, 0});
    tiles_.clear();
    // The reset makes numbering start at 1 and sends the first tile to the first column.
    lower_ = 1;
    highValue_ = 1.0;
    countImage_ = 0;
    for (const auto& info : arrayImage_) addPicture(info);
    setContentSize({c, highValue_ + kBottomMargin});
    addSubview(firstView_);
    addSubview(secondView_);
}

void ImageWaterView::addPicture(const std::shared_ptr<ImageInfo>& info) {
    // A null entry adds no tile and uses no number.
    if (!info) return;
    ++countImage_;
    addViews(info, countImage_);
    setHigherAndLower();
}

void ImageWaterView::addViews(const std::shared_ptr<ImageInfo>& info, int number) {
    pf::View* column = lower_ == 1 ? firstView_.get() : secondView_.get();
    const pf::Rect f = column->frame();
    // The tile is given the column's current height as its top, so tiles stack, and its own frame
    // height then makes the column taller.
    auto tile = std::make_shared<SelfImageVIew>(info, f.height, number, columnWidth_);
    column->setFrame({f.x, f.y, columnWidth_, f.height + tile->frame().height});
    column->addSubview(tile);
    tile->setDelegate(this);
    tiles_.push_back(tile);
}

void ImageWaterView::setHigherAndLower() {
    const double h1 = firstView_->frame().height;
    const double h2 = secondView_->frame().height;
    if (h1 > highValue_) {
        highValue_ = h1;
    } else if (h2 > highValue_) {
        highValue_ = h2;
    }
    // For example, after a first tile 200 high in column 1, h1 is 200 and h2 is 0, so the next
    // tile goes to column 2.
    lower_ = h1 < h2 ? 1 : 2;
}

void ImageWaterView::loadNextPage(const ImageInfoList& pictures) {
    for (const auto& info : pictures) {
        arrayImage_.push_back(info);
        addPicture(info);
    }
    setContentSize({columnWidth_, highValue_});
}

void ImageWaterView::refreshView(const ImageInfoList& pictures) {
    if (firstView_) firstView_->removeFromSuperview();
    if (secondView_) secondView_->removeFromSuperview();
    arrayImage_ = pictures;
    initParameter();
}

void ImageWaterView::clickImage(SelfImageVIew& tile) {
    // The delegate is held weakly, so a tap after the delegate is gone is ignored.
    if (ImageClickDelegate* d = imageDelegate_.get()) d->imageClicked(tile.data());
}
