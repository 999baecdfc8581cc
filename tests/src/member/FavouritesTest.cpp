// "我的收藏" against the devserver's member store: both channels, the rows of attractions and
// hotels with the one hotel star rule, the labels, late answers, the rows' detail screens, and the
// favourite toggle of the detail screens with its failures.
#include "MemberFixture.h"

#include "platform/net/Reachability.h"
#include "platform/ui/controls/Button.h"
#include "src/screens/ContentModelRouting.h"
#include "src/member/CollectionViewController.h"
#include "src/content/FavouriteToggle.h"
#include "src/content/UserCollectionService.h"
#include "src/store/BaseDomain.h"
#include "src/widgets/ImageTitleContentCell.h"

#include <future>

namespace {

using namespace membertest;
using Json = nlohmann::json;

// Builds one content record in the shape the member store keeps: an id, a title, an empty title
// image and a free-form attr object. Attractions put their numbers under "hotline" or "phone", and
// hotels put theirs under "orderPhone" and "hotelType".
Json item(const std::string& id, const std::string& title, Json attr) {
    return {{"id", id}, {"title", title}, {"titleImg", ""}, {"attr", std::move(attr)}};
}

// Every test starts with the member "lin" logged in. That member has two attractions in channel
// 233 and seven hotels in channel 234, and all nine are favourites.
class FavouritesTest : public MemberFixture {
protected:
    void SetUp() override {
        MemberFixture::SetUp();
        // Kept in the fixture because the list and toggle forms must carry it as their memberId
        // field, and the last test checks the store under this id.
        memberId = services.members->addAccount("lin", "s3cret");
        services.members->addContent(233, item("2001", "渠湖风景区", {{"hotline", "0571-1"}, {"lat", "30.25"}}));
        services.members->addContent(233, item("2002", "望渠塔", {{"phone", "0571-2"}}));
        // The hotel classes cover the star rule's whole range, 1 to 4. They also include three
        // values outside it: "0", an empty string and "9".
        const std::vector<std::pair<std::string, std::string>> hotels = {
            {"6001", "1"}, {"6002", "2"}, {"6003", "3"}, {"6004", "4"}, {"6005", "0"}, {"6006", ""}, {"6007", "9"}};
        for (const auto& [id, hotelClass] : hotels) {
            const Json attr{{"orderPhone", "86-" + id}, {"hotelType", hotelClass}};
            services.members->addContent(234, item(id, "酒店" + id, attr));
        }
        // The favourites are added from 6007 down to 2001, but the rows are expected the other way
        // round: 2001 before 2002, and 6001 first among the hotels.
        for (const char* id : {"6007", "6006", "6005", "6004", "6003", "6002", "6001", "2002", "2001"}) {
            services.members->addFavourite(memberId, id);
        }
        // Logged in last, so the screen's first appearance already has a member id to send.
        LoginState::store("lin", memberId);
    }

    // Shows the screen as root. Its first appearance asks for the attraction channel, so one
    // answered request is expected before any rows are read.
    CollectionViewController* open() {
        auto* screen = showAsRoot<CollectionViewController>().get();
        EXPECT_TRUE(answered());
        return screen;
    }
    // What one cell displays: the name, the telephone text, whether stars are visible, and the
    // star count, which is 0 when none are visible.
    struct Row {
        QString name, tel;
        bool stars;
        int star;
    };
    // Every row as the table gets it from the screen.
    std::vector<Row> rows(CollectionViewController& screen) {
        // Asks the screen's data source for each row of section 0 in turn, as the table would. It
        // does not read visible cells, so rows outside the viewport are still collected.
        std::vector<Row> out;
        for (int i = 0; i < screen.tableViewNumberOfRowsInSection(*screen.table(), 0); ++i) {
            auto c = screen.tableViewCellForRowAtIndexPath(*screen.table(), pf::IndexPath::forRow(i, 0));
            auto* cell = dynamic_cast<ImageTitleContentCell*>(c.get());
            // Stars count as shown only if the cell wants them, its star view is not hidden and
            // the view is fully opaque. If any of these fails, the row reports 0, so the rating on
            // a starless row is never compared.
            const bool shown = cell->showStar() && !cell->starView()->isHidden() && cell->starView()->alpha() == 1;
            out.push_back({cell->lbName()->text(), cell->lbTel()->text(), shown, shown ? cell->oStar()->star() : 0});
        }
        return out;
    }

