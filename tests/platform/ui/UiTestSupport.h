#pragma once
// Shared set-up of the view tests: a visible key window of the 4-inch screen.

#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/WindowFixture.h"

#include <QString>

#include <memory>

namespace uitest {

// The window fixture with the device back at its defaults.
class UiFixture : public lqtest::WindowFixture {
protected:
    void SetUp() override {
        pf::Device::current().reset();
        WindowFixture::SetUp();
    }
};

}  // namespace uitest
