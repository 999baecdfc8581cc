#pragma once
// The section header of the flight details screen (layout "HeaderView"): a white strip with a
// green mark and the caption "航班信息".

#include "platform/ui/View.h"

#include <memory>

class HeaderView : public pf::View {
public:
    static constexpr const char* layoutName = "HeaderView";
    static void registerLayout();

    // The platform view's initialiser; nothing added.
    explicit HeaderView(const pf::Rect& frame = pf::Rect{0, 0, 320, 50}) : pf::View(frame) {}

    // The first view of the layout "HeaderView" (registered first when it is not yet).
    static std::shared_ptr<HeaderView> loadTheView();
};
