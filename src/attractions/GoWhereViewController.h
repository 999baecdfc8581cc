#pragma once
// The attraction list "去哪玩" (content kind 2) with the attraction filter ("JDTags": 区域, 级别,
// 类型). A new filter starts the activity indicator; a tapped row is deselected.

#include "src/attractions/BaseHotSpotViewController.h"

class GoWhereViewController : public BaseHotSpotViewController {
public:
    explicit GoWhereViewController(const QString& nibName = QStringLiteral("GoWhereView"));

    void viewDidLoad() override;
    // Sets the title view "去哪玩" and the back item each time.
    void viewWillAppear(bool animated) override;
    void reloadData(const pf::Dictionary& param) override;

protected:
    bool deselectsTappedRow() const override { return true; }
};
