// The tool menu as the root of tab "工具": its rows, the screens they open, the hotline call, and
// the small pages that belong to it (the directory, the coach stations, the official pages).
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/PhotoAlbum.h"
#include "src/widgets/XJTabBarController.h"
#include "src/tools/BusStationViewController.h"
#include "src/tools/EnterpriseCell.h"
#include "src/tools/EnterpriseViewController.h"
#include "src/tools/FlightViewController.h"
#include "src/tools/LongDistanceCell.h"
#include "src/tools/LongDistanceInfoViewController.h"
#include "src/tools/LongDistanceViewController.h"
#include "src/tools/SinaWeiboController.h"
#include "src/tools/ToolCell.h"
#include "src/tools/ToolViewController.h"
#include "src/tools/TrainViewController.h"
#include "src/tools/WeatherViewController.h"
#include "src/tools/WechatViewController.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "tests/src/tools/ToolsFixture.h"

#include <typeinfo>

using namespace toolstest;

namespace {

class ToolMenuTest : public ToolsFixture {
protected:
    // The tab shell of the app with tab "工具" chosen.
    void showToolTab() {
        // Index 3 of the custom tab bar is the tools tab; its controller must be a navigation
        // controller whose top is the menu.
        ASSERT_NE(showApp(), nullptr);
        tabs->xjTabBar()->setSelectedIndex(3);
        window->layoutIfNeeded();
        // An ASSERT inside this helper ends only the helper, so a caller goes on with toolNav or
        // menu still null after a failed cast.
        toolNav = dynamic_cast<pf::NavigationController*>(tabs->selectedViewController());
        ASSERT_NE(toolNav, nullptr);
        menu = dynamic_cast<ToolViewController*>(toolNav->topViewController());
        ASSERT_NE(menu, nullptr);
        advance(1);
    }
    // Gives one entry per row: the row's tool name, or "?" when the row has no ToolCell, so the
    // list length always matches the row count.
    QStringList rowTitles() {
        QStringList out;
        pf::TableView* table = menu->tableView();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto* cell = dynamic_cast<ToolCell*>(table->cellForRowAtIndexPath({0, row}));
            out << (cell ? cell->toolName()->text() : QStringLiteral("?"));
        }
        return out;
    }

    // Both are set by showToolTab and stay null until it has run.
    pf::NavigationController* toolNav = nullptr;
    ToolViewController* menu = nullptr;
};

// A plain function with no captures, so each instance can be stored as a Check function pointer in
// the case table.
template <class T>
bool is(pf::ViewController* c) {
    return dynamic_cast<T*>(c) != nullptr;
}

}  // namespace

TEST_F(ToolMenuTest, TheToolTabShowsTheNineToolsAndHidesTheTabBar) {
    showToolTab();
    const QStringList expected = {"天气预报", "航班查询", "公交查询", "长途客运", "火车查询",
                                  "企业黄页", "12301旅游热线", "官方微信", "官方微博"};
    pf::TableView* table = menu->tableView();
    // 600 points of height hold nine 50-point rows (450), so every row has a cell to read.
    table->setFrame({0, 64, 320, 600});  // all nine rows in view
    window->layoutIfNeeded();
    EXPECT_EQ(rowTitles(), expected);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 8}).height, 50);
    EXPECT_EQ(table->separatorStyle(), pf::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(table->backgroundColor(), pf::Color::rgb(236, 236, 236));
    // Every row has its icon, and the weather row's insets still leave it room.
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        auto* cell = dynamic_cast<ToolCell*>(table->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr);
        cell->toolIcon()->layoutIfNeeded();
        EXPECT_TRUE(cell->toolIcon()->currentImage());
        EXPECT_GT(cell->toolIcon()->imageView()->frame().height, 20);
    }
    EXPECT_TRUE(tabs->isXJTabBarHidden());
    // "back" takes the user home.
    auto* back = itemButton(*menu->navigationItem()->leftBarButtonItem());
    ASSERT_NE(back, nullptr);
    back->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

