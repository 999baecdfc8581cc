// The attraction detail's media part against the loopback server: the list panel of the
// sub-attractions' guides (rows, collapse, details), a kind without entries, an attraction without
// sub-attractions (its own guide or the toast), the audio panel's rise and length label, the
// progress timer that stops with the screen, and the panorama button.
#include "DetailFixture.h"

#include "platform/media/StandInAudioEngine.h"
#include "platform/media/StandInVideoEngine.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controllers/Storyboard.h"
#include "src/attractions/AttractionMediaPanel.h"
#include "src/attractions/GoWhereDetailViewController.h"
#include "src/panorama/FullScreenDetailViewController.h"

#include <QFile>

namespace {

using namespace detailtest;

// Four sub-attractions; the second and fourth have an audio guide, none has a video.
std::string fourChildren() {
    // The third child has an empty audio string and the first has none, so the panel lists only
    // the second and fourth children.
    return R"({"list":[)"
           R"({"id":"3001","title":"子一","attr":{"lat":"30.26","lng":"120.16"}},)"
           R"({"id":"3002","title":"子二","attr":{"audio":"http://guide.example/3002.mp3","lat":"30.26","lng":"120.16"}},)"
           R"({"id":"3003","title":"子三","attr":{"audio":"","lat":"30.26","lng":"120.16"}},)"
           R"({"id":"3004","title":"子四","attr":{"audio":"http://guide.example/3004.mp3","lat":"30.26","lng":"120.16"}}]})";
}

class AttractionMediaTest : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        pf::StandInAudioEngine::install();
        pf::StandInVideoEngine::install();
    }
    // Resets the engines in the reverse order they were installed, before the base fixture tears
    // down, so that a length set or a load counted in one test does not reach the next.
    void TearDown() override {
        pf::StandInVideoEngine::reset();
        pf::StandInAudioEngine::reset();
        DetailFixture::TearDown();
    }
    // Registers the detail answer for ID 2001 with the given members fragment and pushes a new
    // detail screen for that ID. It then settles, so the detail, the sub-attraction list and the
    // pictures are in before the test reads the screen. The returned raw pointer stays valid only
    // while the shown screen is held elsewhere.
    GoWhereDetailViewController* open(const std::string& members) {
        answerDetail("2001", members);
        auto screen = std::make_shared<GoWhereDetailViewController>();
        screen->setID("2001");
        auto* shown = show(screen).get();
        settleAll();
        return shown;
    }
    static AttractionMediaPanel* media(GoWhereDetailViewController* screen) {
        // Returns null when the media part is some other class.
        return dynamic_cast<AttractionMediaPanel*>(screen->mediaPart());
    }
    // The texts of the toasts shown on the screen.
    static QStringList toasts(pf::View* view) {
        QStringList out;
        collect(view, out);
        return out;
    }
    static void collect(pf::View* view, QStringList& out) {
        // Hidden views and everything beneath them are skipped. A ProgressHUD ends the descent,
        // and only a showing HUD in CustomView mode adds its label, so a spinner in another mode
        // never counts as a toast.
        if (!view || view->isHidden()) return;
        if (auto* hud = dynamic_cast<pf::ProgressHUD*>(view)) {
            if (hud->isShowing() && hud->mode() == pf::ProgressHUDMode::CustomView) out << hud->labelText();
            return;
        }
        for (const auto& sub : view->subviews()) collect(sub.get(), out);
    }
    // The titles of the panel's buttons, row by row.
    static QStringList panelTitles(pf::View* panel) {
        // Looks only two levels deep: at buttons placed straight in the panel, such as the
        // collapse button, and at buttons inside each row view. It keeps subview order, so the
        // result reads row by row.
        QStringList out;
        for (const auto& sub : panel->subviews()) {
            if (auto* b = dynamic_cast<pf::Button*>(sub.get())) out << b->title();
            for (const auto& inner : sub->subviews()) {
                if (auto* b = dynamic_cast<pf::Button*>(inner.get())) out << b->title();
            }
        }
        return out;
    }
};

