/*
 * Fills the screen registry with the builders of four member screens, so that other screens can
 * open them by target; each builder makes a new screen on every call.
 */
#include "src/member/MemberScreens.h"

#include "src/screens/ScreenRegistry.h"
#include "src/member/DownloadViewController.h"
#include "src/member/MemberCenterViewController.h"
#include "src/member/ModifyPwdViewController.h"
#include "src/member/MyMessageCell.h"
#include "src/member/MyMessageViewController.h"
#include "src/member/SettingController.h"

void registerMemberScreens() {
    // The message cell's layout is registered before any messages screen is built.
    MyMessageCell::registerLayout();
    screens::registerScreen(screens::Target::Downloads, [] { return std::make_shared<DownloadViewController>(); });
    screens::registerScreen(screens::Target::Password, [] { return std::make_shared<ModifyPwdViewController>(); });
    screens::registerScreen(screens::Target::Messages, [] { return std::make_shared<MyMessageViewController>(); });
    screens::registerScreen(screens::Target::Setting, [] { return std::make_shared<SettingController>(); });
}