// Row 6 is left out: the hotline opens an alert instead of a screen and is tested on its own.
TEST_F(ToolMenuTest, EachRowOpensItsTool) {
    using Check = bool (*)(pf::ViewController*);
    const struct {
        int row;
        Check opened;
    } cases[] = {
        {0, &is<WeatherViewController>},    {1, &is<FlightViewController>},       {2, &is<BusStationViewController>},
        {3, &is<LongDistanceViewController>}, {4, &is<TrainViewController>},      {5, &is<EnterpriseViewController>},
        {7, &is<WechatViewController>},     {8, &is<SinaWeiboController>},
    };
    showToolTab();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        menu->tableView()->tapRowAtIndexPath({0, c.row});
        advance(1);
        // Two controllers means the menu plus the tool. The pop is not animated, so the stack is
        // back to the menu before the next row; the ASSERT ends the loop if it is not.
        EXPECT_EQ(toolNav->viewControllers().size(), 2u);
        EXPECT_TRUE(c.opened(toolNav->topViewController()));
        toolNav->popViewController(false);
        advance(1);
        ASSERT_EQ(toolNav->topViewController(), menu);
    }
}

TEST_F(ToolMenuTest, HotlineAsksBeforeDialling) {
    showToolTab();
    // Answer 0 is cancel and 1 is confirm; only confirm opens the tel: address.
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        // Cleared each round, so only this round's dial is counted.
        pf::urls::clearOpened();
        menu->tableView()->tapRowAtIndexPath({0, 6});
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alertText(), "温馨提示|是否拨打 12301?");
        EXPECT_EQ(alert()->buttonTitleAtIndex(0), "取消");
        EXPECT_EQ(alert()->buttonTitleAtIndex(1), "确定");
        alert()->tapButton(answer);
        EXPECT_EQ(pf::urls::opened(), answer == 1 ? QStringList{"tel:12301"} : QStringList{});
        // Neither answer pushes a screen, so the stack keeps only the menu.
        EXPECT_EQ(toolNav->viewControllers().size(), 1u);
    }
}

namespace {

class DirectoryTest : public ToolsFixture {
protected:
    // A 2000-point-tall frame gives every row a cell. Each row is cast to both cell types and
    // whichever matches adds "title|address|telephone".
    QStringList shownRows(pf::TableView* table) {
        QStringList out;
        table->setFrame({0, 108, 320, 2000});
        window->layoutIfNeeded();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto* cell = dynamic_cast<EnterpriseCell*>(table->cellForRowAtIndexPath({0, row}));
            auto* coach = dynamic_cast<LongDistanceCell*>(table->cellForRowAtIndexPath({0, row}));
            if (cell) out << cell->title()->text() + "|" + cell->addr()->text() + "|" + cell->tel()->text();
            if (coach) out << coach->title()->text() + "|" + coach->addr()->text() + "|" + coach->tel()->text();
        }
        return out;
    }
    // Builds the list from the request's channelIds: titles are "A" or "B" plus the channel, so
    // channel 356 gives A356 and B356. The first row's telephone has spaces around it and the
    // second's is empty, so trimming and the no-phone text both show.
    static devserver::Answer directory(const devserver::Request& r) {
        const std::string channel = r.formValue("channelIds");
        return devserver::Answer::json(R"({"list":[
            {"title":"A)" + channel + R"(","attr":{"linkaddress":"湖滨路1号","telephone":" 0571-1111 "}},
            {"title":"B)" + channel + R"(","attr":{"linkaddress":"湖滨路2号","telephone":""}}]})");
    }
};

}  // namespace

TEST_F(DirectoryTest, EachCategoryAsksForItsChannelAndShowsTelephonesOnlyWhereTheyBelong) {
    server.answerWith("POST", kContentList, &DirectoryTest::directory);
    auto screen = show<EnterpriseViewController>();
    ASSERT_TRUE(answered(kContentList));
    EXPECT_EQ(screen->selectedBtn(), screen->travelAgency());
    // The default category (travelAgency, channel 356) is loaded on open. The first telephone is
    // shown with its spaces kept, and the empty one is replaced by the no-phone text.
    EXPECT_EQ(shownRows(screen->tableView()), (QStringList{"A356|湖滨路1号| 0571-1111 ", "B356|湖滨路2号|暂无电话信息"}));
    EXPECT_FALSE(screen->mask()->isAnimating());
    // A top inset of 0 means the table starts below the category bar instead of being inset under
    // it.
    EXPECT_EQ(screen->tableView()->contentInset().top, 0);  // the list starts below the categories

    struct Case {
        int button;
        const char* channel;
        bool phones;
    };
    // Requests to kContentList so far; the load on open is the first, and each category tap must
    // add one.
    size_t count = 1;
    // Channels 357 and 358 show telephones and 359 does not, even where the answer has one.
    for (Case c : {Case{1, "357", true}, Case{2, "358", true}, Case{3, "359", false}}) {
        SCOPED_TRACE(c.channel);
        pf::Button* button = screen->categoryButtons()[c.button].get();
        button->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
        EXPECT_TRUE(button->isSelected());
        EXPECT_FALSE(screen->categoryButtons()[0]->isSelected());
        ASSERT_TRUE(answered(kContentList, ++count));
        EXPECT_EQ(forms(kContentList).back(), (Fields{{"channelIds", c.channel}}));
        // With button 1 this expects "A357|湖滨路1号| 0571-1111 "; with button 3 it expects the
        // no-phone text in place of the number.
        const QString a = QString("A%1|湖滨路1号|%2").arg(c.channel, c.phones ? " 0571-1111 " : "暂无电话信息");
        EXPECT_EQ(shownRows(screen->tableView()), (QStringList{a, QString("B%1|湖滨路2号|暂无电话信息").arg(c.channel)}));
    }
}

