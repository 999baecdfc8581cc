// The attraction detail against the loopback server with a stand-in page engine: the stacking of
// its sections once the pages report their heights, the texts of missing facts, the favourite
// button, where links, the booking page and the call may go, a page that fails, and what its
// buttons and rows open.
#include "DetailFixture.h"

#include "platform/photos/PhotoBrowser.h"
#include "src/attractions/DetailPages.h"
#include "src/attractions/GoWhereDetailViewController.h"
#include "src/screens/ContentModelRouting.h"
#include "src/routes/MapPointController.h"

#include <optional>

namespace {

using namespace detailtest;

// The JSON of an item's sub-attractions.
std::string childList(int n) {
    // Builds the JSON of n sub-attractions with ids from 3001 upwards, each with an address and
    // coordinates, comma-separated inside "list". An n of 0 gives {"list":[]}.
    std::string list;
    for (int i = 0; i < n; ++i) {
        if (i) list += ",";
        list += R"({"id":")" + std::to_string(3001 + i) + R"(","title":"子景点)" + std::to_string(i + 1) +
                R"(","attr":{"addr":"湖边)" + std::to_string(i + 1) + R"(号","lat":"30.26","lng":"120.16"}})";
    }
    return R"({"list":[)" + list + "]}";
}

// An attraction whose pages are `intro` and `tips` points high (no tips page when `tips` is 0).
std::string attraction(int intro, int tips) {
    // The data-h attribute of each page's paragraph sets the height that page reports. A tips
    // value of 0 leaves out the selfTour key entirely, which is what drops the tips section.
    const std::string selfTour = tips ? R"(,"selfTour":"<p data-h=\")" + std::to_string(tips) + R"(\">游览建议</p>")" : "";
    return R"("title":"测试景区","txt":"<p data-h=\")" + std::to_string(intro) + R"(\">介绍</p>","txt1":"湖区免费",)"
           R"("attr":{"addr":"湖滨路1号","phone":"0571-87020001","lat":"30.26","lng":"120.16","ticket":"免费",)"
           R"("openTimeStart":"08:00","openTimeEnd":"17:00","webStore":"http://travel.example/book")" +
           selfTour + R"(},"tags":[{"tagName":"山水风光"},{"tagName":"5A景区"}])";
}

// Each open() pushes a new detail screen for an id and settles every request and page before
// returning. Tests that open screens in a loop pop each one so the next case starts from the same
// stack.
class AttractionDetailTest : public DetailFixture {
protected:
    GoWhereDetailViewController* open(const QString& id = "2001") {
        auto screen = std::make_shared<GoWhereDetailViewController>();
        screen->setID(id);
        auto* shown = show(screen).get();
        settleAll();
        return shown;
    }
    // A view that is absent gets the frame −1, −1, −1, −1, so a missing section fails the frame
    // comparison instead of dereferencing null.
    static pf::Rect frameOf(pf::View* v) { return v ? v->frame() : pf::Rect{-1, -1, -1, -1}; }
};

