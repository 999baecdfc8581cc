#pragma once
// The member screens in a test window against the loopback devserver with its member, sign-in and
// record stand-ins: the content server's "WebAPI", the sign-in service and the backend address
// point at it, the sharing kit and the backend client are registered as at launch, and web pages
// load through the test page engine. Helpers tap, type, let the answers in and read what a user
// sees (toasts, alerts, bar items).

#include "devserver/MemberServices.h"
#include "platform/baas/Backend.h"
#include "platform/share/AuthorizationFlow.h"
#include "platform/share/ShareKit.h"
#include "platform/ui/Screen.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/content/LoginState.h"
#include "src/member/MemberCenterViewController.h"
#include "src/widgets/ScreenAdditions.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "tests/support/ScreenStackFixture.h"
#include "tests/support/PageEngine.h"
#include "tests/support/Printers.h"

#include <QStringList>

#include <ostream>


namespace membertest {

constexpr const char* kLogin = "/api/member/loginByUsername.jspx";
constexpr const char* kRegister = "/api/member/register.jspx";
constexpr const char* kSocialLogin = "/api/member/login.jspx";
constexpr const char* kFavList = "/api/member/favList.jspx";
constexpr const char* kFavDone = "/api/member/favDone.jspx";

class MemberFixture : public lqtest::ScreenStackFixture {
protected:
    void SetUp() override {
        ScreenStackFixture::SetUp();
        ASSERT_TRUE(devserver::installMemberServices(server, "", &services));
        installScreenAdditions();
        pf::Screen::main().setFourInch(true);
        pf::WebView::setEngineFactory(lqtest::PageEngine::factory());
        pf::ShareKit::reset();
        pf::ShareKit::connectSinaWeibo("3000", "weibo-secret", origin() + "/weibo/callback");
        pf::ShareKit::connectQZone("100200", "qzone-secret");
        pf::ShareKit::connectQQ("100200");
        pf::ShareKit::setServiceAddress(origin() + "/share/");
        pf::Backend::reset();
        pf::Backend::setApplicationId("app-id", "client-key");
        pf::Backend::setServerAddress(origin() + "/baas/");
    }
    void TearDown() override {
        closeWindow();
        pf::ShareKit::reset();
        pf::Backend::reset();
        pf::WebView::setEngineFactory({});
        ScreenStackFixture::TearDown();
    }

    // The bundle configuration of the member screens against this server, with a member "lin"
    // (password "0123") on it; answers the member's id.
    long long configureWithMember() {
        configure({{"WebAPI", api()},
                   {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Net.sqlite"},
                   {"Push Server", origin() + "/push"}});
        return services.members->addAccount("lin", "0123");
    }

    void tapCentre(pf::View* view) {
        ASSERT_NE(view, nullptr);
        window->layoutIfNeeded();
        window->tap(view->convertPoint({view->bounds().width / 2, view->bounds().height / 2}, nullptr));
    }
    void tapItem(const std::shared_ptr<pf::BarButtonItem>& item) {
        ASSERT_NE(item, nullptr);
        tapCentre(item->customView().get());
    }
    void typeInto(pf::View* field, const QString& text) {
        tapCentre(field);
        window->typeText(text);
    }
    // Waits until the server has seen `count` requests and every answer is in, then lets the
    // screens' transitions (under a second) run; a toast is still on show afterwards.
    bool answered(size_t count = 1) {
        const bool done = settle(count);
        advance(0.5);
        window->layoutIfNeeded();
        return done;
    }

    // The screen presented over the window's root, or null.
    pf::ViewController* presented() const { return window->rootViewController()->presentedViewController(); }
    template <class Screen>
    Screen* presentedTop() const {
        auto* stack = dynamic_cast<pf::NavigationController*>(presented());
        return stack ? dynamic_cast<Screen*>(stack->topViewController()) : nullptr;
    }

    // The texts of the toasts on show in the window.
    QStringList toasts() const {
        QStringList out;
        collectToasts(window.get(), out);
        return out;
    }
    // The newest alert on show: "title|message|button".
    static QString topAlert() {
        pf::AlertView* alert = pf::AlertView::topAlert();
        if (!alert || !alert->isVisible()) return {};
        return alert->title() + "|" + alert->message() + "|" + alert->buttonTitleAtIndex(0);
    }
    static QString rightItemTitle(pf::ViewController& screen) {
        auto item = screen.navigationItem()->rightBarButtonItem();
        pf::Button* button = item ? itemButton(*item) : nullptr;
        return button ? button->title() : QString();
    }
    devserver::MemberServices services;

private:
    static void collectToasts(pf::View* view, QStringList& out) {
        if (!view || view->isHidden()) return;
        if (auto* hud = dynamic_cast<pf::ProgressHUD*>(view)) {
            if (hud->isShowing() && hud->mode() == pf::ProgressHUDMode::CustomView) out << hud->labelText();
            return;
        }
        for (const auto& sub : view->subviews()) collectToasts(sub.get(), out);
    }
};

}  // namespace membertest