TEST_F(DirectoryTest, ARowOrItsButtonDialsTheTrimmedTelephoneOrSaysThereIsNone) {
    server.answerWith("POST", kContentList, &DirectoryTest::directory);
    auto screen = show<EnterpriseViewController>();
    ASSERT_TRUE(answered(kContentList));
    screen->tableView()->tapRowAtIndexPath({0, 0});
    // The spaces are trimmed before dialling: " 0571-1111 " becomes "tel:0571-1111".
    EXPECT_EQ(pf::urls::opened(), QStringList{"tel:0571-1111"});
    EXPECT_EQ(alert(), nullptr);

    auto* second = dynamic_cast<EnterpriseCell*>(screen->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(second, nullptr);
    second->telButton()->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    EXPECT_EQ(alertText(), "温馨提示|暂无电话号码！");
    // Still one opened address: an empty telephone raises the alert and dials nothing.
    EXPECT_EQ(pf::urls::opened().size(), 1);

    // A category whose telephones are not shown has none to dial either.
    pf::AlertView::dismissAll();
    // Button 3 is channel 359; the count of 2 is the load on open plus this tap.
    screen->categoryButtons()[3]->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    ASSERT_TRUE(answered(kContentList, 2));
    screen->tableView()->tapRowAtIndexPath({0, 0});
    EXPECT_EQ(alertText(), "温馨提示|暂无电话号码！");
    EXPECT_EQ(pf::urls::opened().size(), 1);
}

TEST_F(DirectoryTest, AnAnswerForAnEarlierCategoryIsDroppedAndTheRowsStayUntilTheirAnswer) {
    // The travel agencies' answer is held back until the hotels' answer is in.
    holdAnswers("POST", kContentList, [](const devserver::Request& r) { return r.formValue("channelIds") == "356"; },
                &DirectoryTest::directory);
    // The first request (channel 356) is held, so the mask keeps animating.
    auto screen = show<EnterpriseViewController>();
    ASSERT_TRUE(heldWaiting());
    EXPECT_TRUE(screen->mask()->isAnimating());
    // The hotels' request (357) is answered at once, and its two rows stop the mask.
    screen->categoryButtons()[1]->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return screen->tableView()->numberOfRowsInSection(0) == 2; }));
    EXPECT_FALSE(screen->mask()->isAnimating());
    // The held 356 answer is now let through; the first row still reading A357 shows that the late
    // answer was dropped.
    release();
    ASSERT_TRUE(answered(kContentList, 2));
    drain();
    EXPECT_EQ(shownRows(screen->tableView()).front(), "A357|湖滨路1号| 0571-1111 ");

    // Until a new category's answer arrives, the old rows stay: the next category's answer (a
    // server error) is held back while the rows are counted.
    holdAnswers("POST", kContentList, [](const devserver::Request& r) { return r.formValue("channelIds") == "358"; },
                [](const devserver::Request&) { return devserver::Answer::json("{}", 500); });
    // The 358 request is held while drain runs the pending work, so the mask spins and the 357
    // rows stay.
    screen->categoryButtons()[2]->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    ASSERT_TRUE(heldWaiting());
    drain();
    EXPECT_TRUE(screen->mask()->isAnimating());
    EXPECT_EQ(shownRows(screen->tableView()), (QStringList{"A357|湖滨路1号| 0571-1111 ", "B357|湖滨路2号|暂无电话信息"}));
}

