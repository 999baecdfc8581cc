#pragma once
// A guide grid of one category (layout "RaudersCategoryViewController"): the first page of food
// and shopping guides of the opener's row (`index` 4: shopping, type 2; `index` 2: food, type 1);
// other rows have no type and ask for nothing. There is no paging.

#include "src/guides/RaidersGridViewController.h"

class RaudersCategoryViewController : public RaidersGridViewController {
public:
    static constexpr const char* layoutName = "RaudersCategoryViewController";
    static void registerLayout();

    explicit RaudersCategoryViewController(const QString& nibName = QString::fromLatin1(layoutName));

    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    // The busy indicator of the layout.
    pf::ActivityIndicatorView* loadActive() const { return mask(); }

    void viewWillAppear(bool animated) override;
    void viewDidLoad() override;

    // Asks for the first page of the row's type.
    void loadData();

private:
    int index_ = 0;
};