// Worked numbers for the first case: the introduction starts at 177 + 286 = 463. Its section is 40
// + 250 = 290, so the sub-attractions start at 753. Their section is 3 × 100 + 74 = 374, so the
// tips start at 1127. The tips section is 40 + 120 + 10 = 170, so the content height is 1297.
TEST_F(AttractionDetailTest, TheSectionsStackInOrderOnceBothPagesHaveReportedTheirHeights) {
    struct Case {
        const char* name;
        int children, intro, tips;
        double introTop, childTop, tipsTop, contentHeight;  // -1: not on the page
    };
    // Picture strip 177; basic facts 286 (category 36, price 58, time 36, telephone 44, address
    // 62, buttons 50); the introduction section 40 + its page; sub-attractions 100 a row + 74;
    // the tips section 40 + its page + 10.
    const std::vector<Case> cases = {
        {"three sub-attractions and tips", 3, 250, 120, 463, 753, 1127, 1297},
        {"no sub-attractions", 0, 100, 80, 463, -1, 603, 733},
        {"no tips", 2, 300, 0, 463, 803, -1, 1077},
        {"neither", 0, 50, 0, 463, -1, -1, 553},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's children handler is replaced for each case, so each screen sees only its
        // own number of sub-attractions.
        children = [n = c.children](const std::string&) { return devserver::Answer::json(childList(n)); };
        answerDetail("2001", attraction(c.intro, c.tips));
        GoWhereDetailViewController* screen = open();
        // Both pages must have reported their heights before the frames are checked. With no tips
        // page, only the introduction is measured.
        ASSERT_TRUE(screen->introductionMeasured());
        EXPECT_EQ(screen->tipsMeasured(), c.tips != 0);
        EXPECT_EQ(screen->hud(), nullptr);  // no overlay is left up

        // All four cases carry every basic fact, so the basic facts block is always 286 high and
        // the introduction always starts at 463.
        EXPECT_EQ(frameOf(screen->photoShowView()), (pf::Rect{0, 0, 320, 177}));
        EXPECT_EQ(frameOf(screen->baseinfoView()), (pf::Rect{0, 177, 320, 286}));
        EXPECT_EQ(frameOf(screen->jingdianjieshaoView()), (pf::Rect{0, c.introTop, 320, 40.0 + c.intro}));
        EXPECT_EQ(screen->lbjingdianjieshaoWebView()->frame().height, c.intro);
        if (c.childTop >= 0) {
            EXPECT_EQ(frameOf(screen->tuijiejingdianView()), (pf::Rect{0, c.childTop, 320, 100.0 * c.children + 74}));
            EXPECT_EQ(screen->childTable()->frame().height, 100.0 * c.children);
            EXPECT_EQ(screen->childTable()->numberOfRowsInSection(0), c.children);
        } else {
            EXPECT_EQ(screen->tuijiejingdianView()->superview(), nullptr);
        }
        if (c.tipsTop >= 0) {
            EXPECT_EQ(frameOf(screen->lvyoutieshiView()), (pf::Rect{0, c.tipsTop, 320, 40.0 + c.tips + 10}));
        } else {
            EXPECT_EQ(screen->lvyoutieshiView(), nullptr);  // dropped for good
        }
        EXPECT_EQ(screen->scrollView()->contentSize(), (pf::Size{320, c.contentHeight}));
        EXPECT_EQ(screen->lastY(), c.contentHeight);
        EXPECT_TRUE(screen->mask()->isHidden());
        // The screen is popped so the next case opens a fresh screen on the same navigation stack.
        nav->popViewController(false);
    }
}

// The tips page is marked data-late, so it holds back its height until releaseLate. The screen
// must then stack the sections again using the tips' whole reported height, not a partial one.
TEST_F(AttractionDetailTest, TipsThatReportAfterTheIntroductionStackThePageAgainWithTheirWholeHeight) {
    children = [](const std::string&) { return devserver::Answer::json(childList(1)); };
    answerDetail("2001", R"("title":"景区","txt":"<p data-h=\"200\">介绍</p>",)"
                         R"("attr":{"selfTour":"<p data-h=\"150\" data-late>建议</p>"})");
    auto screen = std::make_shared<GoWhereDetailViewController>();
    screen->setID("2001");
    show(screen);
    // The late page can hold the introduction back too. The clock is advanced in half-second
    // steps, up to six times, each followed by a wait of up to 2000, until the introduction is
    // measured.
    for (int i = 0; i < 6 && !screen->introductionMeasured(); ++i) {
        advance(0.5);
        waitFor([&] { return screen->introductionMeasured(); }, 2000);
    }
    ASSERT_TRUE(screen->introductionMeasured());
    EXPECT_FALSE(screen->tipsMeasured());
    HeightEngine::releaseLate();
    settleAll();
    ASSERT_TRUE(screen->tipsMeasured());
    // Picture strip 177, basic facts 50 (buttons only), introduction 240, one sub-attraction 174.
    EXPECT_EQ(frameOf(screen->lvyoutieshiView()), (pf::Rect{0, 177 + 50 + 240 + 174, 320, 40 + 150 + 10}));
    EXPECT_EQ(screen->scrollView()->contentSize().height, 177 + 50 + 240 + 174 + 200);
    // Both pages are measured by their whole height, margins included.
    EXPECT_EQ(HeightEngine::of(screen->weblvyoutieshi())->scripts(), QStringList{"document.body.scrollHeight"});
    EXPECT_EQ(HeightEngine::of(screen->lbjingdianjieshaoWebView())->scripts(), QStringList{"document.body.scrollHeight"});
    EXPECT_EQ(screen->hud(), nullptr);
}

