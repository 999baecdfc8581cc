#pragma once
// The title view of a screen's navigation bar: a clear 136 × 44 view with the title centred in
// the system font of 20 points.

#include "platform/ui/Label.h"

#include <QString>

#include <memory>

class CustomNavigationTitleView : public pf::View {
public:
    explicit CustomNavigationTitleView(const QString& title);

    pf::Label* label() const { return label_.get(); }

private:
    std::shared_ptr<pf::Label> label_;
};
