/*
 * Checks that ImgListService::requestWithId calls back at once from the store when pictures for
 * that object id are already saved, sending no request. When none are saved, it posts the hotspot
 * id and an app id to the action interface, delivers the answer's imgList to the callback and
 * saves it.
 */
#include "src/attractions/ImgListService.h"
#include "src/store/ImgList.h"
#include "tests/src/net/ServiceFixture.h"

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class ImgListServiceTest : public ServiceFixture {};

TEST_F(ImgListServiceTest, PicturesOfAHotspotComeFromTheStoreWhenItHasThemElseFromTheActionInterface) {
    auto stored = ImgList::initWithDictionary(pf::Dictionary{{"id", 1}, {"objId", 12}, {"bigImg", "stored.jpg"}});
    BaseDao::addOrUpdateEntity(stored);
    BaseDao::save();
    server.answer("POST", actionPath("hotspot!newView.action"),
                  Answer::json(R"({"data":{"imgList":[{"id":2,"objId":13,"bigImg":"new.jpg"}]}})"));

    std::vector<pf::Value> got;
    auto collect = [&got](const pf::Value& records) { got.push_back(records); };
    // The stored case calls back before requestWithId returns, so got holds its answer without
    // settle().
    ImgListService::requestWithId(12, collect);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(texts(got[0], "bigImg"), QStringList{"stored.jpg"});
    EXPECT_TRUE(server.requests().empty());

    ImgListService::requestWithId(13, collect);
    // Id 13 has no saved row, so its answer arrives only once the devserver replies, which
    // settle() waits for.
    ASSERT_TRUE(settle());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(texts(got[1], "bigImg"), QStringList{"new.jpg"});
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form, (Pairs{{"hotId", "13"}, {"appId", "133"}}));
    const auto saved13 = saved("ImgList", pf::Predicate::withFormat("objId == %d", {13}));
    EXPECT_EQ(texts(saved13, "bigImg"), QStringList{"new.jpg"});
}

}  // namespace