    long long memberId = 0;
};

TEST_F(FavouritesTest, AttractionsFirstThenHotelsWithTheirTelephonesAndStars) {
    CollectionViewController* screen = open();
    using Form = std::map<std::string, std::string>;
    const std::string member = std::to_string(memberId);
    // The first request is for channel 233, page 1, for this member, and the form has no other
    // fields.
    EXPECT_EQ(forms(kFavList).back(), (Form{{"channelId", "233"}, {"pageNo", "1"}, {"memberId", member}}));
    EXPECT_TRUE(screen->scenic()->isSelected());
    const auto attractions = rows(*screen);
    ASSERT_EQ(attractions.size(), 2u);
    EXPECT_EQ(attractions[0].name, "渠湖风景区");
    EXPECT_EQ(attractions[0].tel, "0571-1");
    // Attraction 2002 has only a "phone" attribute, and its row shows "无". For an attraction row,
    // only "hotline" fills the telephone.
    EXPECT_EQ(attractions[1].tel, "无");  // a telephone, but no hotline
    EXPECT_FALSE(attractions[0].stars);
    EXPECT_TRUE(screen->alertLabel()->isHidden());
    // Each row on the attraction channel carries hotspotType 2; on the hotel channel it is 6.
    for (const pf::Value& r : screen->data()) EXPECT_EQ(r.as<BaseDomain>()->value("hotspotType"), pf::Value(2));

    // Switching channels sends a second list request, this time for channel 234.
    tapCentre(screen->hotelBtn());
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(forms(kFavList).back(), (Form{{"channelId", "234"}, {"pageNo", "1"}, {"memberId", member}}));
    EXPECT_TRUE(screen->hotelBtn()->isSelected());
    EXPECT_FALSE(screen->scenic()->isSelected());
    for (const pf::Value& r : screen->data()) EXPECT_EQ(r.as<BaseDomain>()->value("hotspotType"), pf::Value(6));
    // Class 1 to 4: 6 − class stars, as in the hotel list; any other class: none.
    struct Case {
        QString name;
        bool stars;
        int star;
    };
    // Traced through the rule: class "1" gives 6 − 1 = 5 stars and class "4" gives 2. Classes "0",
    // "" and "9" give none.
    const std::vector<Case> expected = {{"酒店6001", true, 5}, {"酒店6002", true, 4}, {"酒店6003", true, 3},
                                        {"酒店6004", true, 2}, {"酒店6005", false, 0}, {"酒店6006", false, 0},
                                        {"酒店6007", false, 0}};
    const std::vector<Row> hotels = rows(*screen);
    ASSERT_EQ(hotels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(hotels[i].name, expected[i].name);
        // mid(2) drops the two-character prefix "酒店", so "酒店6003" expects "86-6003", the
        // orderPhone that SetUp built.
        EXPECT_EQ(hotels[i].tel, "86-" + expected[i].name.mid(2));
        EXPECT_EQ(hotels[i].stars, expected[i].stars);
        EXPECT_EQ(hotels[i].star, expected[i].star);
    }

    // Coming back to the screen shows the attractions again; only page 1 is ever asked for.
    screen->viewWillAppear(false);
    // Reappearing selects the attraction button again and sends a third request, for channel 233.
    ASSERT_TRUE(answered(3));
    EXPECT_EQ(forms(kFavList).back().at("channelId"), "233");
    EXPECT_TRUE(screen->scenic()->isSelected());
    // The check covers every list request this test sent: all three asked for page 1.
    for (const auto& f : forms(kFavList)) EXPECT_EQ(f.at("pageNo"), "1");
}

TEST_F(FavouritesTest, TheLabelSaysWhenThereIsNothingToShow) {
    struct Case {
        const char* name;
        bool loggedIn;
        bool noFavourites;
        QString label;
        size_t requests;
    };
    // A logged-out screen sends nothing and shows its own constant text. A member with no
    // favourites sends one request and gets the empty-list text.
    const std::vector<Case> cases = {
        {"not logged in", false, false, CollectionViewController::kNotLoggedInText, 0},
        {"no favourites", true, true, "您未收藏、可以去景区 酒店", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so each request count covers that case alone.
        server.clearRequests();
        if (!c.loggedIn) LoginState::clear();
        // A fresh account, "wen", is stored as the login; it has no favourites.
        if (c.noFavourites) LoginState::store("wen", services.members->addAccount("wen", "x"));
        CollectionViewController* screen = showAsRoot<CollectionViewController>().get();
        answered(c.requests);
        EXPECT_EQ(server.requestsTo(kFavList).size(), c.requests);
        EXPECT_FALSE(screen->alertLabel()->isHidden());
        EXPECT_EQ(screen->alertLabel()->text(), c.label);
        // In both cases the loading mask must have stopped and the table must show no cells.
        EXPECT_FALSE(screen->mask()->isAnimating());
        EXPECT_EQ(screen->table()->visibleCells().size(), 0u);
    }
}

TEST_F(FavouritesTest, AnAnswerForTheChannelLeftBehindIsDropped) {
    // The first list request waits at the server until the test lets it go.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    // exchange(false) returns true only on its first call. So only the first list request
    // (attractions) is held back, and the hotel request passes straight through.
    auto first = std::make_shared<std::atomic<bool>>(true);
    server.answerWith("POST", kFavList, [this, released, first](const devserver::Request& r) {
        // Blocks the server's handler for this request until the test fulfils the promise.
        if (first->exchange(false)) released.wait();
        return *services.members->answer(r);
    });
    CollectionViewController* screen = showAsRoot<CollectionViewController>().get();
    // Waits until the attraction request is parked at the server before the channel is switched.
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kFavList).size() == 1; }));
    tapCentre(screen->hotelBtn());
    // The hotel answer arrives first and fills the seven rows.
    ASSERT_TRUE(waitFor([&] { return screen->data().size() == 7; }));
    // Lets the parked attraction answer through, so it arrives after the hotels.
    release->set_value();
    ASSERT_TRUE(answered(2));
    // The late two-row attraction answer must not replace the seven hotel rows, and it must not
    // leave the loading state busy or the mask animating.
    EXPECT_EQ(screen->data().size(), 7u);
    EXPECT_EQ(screen->data().front().as<BaseDomain>()->value("title").toString(), "酒店6001");
    EXPECT_FALSE(screen->loading().isBusy());
    EXPECT_FALSE(screen->mask()->isAnimating());
}

