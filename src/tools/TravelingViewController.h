#pragma once
// The national tourism hotline's page "12301" (no screen opens it): what its layout holds.

#include "platform/ui/controllers/ViewController.h"

class TravelingViewController : public pf::ViewController {
public:
    static constexpr const char* layoutName = "TravelingViewController";
    static void registerLayout();

    TravelingViewController();
    void viewDidLoad() override;
};