TEST_F(AttractionMediaTest, SubAttractionGuidesListInAPanelThatCollapsesAndOpensEachRowsOwnAttraction) {
    // Each sub-attraction request gets the four children, whatever ID it asks for.
    children = [](const std::string&) { return devserver::Answer::json(fourChildren()); };
    GoWhereDetailViewController* screen = open(R"("title":"景区","txt":"<p data-h=\"100\">介绍</p>","attr":{})");
    ASSERT_NE(media(screen), nullptr);
    // The introduction's top is recorded before the panel pushes it down.
    const double introTop = screen->jingdianjieshaoView()->frame().y;

    tapCentre(screen->audio());
    settleAll();
    pf::View* panel = screen->allView();
    ASSERT_NE(panel->superview(), nullptr);
    // differentIndex 1 together with a selected audio button marks the audio list panel as open.
    EXPECT_EQ(screen->differentIndex(), 1);
    EXPECT_TRUE(screen->audio()->isSelected());
    // Two rows and the collapse button take 44 points each. The collapse frame starts at y 88 and
    // ends at 132, which is the panel's height.
    EXPECT_EQ(panel->frame().height, 132);
    EXPECT_EQ(panel->frame().width, 300);
    EXPECT_EQ(panelTitles(panel), (QStringList{"子二", "详情", "子四", "详情", "收起"}));
    // The panel sits between the facts and the introduction, 10 points over the facts.
    EXPECT_EQ(panel->frame().y, screen->baseinfoView()->frame().y + screen->baseinfoView()->frame().height - 10);
    // The introduction moves down by the panel height less the 10-point overlap: 132 - 10 = 122.
    EXPECT_EQ(screen->jingdianjieshaoView()->frame().y, introTop + 132 - 10);

    // The video button: no sub-attraction has a video.
    tapCentre(screen->video());
    // The toast is read right after the tap, before settling, while it is still showing.
    EXPECT_EQ(toasts(screen->view()), QStringList{"暂无数据"});
    settleAll();
    EXPECT_FALSE(screen->video()->isSelected());
    EXPECT_FALSE(screen->audio()->isSelected());
    // With the list open, a tap on video with nothing to show clears both selections, sets
    // differentIndex back to 0 and removes the panel. The introduction then returns to its
    // recorded top.
    EXPECT_EQ(screen->differentIndex(), 0);
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_EQ(screen->jingdianjieshaoView()->frame().y, introTop);
    // Moves the clock past the toast so that it is gone before the next step.
    advance(1.5);

    // Again with the guides, then "收起".
    tapCentre(screen->audio());
    settleAll();
    ASSERT_NE(panel->superview(), nullptr);
    pf::Button* collapse = nullptr;
    for (const auto& sub : panel->subviews()) {
        // The collapse button is found by its title because it sits straight in the panel, next to
        // the row views.
        if (auto* b = dynamic_cast<pf::Button*>(sub.get()); b && b->title() == "收起") collapse = b;
    }
    ASSERT_NE(collapse, nullptr);
    // It sits at the panel's right, in the third 44-point slot: y 88 to 132.
    EXPECT_EQ(collapse->frame(), (pf::Rect{230, 88, 60, 44}));
    tapCentre(collapse);
    settleAll();
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_FALSE(screen->audio()->isSelected());
    EXPECT_EQ(screen->differentIndex(), 0);

    // The second row's "详情" opens the fourth sub-attraction, the one that row shows.
    tapCentre(screen->audio());
    settleAll();
    // Row view 1 is the second listed row. Its subview 1 is the details button and subview 0 is
    // the title. The rows show only 子二 and 子四, so this row stands for 3004, not for the second
    // child of the answer.
    pf::View* secondRow = panel->subviews().at(1).get();
    pf::Button* details = dynamic_cast<pf::Button*>(secondRow->subviews().at(1).get());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->title(), "详情");
    tapCentre(details);
    settleAll();
    auto* child = dynamic_cast<GoWhereDetailViewController*>(nav->topViewController());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child, screen);
    EXPECT_EQ(child->ID(), "3004");
}

