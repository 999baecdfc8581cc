#pragma once
// Shared set-up of the view tests: a visible key window of the 4-inch screen.

#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/Fixture.h"

#include <QString>

#include <memory>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace uitest {

class UiFixture : public lqtest::Fixture {
protected:
    void SetUp() override {
        lqtest::Fixture::SetUp();
        pf::Screen::main().setFourInch(true);
        pf::Device::current().reset();
        window = std::make_shared<pf::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        lqtest::Fixture::TearDown();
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

}  // namespace uitest
