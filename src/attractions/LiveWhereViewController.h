#pragma once
// The hotel list "住哪儿" (content kind 6) with the hotel filter ("ZHTags": 区域, 类型, 周边) and
// the hotels' stars on the rows.

#include "src/attractions/BaseHotSpotViewController.h"

class LiveWhereViewController : public BaseHotSpotViewController {
public:
    explicit LiveWhereViewController(const QString& nibName = QStringLiteral("LiveWhereView"));

    void viewDidLoad() override;
    // Sets the title view "住哪儿" each time.
    void viewWillAppear(bool animated) override;
};