TEST_F(DirectoryTest, CoachStationsAskForChannel363AndListTheStations) {
    auto screen = show<LongDistanceViewController>();
    ASSERT_TRUE(answered(kContentList));
    // No answer is set in this test, so the five rows come from the loopback server's own answer
    // for channel 363.
    EXPECT_EQ(forms(kContentList), (std::vector<Fields>{{{"channelIds", "363"}}}));
    EXPECT_EQ(screen->navigationItem()->title(), "长途客运");
    const QStringList rows = shownRows(screen->tableView());
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.front(), "岚渠汽车客运中心|东城区东城大道200号|0571-85001000");
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height, 120);
    // A tap does nothing.
    screen->tableView()->tapRowAtIndexPath({0, 0});
    // Nothing is dialled and nothing is pushed, so the coach list stays on top.
    EXPECT_TRUE(pf::urls::opened().isEmpty());
    EXPECT_EQ(top(), screen.get());
}

TEST_F(DirectoryTest, ListsAreShorterOnTheSmallScreen) {
    for (bool fourInch : {true, false}) {
        SCOPED_TRACE(fourInch);
        // Each round sets the size before any screen is built; the fixture's TearDown restores
        // four inches.
        pf::Screen::main().setFourInch(fourInch);
        auto coaches = show<LongDistanceViewController>();
        EXPECT_EQ(coaches->tableView()->frame().maxY(), fourInch ? 568 : 480);
        auto directory = show<EnterpriseViewController>();
        EXPECT_EQ(directory->tableView()->frame().maxY(), fourInch ? 568 : 480);
        auto info = std::make_shared<LongDistanceInfoViewController>();
        info->setTitleStr("岚渠汽车北站");
        show(info);
        EXPECT_EQ(info->tableView()->frame().maxY(), fourInch ? 568 : 480);
        EXPECT_EQ(info->navigationItem()->title(), "岚渠汽车北站");
        // The info screen's 20 rows and header do not come from a list request.
        EXPECT_EQ(info->tableView()->numberOfRowsInSection(0), 20);
        EXPECT_NE(info->tableView()->headerViewForSection(0), nullptr);
        // Each round adds one list request from the coaches and one from the directory, so the
        // totals are 2 after the first round and 4 after the second.
        ASSERT_TRUE(answered(kContentList, fourInch ? 2 : 4));
    }
}

TEST_F(DirectoryTest, OfficialMicroblogLoadsItsPageUnderTheOverlay) {
    auto screen = show<SinaWeiboController>();
    EXPECT_EQ(screen->navigationItem()->title(), "官方微博");
    ASSERT_NE(screen->webView(), nullptr);
    // The address comes from the configured page under origin().
    EXPECT_EQ(screen->webView()->currentUrl().toString(), origin() + "/weibo/lanqu.html");
    ASSERT_NE(screen->hud(), nullptr);
    EXPECT_EQ(screen->hud()->labelText(), "正在加载...");
    EXPECT_TRUE(screen->hud()->isShowing());
    drain();
    // Once drain lets the page finish loading, the screen gives up its HUD; advance then lets the
    // overlay leave the view.
    EXPECT_EQ(screen->hud(), nullptr);
    advance(1);
    EXPECT_EQ(pf::ProgressHUD::HUDForView(screen->view()), nullptr) << "the overlay has left the screen";
}

TEST_F(DirectoryTest, OfficialAccountCodeIsSavedToTheAlbumBeforeSuccessIsReported) {
    auto screen = show<WechatViewController>();
    EXPECT_EQ(screen->navigationItem()->title(), "官方微信");
    ASSERT_NE(screen->weixinPic()->image(), nullptr);
    // The photo count before the save, to show that exactly one picture was added.
    const int before = static_cast<int>(pf::PhotoAlbum::photos().size());
    screen->saveImage();
    // The save finishes later, so the checks wait for the alert before reading the album.
    ASSERT_TRUE(waitFor([] { return alert() != nullptr; }));
    // By the time the alert says so, the album has the picture.
    EXPECT_EQ(alertText(), "存储照片成功|您已将照片存储于图片库中，打开照片程序即可查看。");
    EXPECT_EQ(alert()->buttonTitleAtIndex(0), "OK");
    EXPECT_EQ(pf::PhotoAlbum::photos().size(), before + 1);
}