TEST_F(FavouritesTest, ARowOpensTheDetailScreenOfItsKind) {
    std::vector<std::pair<ContentModelRouting::Destination, QString>> opened;
    for (auto d : {ContentModelRouting::Destination::AttractionDetail, ContentModelRouting::Destination::HotelDetail}) {
        // These stub makers record the destination and id and return an empty screen, so
        // navigation still pushes something. They capture `opened` by reference, which is why they
        // are unregistered at the end.
        ContentModelRouting::registerMaker(d, [&opened, d](const pf::Value& id, const QString&) {
            opened.emplace_back(d, id.toString());
            return std::make_shared<pf::ViewController>();
        });
    }
    CollectionViewController* screen = open();
    screen->tableViewDidSelectRowAtIndexPath(*screen->table(), pf::IndexPath::forRow(0, 0));
    // Lets the push finish before popping back.
    advance(1);
    nav->popViewController(false);
    // Popping back makes the list reappear, which reloads the attraction channel as a second
    // request.
    ASSERT_TRUE(answered(2));  // back on the list: the attractions again
    tapCentre(screen->hotelBtn());
    ASSERT_TRUE(answered(3));
    // Row 1 on the hotel channel is hotel 6002.
    screen->tableViewDidSelectRowAtIndexPath(*screen->table(), pf::IndexPath::forRow(1, 0));
    const std::vector<std::pair<ContentModelRouting::Destination, QString>> expected = {
        {ContentModelRouting::Destination::AttractionDetail, "2001"},
        {ContentModelRouting::Destination::HotelDetail, "6002"}};
    EXPECT_EQ(opened, expected);
    for (auto d : {ContentModelRouting::Destination::AttractionDetail, ContentModelRouting::Destination::HotelDetail}) {
        // Unregisters both makers so no later code calls a lambda that holds a reference to this
        // test's local vector.
        ContentModelRouting::registerMaker(d, nullptr);
    }
}