// The attr holds only an opening start time. Every missing fact shows 无, and the time shows as
// "09:00-" with an empty end.
TEST_F(AttractionDetailTest, MissingFactsShowNoneAndTheirRowsAreLeftOut) {
    answerDetail("2001", R"("title":"无名景点","txt":"<p data-h=\"40\">x</p>","attr":{"openTimeStart":"09:00"})");
    GoWhereDetailViewController* screen = open();
    EXPECT_EQ(screen->navigationItem()->title(), "无名景点");
    EXPECT_EQ(screen->lbaddress()->text(), "无");
    EXPECT_EQ(screen->lblianxidianhua()->text(), "无");
    EXPECT_EQ(screen->lbpiaoJia()->text(), "无");
    EXPECT_EQ(screen->lbpiaoJiaDesc()->text(), "无");
    EXPECT_EQ(screen->lbkaifangshijian()->text(), "09:00-");
    EXPECT_TRUE(screen->lbDistance()->text().startsWith("距离"));
    // Only the opening time and the buttons are left in the basic facts.
    std::vector<pf::View*> rows;
    for (const auto& v : screen->baseinfoView()->subviews()) rows.push_back(v.get());
    // The rows for a missing fact are taken out of the view tree, not just hidden, so the block
    // shrinks to 36 + 50.
    EXPECT_EQ(rows, (std::vector<pf::View*>{screen->shijianView(), screen->bottomView()}));
    EXPECT_EQ(screen->baseinfoView()->frame().height, 36 + 50);
    EXPECT_TRUE(screen->imageScrollView()->imgURLs().isEmpty());
    // With no pictures, the favourite button stays on the empty picture strip.
    EXPECT_EQ(screen->favorBtn()->superview(), screen->imageScrollView());
}

// The category is the passed liebie when one is given, otherwise the item's own tags joined by
// "/". The badge shows for a price note of 30 characters and hides for one of 31.
TEST_F(AttractionDetailTest, TheCategoryAndThePriceNotesBadge) {
    struct Case {
        const char* name;
        QString liebie;
        int noteLength;
        QString category;
        bool badgeHidden;
    };
    const std::vector<Case> cases = {
        {"own tags, a note of 30", "", 30, "山水风光/5A景区", false},
        {"parent's tags, a note of 31", "园林/古迹", 31, "园林/古迹", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string note(static_cast<size_t>(c.noteLength) * 3, 'x');  // three UTF-8 bytes a character
        // The note is made of noteLength copies of one CJK character, so the limit is counted in
        // characters, not bytes.
        QString text(c.noteLength, QChar(0x6e56));
        answerDetail("2001", R"("title":"景区","txt1":")" + text.toStdString() +
                                 R"(","attr":{"ticket":"10元"},"tags":[{"tagName":"山水风光"},{"tagName":"5A景区"}])");
        auto screen = std::make_shared<GoWhereDetailViewController>();
        screen->setID("2001");
        screen->setLiebie(c.liebie);
        show(screen);
        settleAll();
        EXPECT_EQ(screen->lbleibie()->text(), c.category);
        EXPECT_EQ(screen->set()->isHidden(), c.badgeHidden);
        EXPECT_EQ(screen->lbpiaoJiaDesc()->text(), text);
        nav->popViewController(false);
    }
}

