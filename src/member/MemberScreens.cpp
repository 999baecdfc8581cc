#include "src/member/MemberScreens.h"

#include "src/home/HomeRootViewController.h"
#include "src/member/DownloadViewController.h"
#include "src/member/MemberCenterViewController.h"
#include "src/member/ModifyPwdViewController.h"
#include "src/member/MyMessageCell.h"
#include "src/member/MyMessageViewController.h"
#include "src/member/SettingController.h"

void registerMemberScreens() {
    MyMessageCell::registerLayout();
    MemberCenterViewController::registerScreen(MemberCenterViewController::Downloads,
                                               [] { return std::make_shared<DownloadViewController>(); });
    MemberCenterViewController::registerScreen(MemberCenterViewController::Password,
                                               [] { return std::make_shared<ModifyPwdViewController>(); });
    MemberCenterViewController::registerScreen(MemberCenterViewController::Messages,
                                               [] { return std::make_shared<MyMessageViewController>(); });
    HomeRootViewController::registerScreen(HomeRootViewController::Target::Setting,
                                           [] { return std::make_shared<SettingController>(); });
}