TEST_F(AttractionMediaTest, ARowsTitleOfAnyLengthStaysInsideThePanelAndALongOneEndsBeforeDetails) {
    const QStringList names = {"子二", "渠湖北门码头", "渠湖风景区北门游船码头", "渠湖风景区北门游船码头与湖心岛之间的九曲桥"};
    std::string list;
    // Four children, each with an audio guide, with titles of growing length.
    for (int i = 0; i < names.size(); ++i) {
        if (i) list += ",";
        list += R"({"id":")" + std::to_string(3001 + i) + R"(","title":")" + names[i].toStdString() +
                R"(","attr":{"audio":"http://guide.example/)" + std::to_string(i) + R"(.mp3"}})";
    }
    // The list is captured by value because the stored lambda is called after this scope, whenever
    // the sub-attraction list is requested.
    children = [list](const std::string&) { return devserver::Answer::json(R"({"list":[)" + list + "]}"); };
    GoWhereDetailViewController* screen = open(R"("title":"景区","txt":"<p data-h=\"100\">介绍</p>","attr":{})");
    tapCentre(screen->audio());
    settleAll();
    pf::View* panel = screen->allView();
    // One row view per name, plus the collapse button.
    ASSERT_EQ(panel->subviews().size(), static_cast<size_t>(names.size() + 1));
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        pf::View* row = panel->subviews().at(static_cast<size_t>(i)).get();
        auto* title = dynamic_cast<pf::Button*>(row->subviews().at(0).get());
        auto* details = dynamic_cast<pf::Button*>(row->subviews().at(1).get());
        ASSERT_NE(title, nullptr);
        ASSERT_NE(details, nullptr);
        // Lays the button out first, so the title label's frame is current before it is measured.
        title->layoutIfNeeded();
        pf::Label* label = title->titleLabel();
        EXPECT_EQ(label->text(), names[i]);
        // Converts the label's bounds into row coordinates so they can be compared with the
        // details button's frame, which is in the same space.
        const pf::Rect shown = label->convertRect(label->bounds(), row);
        // Inside the row's margin and before "详情".
        EXPECT_GE(shown.x, 10);
        EXPECT_LE(shown.maxX(), details->frame().x);
        // The width of the whole title in the label's font. A shown width below it means the title
        // was cut.
        const double natural = label->font().sizeOfText(names[i]).width;
        if (i == 0) {
            EXPECT_DOUBLE_EQ(shown.midX(), 50);  // a short title keeps its place, centred at 50
        } else {
            EXPECT_EQ(shown.x, 10);
        }
        // Only the longest is cut short, at its end.
        EXPECT_EQ(shown.width + 1 < natural, i == names.size() - 1);
        if (i == names.size() - 1) {
            EXPECT_EQ(label->lineBreakMode(), pf::LineBreakMode::TruncatingTail);
        }
    }
}

TEST_F(AttractionMediaTest, WithoutSubAttractionsTheAttractionsOwnGuideLoadsAndTheAudioPanelRises) {
    struct Case {
        const char* name;
        bool fourInch;
        double seconds;
        const char* length;
        double rise;
    };
    const std::vector<Case> cases = {
        {"185 seconds on 640 x 1136", true, 185, "03:05", 45},
        {"an hour on another screen", false, 3600, "60:00", 133},
    };
    // The same audio answer serves every case. Per case, the engine is given the length for the
    // local file that localGuideFile maps the address to, so the loaded player reports c.seconds.
    server.answer("GET", "/audio/2001.mp3", devserver::Answer::text("ID3 sound", "audio/mpeg"));
    const QString address = origin() + "/audio/2001.mp3";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen size is set before the screen opens, so the panel's rise is worked out for
        // that size.
        pf::Screen::main().setFourInch(c.fourInch);
        pf::StandInAudioEngine::addFile(QUrl::fromLocalFile(AttractionMediaPanel::localGuideFile(address)), c.seconds);
        GoWhereDetailViewController* screen =
            open(R"("title":"景区","txt":"<p data-h=\"100\">介绍</p>","attr":{"audio":")" + address.toStdString() + R"("})");
        AttractionMediaPanel* part = media(screen);
        ASSERT_NE(part, nullptr);
        EXPECT_FALSE(part->timerRunning());  // nothing ticks before a guide is loaded
        const pf::Rect below = screen->voiceView()->frame();
        // The voice panel starts just below the bottom edge of the view.
        EXPECT_EQ(below.y, screen->view()->bounds().height);

        tapCentre(screen->audio());
        // The rise is checked 0.2 s after the tap, before the player exists, so the panel moves up
        // while the guide is still loading.
        advance(0.2);
        EXPECT_EQ(screen->voiceView()->frame().y, below.y - c.rise);
        // The player appears only after the guide has been fetched, so the test waits for it
        // before reading the length.
        ASSERT_TRUE(waitFor([&] { return part->avAudioPlayer() != nullptr; }));
        settleAll();
        // 185 s shows as 03:05, and 3600 s as 60:00, counted in minutes rather than hours.
        EXPECT_EQ(part->timeLabel()->text(), c.length);
        EXPECT_EQ(part->hud(), nullptr);
        EXPECT_EQ(screen->allView()->superview(), nullptr);  // no list panel without sub-attractions

        // Play: the progress follows the clock; the end resets the bar and the button.
        tapCentre(part->voicePlayBtn());
        EXPECT_TRUE(part->voicePlayBtn()->isSelected());
        // Half the length gives a progress of 0.5, within 0.01. Another full length runs past the
        // end, after which the progress is back at 0 and the button is deselected.
        advance(c.seconds / 2);
        EXPECT_NEAR(part->voiceProgress()->progress(), 0.5, 0.01);
        advance(c.seconds);
        EXPECT_EQ(part->voiceProgress()->progress(), 0);
        EXPECT_FALSE(part->voicePlayBtn()->isSelected());

        // Close: the panel goes back below; leaving the screen stops the timer.
        tapCentre(part->voicePlayBtn());
        tapCentre(part->closeButton());
        advance(0.2);
        EXPECT_FALSE(part->voicePlayBtn()->isSelected());
        EXPECT_EQ(screen->voiceView()->frame(), below);
        EXPECT_FALSE(part->timerRunning());
        // Restarts the timer by hand, so that the pop can be shown to stop it.
        part->startVoiceBtn(part->voicePlayBtn());
        EXPECT_TRUE(part->timerRunning());
        // Kept alive past the pop, so its panel can be read after the screen went away.
        const std::shared_ptr<pf::Responder> keep = screen->shared_from_this();
        nav->popViewController(false);
        settleAll();
        // Popping the screen stops both the progress timer and the player.
        EXPECT_FALSE(part->timerRunning());
        EXPECT_FALSE(part->avAudioPlayer()->isPlaying());
    }
}