// The note label is set to 0 lines, so it wraps as far as it needs. A one-line note keeps the
// row's fixed 58. A longer note makes the row end 10 below the label, and the time and telephone
// rows follow directly after it.
TEST_F(AttractionDetailTest, APriceNoteShowsWholeOnAsManyLinesAsItTakesAndPushesTheRowsBelowDown) {
    struct Case {
        const char* name;
        QString note;
        bool oneLine;
    };
    const std::vector<Case> cases = {
        {"a short note", QStringLiteral("湖区免费"), true},
        {"the lake's note", QStringLiteral("湖区免费开放，游船、岛屿及部分园林另行购票"), false},
        {"a long note", QString(60, QChar(0x6e56)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerDetail("2001", R"("title":"景区","txt1":")" + c.note.toStdString() +
                                 R"(","attr":{"ticket":"10元","openTimeStart":"08:00","phone":"0571-1"})");
        GoWhereDetailViewController* screen = open();
        pf::Label* note = screen->lbpiaoJiaDesc();
        EXPECT_EQ(note->text(), c.note);
        EXPECT_EQ(note->numberOfLines(), 0);
        // The note has the room its text takes at its width, inside its row.
        EXPECT_GE(note->frame().height, note->sizeThatFits({note->frame().width, 1000}).height);
        EXPECT_EQ(note->frame().height > 18, !c.oneLine);
        pf::View* row = screen->piaojiaView();
        EXPECT_EQ(row->frame().height, c.oneLine ? 58 : note->frame().maxY() + 10);
        // The rows below start where it ends, and the block grows by as much.
        EXPECT_EQ(screen->shijianView()->frame().y, row->frame().maxY());
        EXPECT_EQ(screen->dianhuaView()->frame().y, screen->shijianView()->frame().maxY());
        // The block is the price row plus time 36, telephone 44 and buttons 50; this case has no
        // address row.
        EXPECT_EQ(screen->baseinfoView()->frame().height, row->frame().height + 36 + 44 + 50);
        EXPECT_EQ(screen->jingdianjieshaoView()->frame().y, screen->baseinfoView()->frame().maxY());
        nav->popViewController(false);
    }
}

// A member id of 0 counts as logged out, just like no id at all: no request is sent and the
// not-logged-in alert shows. Once a request is sent, only a "success" result selects the button. A
// refusal and an empty body both end in the failure alert.
TEST_F(AttractionDetailTest, TheFavouriteButtonFlipsOnlyOnTheServersSuccess) {
    struct Case {
        const char* name;
        pf::Value memberId;  // stored with the user name "lin"; nothing: logged out
        std::optional<devserver::Answer> answer;
        bool selected;
        QString alert;
        size_t sent;
    };
    const std::vector<Case> cases = {
        {"not logged in", pf::Value(), std::nullopt, false, "温馨提示|您未登陆", 0},
        {"a member id of 0", pf::Value(0), std::nullopt, false, "温馨提示|您未登陆", 0},
        {"added", pf::Value(7), devserver::Answer::json(R"({"result":"success"})"), true, "温馨提示|收藏成功", 1},
        {"refused", pf::Value(7), devserver::Answer::json(R"({"msg":"收藏的内容不存在"})"), false, "温馨提示|收藏失败", 1},
        {"an empty answer", pf::Value(7), devserver::Answer::json(""), false, "温馨提示|收藏失败", 1},
    };
    answerDetail("2001", attraction(60, 0));
    // One server answer is shared by all cases; each case sets its own favourite answer and clears
    // the logged requests first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        if (c.answer) server.answer("POST", kFavDone, *c.answer);
        // The member id is stored under the user name "lin"; a case with no id clears the login
        // instead.
        if (!c.memberId.isNothing()) LoginState::store("lin", c.memberId);
        else LoginState::clear();
        GoWhereDetailViewController* screen = open();
        // The button starts unselected each time the screen opens, so each case's outcome comes
        // only from its own tap.
        EXPECT_FALSE(screen->favorBtn()->isSelected());  // unselected each time the screen opens
        tapCentre(screen->favorBtn());
        if (c.sent) {
            // The screen's overlay stands while the request is on its way.
            ASSERT_NE(screen->hud(), nullptr);
            EXPECT_EQ(screen->hud()->labelText(), "正在加载...");
        }
        settleAll();
        EXPECT_EQ(screen->favorBtn()->isSelected(), c.selected);
        EXPECT_EQ(topAlert(), c.alert);
        ASSERT_EQ(server.requestsTo(kFavDone).size(), c.sent);
        if (c.sent) {
            const devserver::Request r = server.requestsTo(kFavDone).back();
            EXPECT_EQ(r.formValue("cId"), "2001");
            // The form sends the attraction's id as cId and operate 1 to add the favourite.
            EXPECT_EQ(r.formValue("operate"), "1");
        }
        EXPECT_EQ(pf::ProgressHUD::HUDForView(screen->view()), nullptr);  // the overlay has gone
        pf::AlertView::dismissAll();
        nav->popViewController(false);
    }
    LoginState::clear();
}