// ---- the favourite toggle -------------------------------------------------------------------

TEST_F(FavouritesTest, TheToggleChangesTheButtonOnlyWhenTheServerDidIt) {
    // Each case sets the login state, the button state before the tap, an optional canned answer
    // and a forced offline flag. It then states the button state after the tap, the alert
    // (title|message|button) and how many requests were sent.
    struct Case {
        const char* name;
        bool loggedIn;
        bool selected;                    // before the tap
        std::optional<devserver::Answer> answer;  // none: the member store answers
        bool offline;
        bool selectedAfter;
        QString alert;
        size_t sent;
    };
    // "a null marker" leaves a selected button selected. An empty answer fails in both directions.
    // With no network or no login, nothing is sent.
    const std::vector<Case> cases = {
        {"added", true, false, std::nullopt, false, true, "温馨提示|收藏成功|确定", 1},
        {"removed", true, true, std::nullopt, false, false, "温馨提示|取消收藏成功|确定", 1},
        {"refused", true, false, devserver::Answer::json(R"({"msg":"收藏的内容不存在"})"), false, false,
         "温馨提示|收藏失败|确定", 1},
        {"a null marker", true, true, devserver::Answer::json(R"({"result":null})"), false, true,
         "温馨提示|取消收藏失败|确定", 1},
        {"a server error", true, false, devserver::Answer::text("<html>busy</html>", "text/html", 500), false, false,
         "温馨提示|收藏失败|确定", 1},
        {"an empty answer", true, false, devserver::Answer::json(""), false, false, "温馨提示|收藏失败|确定", 1},
        {"an empty answer to a removal", true, true, devserver::Answer::json(""), false, true,
         "温馨提示|取消收藏失败|确定", 1},
        {"no network", true, false, std::nullopt, true, false, "温馨提示|收藏失败|确定", 0},
        {"not logged in", false, false, std::nullopt, false, false, "温馨提示|您未登陆|确定", 0},
    };
    // A bare screen with a lone button, so the toggle is exercised apart from any detail screen.
    auto* screen = showAsRoot<pf::ViewController>().get();
    auto button = std::make_shared<pf::Button>(pf::Rect{280, 70, 40, 40});
    screen->view()->addSubview(button);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // Drops the previous case's canned answer, so a case without one is answered by the member
        // store.
        server.clearAnswers();
        if (c.answer) server.answer("POST", kFavDone, *c.answer);
        // Only the offline case forces NotReachable; every other case gets the real status back.
        pf::Reachability::setForcedStatus(c.offline ? std::optional(pf::Reachability::Status::NotReachable)
                                                    : std::nullopt);
        if (c.loggedIn) LoginState::store("lin", memberId);
        else LoginState::clear();
        // The state before the tap decides the operate field: selected sends "0" and unselected
        // sends "1", as the form check below expects.
        button->setSelected(c.selected);

        FavouriteToggle::toggle(*screen, *button, "2001");
        answered(c.sent);
        EXPECT_EQ(server.requestsTo(kFavDone).size(), c.sent);
        if (c.sent) {
            const std::map<std::string, std::string> sent{
                {"cId", "2001"}, {"operate", c.selected ? "0" : "1"}, {"memberId", std::to_string(memberId)}};
            EXPECT_EQ(forms(kFavDone).back(), sent);
        }
        EXPECT_EQ(button->isSelected(), c.selectedAfter);
        EXPECT_EQ(topAlert(), c.alert);
        EXPECT_EQ(pf::ProgressHUD::HUDForView(screen->view()), nullptr);  // the overlay has gone
        // Closes the alert so the next case's topAlert reads only its own alert.
        pf::AlertView::dismissAll();
    }
    // Restores the real network status for later tests.
    pf::Reachability::setForcedStatus(std::nullopt);
    // Only the first two cases reached the store. They added 2001, which was already a favourite,
    // and then removed it, so 2002 is all that remains in channel 233.
    EXPECT_EQ(services.members->favourites(memberId, 233), std::vector<std::string>{"2002"});
}

}  // namespace