TEST_F(AttractionMediaTest, MissingMediaShowTheToastAndMoveNothing) {
    // Neither the attr object nor a mediaPath names any media, so audio, video and panorama all
    // have nothing to show.
    GoWhereDetailViewController* screen = open(R"("title":"景区","txt":"<p data-h=\"100\">介绍</p>","attr":{})");
    const pf::Rect below = screen->voiceView()->frame();
    for (pf::Button* button : {screen->audio(), screen->video(), screen->overall()}) {
        SCOPED_TRACE(button->title().toStdString());
        tapCentre(button);
        EXPECT_EQ(toasts(screen->view()), QStringList{"暂无数据"});
        settleAll();
        EXPECT_FALSE(button->isSelected());
        // Each button only toasts: it stays deselected, the voice panel stays below, no list panel
        // appears and no screen is pushed.
        EXPECT_EQ(screen->voiceView()->frame(), below);
        EXPECT_EQ(screen->allView()->superview(), nullptr);
        EXPECT_EQ(nav->topViewController(), screen);
        // Lets each toast fade, so the next button's check finds exactly one.
        advance(1.5);
    }
    // No button ever asked the engine to load a sound.
    EXPECT_EQ(pf::StandInAudioEngine::loadCount(), 0);
}

TEST_F(AttractionMediaTest, AGuideThatCannotBeReadLeavesNoPlayerAndTheLengthAtZero) {
    server.answer("GET", "/audio/gone.mp3", devserver::Answer::text("not here", "text/plain", 404));
    GoWhereDetailViewController* screen = open(R"("title":"景区","txt":"<p data-h=\"100\">介绍</p>","attr":{"audio":")" +
                                               origin().toStdString() + R"(/audio/gone.mp3"})");
    AttractionMediaPanel* part = media(screen);
    ASSERT_NE(part, nullptr);
    tapCentre(screen->audio());
    // Waits until the guide has been requested and the run loop is idle, so the checks see the
    // finished failure rather than a load still pending.
    ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/audio/gone.mp3").empty() && pf::runloop::busyCount() == 0; }));
    settleAll();
    EXPECT_EQ(part->avAudioPlayer(), nullptr);
    // The length label keeps its zero text and no HUD is left behind.
    EXPECT_EQ(part->timeLabel()->text(), "00:00");
    EXPECT_EQ(part->hud(), nullptr);
    tapCentre(part->voicePlayBtn());
    // The play button still changes state, though no player exists.
    EXPECT_TRUE(part->voicePlayBtn()->isSelected());  // toggles without sound
    EXPECT_EQ(pf::StandInAudioEngine::loadCount(), 0);
}

