#pragma once
// The application delegate: registers the sharing kit and the backend client, probes the network
// once, hands incoming URLs to the sharing kit and decides the allowed interface orientations.

#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/Application.h"
#include "src/widgets/AppOrientation.h"

class AppDelegate : public pf::ApplicationDelegate, public apporientation::Host {
public:
    bool applicationDidFinishLaunchingWithOptions(pf::Application& app, const pf::Dictionary& options) override;
    void NetworkTest();
    bool applicationHandleOpenURL(pf::Application& app, const QString& url) override;
    bool applicationOpenURL(pf::Application& app, const QString& url, const QString& sourceApplication,
                            const pf::Value& annotation) override;
    unsigned applicationSupportedInterfaceOrientationsForWindow(pf::Application& app, pf::Window* window) override;

    void applicationWillResignActive(pf::Application&) override {}
    void applicationDidEnterBackground(pf::Application&) override {}
    void applicationWillEnterForeground(pf::Application&) override {}
    void applicationDidBecomeActive(pf::Application&) override {}
    void applicationWillTerminate(pf::Application&) override {}

    // The start-up data sync (channels, tags and areas into the store), posted on the ".action"
    // interface with the overlay "正在加载..." on the window until it ends; nothing calls it.
    void initIcon();

    // The app's delegate, or null.
    static AppDelegate* shared();
};