// The web view refuses every navigation itself. Only link clicks to http or https addresses are
// handed on to be opened outside. A click on a javascript or file address, and a navigation of any
// other type, opens nothing.
TEST_F(AttractionDetailTest, LinksOfTheServersPagesOpenInTheBrowserAndNeverInTheView) {
    answerDetail("2001", attraction(60, 0));
    GoWhereDetailViewController* screen = open();
    pf::WebView& web = *screen->lbjingdianjieshaoWebView();
    struct Case {
        const char* url;
        pf::WebViewNavigationType type;
        QStringList opened;
    };
    const std::vector<Case> cases = {
        {"http://travel.example/more", pf::WebViewNavigationType::LinkClicked, {"http://travel.example/more"}},
        {"https://travel.example/more", pf::WebViewNavigationType::LinkClicked, {"https://travel.example/more"}},
        {"javascript:alert(1)", pf::WebViewNavigationType::LinkClicked, {}},
        {"file:///etc/passwd", pf::WebViewNavigationType::LinkClicked, {}},
        {"http://travel.example/redirect", pf::WebViewNavigationType::Other, {}},  // the page's own navigation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        pf::urls::clearOpened();
        // engineShouldStart returning false keeps the page where it is, whatever the url.
        EXPECT_FALSE(web.engineShouldStart(QUrl(c.url), c.type));
        EXPECT_EQ(pf::urls::opened(), c.opened);
    }
    // The page may run no scripts of its own (a "javascript:" link is run by the page itself).
    EXPECT_TRUE(HeightEngine::of(&web)->html().startsWith(DetailPages::kNoScriptPolicy));
    EXPECT_EQ(screen->weblvyoutieshi(), nullptr);  // no tips: the section and its page are gone
}

// The booking button opens only a web address; an empty, script or file address shows the 暂无数据
// alert instead. The call asks for confirmation, showing 无 when there is no number, and only opens
// a tel address for a number, so 请来电 opens nothing.
TEST_F(AttractionDetailTest, BookingAndCallOpenOnlyWebAndTelephoneAddresses) {
    struct Case {
        const char* name;
        std::string webStore;
        std::string phone;
        QStringList opened;  // after booking, then the call's "确定"
        QString bookingAlert;
    };
    const std::vector<Case> cases = {
        {"a web page and a number", "http://travel.example/book", "0571-87020001",
         {"http://travel.example/book", "tel:0571-87020001"}, ""},
        {"no page, no number", "", "", {}, "温馨提示|暂无数据"},
        {"a script and a word", "javascript:alert(1)", "请来电", {}, "温馨提示|暂无数据"},
        {"a file and a number", "file:///etc/hosts", "12301", {"tel:12301"}, "温馨提示|暂无数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each key is added only when its case has a value, so the empty cases send no webStore or
        // phone key at all.
        std::string attr = R"("attr":{"lat":"30.26","lng":"120.16")";
        if (!c.webStore.empty()) attr += R"(,"webStore":")" + c.webStore + "\"";
        if (!c.phone.empty()) attr += R"(,"phone":")" + c.phone + "\"";
        answerDetail("2001", R"("title":"景区",)" + attr + "}");
        GoWhereDetailViewController* screen = open();
        pf::urls::clearOpened();
        tapCentre(screen->bookingButton());
        EXPECT_EQ(topAlert(), c.bookingAlert);
        pf::AlertView::dismissAll();
        screen->boDaAction();
        pf::AlertView* confirm = pf::AlertView::topAlert();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->message(), QString("是否拨打 %1?").arg(c.phone.empty() ? "无" : QString::fromStdString(c.phone)));
        // Button 1 is the confirming 确定; its tel address is appended after any booking address in
        // the opened list.
        confirm->tapButton(1);
        EXPECT_EQ(pf::urls::opened(), c.opened);
        pf::AlertView::dismissAll();
        nav->popViewController(false);
    }
}

// A page containing FAIL fails to load. The overlay must still be gone and the web view must no
// longer be loading. The introduction section keeps its laid-out height of 130, and the sections
// below stack on it: one sub-attraction at 174, then tips of 40 + 50 + 10 = 100.
TEST_F(AttractionDetailTest, AnIntroductionThatFailsHidesTheOverlayAndThePageStaysLaidOut) {
    children = [](const std::string&) { return devserver::Answer::json(childList(1)); };
    answerDetail("2001", R"("title":"景区","txt":"<p>FAIL</p>","attr":{"selfTour":"<p data-h=\"50\">x</p>"})");
    GoWhereDetailViewController* screen = open();
    EXPECT_EQ(screen->hud(), nullptr);
    EXPECT_EQ(pf::ProgressHUD::HUDForView(screen->view()), nullptr);
    EXPECT_FALSE(screen->lbjingdianjieshaoWebView()->isLoading());
    // The introduction keeps the height of the layout; the sections below follow it.
    const pf::Rect intro = frameOf(screen->jingdianjieshaoView());
    EXPECT_EQ(intro.height, 130);
    EXPECT_EQ(frameOf(screen->tuijiejingdianView()).y, intro.y + intro.height);
    EXPECT_EQ(frameOf(screen->lvyoutieshiView()), (pf::Rect{0, intro.y + intro.height + 174, 320, 100}));
    EXPECT_EQ(screen->scrollView()->contentSize().height, intro.y + intro.height + 174 + 100);
}