// A guide's address comes from the answer: only a whole sound file from the web becomes a
// player; a file of the machine is never read, and a cut or wrong answer keeps nothing.
TEST_F(AttractionMediaTest, OnlyAWholeSoundFileFromTheWebBecomesTheGuide) {
    // The body is 30003 bytes but is cut after 12000, so the download never completes.
    devserver::Answer cut = devserver::Answer::text("ID3" + std::string(30000, 's'), "audio/mpeg");
    cut.cutAfter = 12000;
    server.answer("GET", "/audio/cut.mp3", cut);
    server.answer("GET", "/audio/page.mp3", devserver::Answer::text("<html><body>维护中</body></html>", "text/html"));
    struct Case {
        const char* name;
        QString address;
    } cases[] = {
        {"a file of the machine", QStringLiteral("file:///etc/passwd")},
        {"a guide cut short", origin() + "/audio/cut.mp3"},
        {"a web page in its place", origin() + "/audio/page.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoWhereDetailViewController* screen = open(R"("title":"景区","txt":"<p data-h=\"100\">介绍</p>","attr":{"audio":")" +
                                                   c.address.toStdString() + R"("})");
        AttractionMediaPanel* part = media(screen);
        ASSERT_NE(part, nullptr);
        tapCentre(screen->audio());
        ASSERT_TRUE(waitFor([&] { return pf::runloop::busyCount() == 0; }));
        settleAll();
        EXPECT_EQ(part->avAudioPlayer(), nullptr);
        EXPECT_EQ(part->timeLabel()->text(), "00:00");
        EXPECT_EQ(part->hud(), nullptr);
        // None of the three cases leaves a file at the local guide path.
        EXPECT_FALSE(QFile::exists(AttractionMediaPanel::localGuideFile(c.address)));
    }
    // The count covers all three cases: not one load reached the engine.
    EXPECT_EQ(pf::StandInAudioEngine::loadCount(), 0);
}

TEST_F(AttractionMediaTest, ThePanoramaButtonOpensTheAttractionsPanoramas) {
    // Answers the panorama list request with an empty array.
    server.answer("POST", "/api/fv720/list.jspx", devserver::Answer::json("[]"));
    GoWhereDetailViewController* screen = open(
        R"("title":"景区","txt":"<p data-h=\"100\">介绍</p>","attr":{"fullSight":"http://pano.example/2001.html"})");
    tapCentre(screen->overall());
    settleAll();
    auto* panorama = dynamic_cast<FullScreenDetailViewController*>(nav->topViewController());
    ASSERT_NE(panorama, nullptr);
    // The panorama screen takes the title, ID and hotspot data from the detail, and as many images
    // as the detail holds.
    EXPECT_EQ(panorama->screenTitle(), "景区");
    EXPECT_EQ(panorama->ID().toString(), "2001");
    EXPECT_EQ(panorama->hotspotData(), screen->hotspotData());
    EXPECT_EQ(panorama->images().size(), screen->imageList().size());
    ASSERT_EQ(server.requestsTo("/api/fv720/list.jspx").size(), 1u);
    // Exactly one list request is made, and it carries the attraction ID as jingquIds.
    EXPECT_EQ(server.requestsTo("/api/fv720/list.jspx").front().formValue("jingquIds"), "2001");
}

TEST_F(AttractionMediaTest, AVideoPlaysFullScreenAndLeavingFullScreenTakesItOffTheScreen) {
    const QString clip = origin() + "/video/2001.avi";
    pf::StandInVideoEngine::addClip(QUrl(clip), 12);
    GoWhereDetailViewController* screen =
        open(R"("title":"景区","mediaPath":")" + clip.toStdString() + R"(","txt":"<p data-h=\"100\">介绍</p>","attr":{})");
    AttractionMediaPanel* part = media(screen);
    ASSERT_NE(part, nullptr);
    tapCentre(screen->video());
    // The player exists at once after the tap. It is full screen and its view is placed straight
    // in the window.
    ASSERT_NE(part->play(), nullptr);
    EXPECT_EQ(part->play()->contentURL(), QUrl(clip));
    EXPECT_TRUE(part->play()->isFullscreen());
    EXPECT_EQ(part->play()->view()->superview(), window.get());
    advance(0.5);
    // After half a second the player fills the window and is playing, and no toast was shown.
    EXPECT_EQ(part->play()->view()->frame(), window->bounds());
    EXPECT_EQ(part->play()->playbackState(), pf::MoviePlaybackState::Playing);
    EXPECT_TRUE(toasts(screen->view()).isEmpty());

    // "完成" leaves full screen; once it has, the player's view leaves the screen.
    ASSERT_NE(part->play()->doneButton(), nullptr);
    tapCentre(part->play()->doneButton());
    advance(0.5);
    EXPECT_FALSE(part->play()->isFullscreen());
    EXPECT_EQ(part->play()->view()->superview(), nullptr);
}

TEST(AttractionMediaLength, LengthsAreWholeMinutesAndSeconds) {
    // Whole minutes and seconds with fractions dropped: 59.9 gives 00:59. Minutes are not capped
    // at 59.
    EXPECT_EQ(AttractionMediaPanel::lengthText(185), "03:05");
    EXPECT_EQ(AttractionMediaPanel::lengthText(3600), "60:00");
    EXPECT_EQ(AttractionMediaPanel::lengthText(59.9), "00:59");
    EXPECT_EQ(AttractionMediaPanel::lengthText(0), "00:00");
}

}  // namespace
