#pragma once
// The panorama list ("全景"): the items of the panorama channel that have a panorama page, as a
// grid of pictures with their titles; a tap opens the item's panorama screen. Only the scene
// "FullScreenRootViewController" of storyboard "Main" makes it.

#include "platform/foundation/Value.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"
#include "src/net/RequestToken.h"

#include <memory>

class FullScreenRootViewController : public pf::ViewController,
                                     public pf::CollectionViewDataSource,
                                     public pf::CollectionViewDelegate {
public:
    static constexpr const char* sceneName = "FullScreenRootViewController";
    static constexpr int panoramaChannel = 232;

    FullScreenRootViewController();

    const pf::Array& dataList() const { return dataList_; }
    pf::CollectionView* collectionImageView() const { return collectionImageView_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Requests the panorama channel.
    void reloadData();

    int collectionViewNumberOfItemsInSection(pf::CollectionView& view, int section) override;
    std::shared_ptr<pf::CollectionViewCell> collectionViewCellForItemAtIndexPath(pf::CollectionView& view,
                                                                                 const pf::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(pf::CollectionView& view, const pf::IndexPath& indexPath) override;

private:
    pf::Array dataList_;
    // The list request; the spinner ends with it.
    RequestToken loading_;
    pf::Weak<pf::CollectionView> collectionImageView_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
};