// Only id 2001 gets sub-attractions; every other id gets an empty list, so the child screen opened
// below has no children of its own.
TEST_F(AttractionDetailTest, WhatTheButtonsAndRowsOpen) {
    children = [](const std::string& id) {
        return devserver::Answer::json(id == "2001" ? childList(2) : R"({"list":[]})");
    };
    answerDetail("2001", attraction(60, 0) + R"(,"pictures":[{"imgPath":"http://127.0.0.1:9/a.jpg"},{"imgPath":"http://127.0.0.1:9/b.jpg"}])");
    // Through the routing, as the lists and the home page open it.
    ASSERT_NE(show(std::make_shared<pf::ViewController>()), nullptr);
    // The routing opens model "10" with id 2001 as the detail screen and pushes it onto the stack,
    // above the plain screen shown first.
    ASSERT_TRUE(ContentModelRouting::open(nav.get(), pf::Value("10"), pf::Value(2001)));
    settleAll();
    auto* screen = dynamic_cast<GoWhereDetailViewController*>(nav->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ID(), "2001");
    EXPECT_EQ(screen->imageList().size(), 2u);

    // The map button: the map point of the attraction.
    tapCentre(screen->locationButton());
    settleAll();
    auto* point = dynamic_cast<MapPointController*>(nav->topViewController());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->titleText(), "测试景区");
    EXPECT_DOUBLE_EQ(point->coordinate().latitude, 30.26);
    EXPECT_DOUBLE_EQ(point->coordinate().longitude, 120.16);
    nav->popViewController(false);

    // A picture: the photo browser on it.
    screen->imageScrollViewDidImageClickedAtIndex(*screen->imageScrollView(), 1);
    auto* browser = dynamic_cast<pf::PhotoBrowser*>(screen->presentedViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->photoUrls(), (QStringList{"http://127.0.0.1:9/a.jpg", "http://127.0.0.1:9/b.jpg"}));
    EXPECT_EQ(browser->currentIndex(), 1);
    screen->dismissViewController(false);
    settleAll();

    // A sub-attraction: its detail, with this attraction's tags as its category.
    EXPECT_EQ(screen->childTable()->numberOfRowsInSection(0), 2);
    // Row 1 is the second sub-attraction, id 3002. Its detail takes the parent's tags as its
    // category, through the liebie path checked earlier.
    screen->tableViewDidSelectRowAtIndexPath(*screen->childTable(), pf::IndexPath::forRow(1, 0));
    settleAll();
    auto* child = dynamic_cast<GoWhereDetailViewController*>(nav->topViewController());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->ID(), "3002");
    EXPECT_EQ(child->lbleibie()->text(), "山水风光/5A景区");

    // The nearby map and the tour lines open their screens once they are registered; nothing is
    // registered for the media here, so the media button opens nothing.
    pf::ViewController* top = nav->topViewController();
    const struct {
        const char* what;
        pf::Button* button;
        bool opens;
    } buttons[] = {{"nearby map", child->surroundingButton(), true},
                   {"tour lines", child->tourLineButton(), true},
                   {"media", child->audio(), false}};
    // For the buttons that open something, the new screen is popped again so the next button
    // starts from the same top screen. The media button must leave the top screen unchanged.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.what);
        tapCentre(b.button);
        settleAll();
        if (b.opens) {
            EXPECT_NE(nav->topViewController(), top);
            EXPECT_EQ(screen->presentedViewController(), nullptr);
            if (nav->topViewController() != top) nav->popViewController(false);
            settleAll();
        } else {
            EXPECT_EQ(nav->topViewController(), top);
        }
    }
}

}  // namespace
