#pragma once
// A test with a visible key window of the 4-inch screen. Header-only: include it only from test
// programs that link platform_ui.

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/Fixture.h"

#include <memory>

namespace lqtest {

class WindowFixture : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        pf::Screen::main().setFourInch(true);
        window = std::make_shared<pf::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        Fixture::TearDown();
    }
    // Adds a view to the window and lays the window out.
    template <class V>
    std::shared_ptr<V> place(std::shared_ptr<V> view) {
        window->addSubview(view);
        window->layoutIfNeeded();
        return view;
    }

    std::shared_ptr<pf::Window> window;
};

}  // namespace lqtest
