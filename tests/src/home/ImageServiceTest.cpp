/*
 * Checks the two image requests against a local answering server. The advertising request posts
 * type=2 to the ad list and passes on only the answer's "list". The slideshow request posts an
 * empty form and passes on the whole answer. When both paths answer with an HTML error page, the
 * advertising callback gets a nothing value and the slideshow callback gets the page's text.
 */
#include "platform/foundation/Json.h"
#include "src/home/ImageService.h"
#include "tests/src/net/ServiceFixture.h"

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class ImageServiceTest : public ServiceFixture {};

// Dereferences the decode result without checking it, so it must only be given well-formed JSON
// text.
pf::Value json(const char* text) { return *pf::json::decode(QByteArray(text)); }

TEST_F(ImageServiceTest, TheSlidesAreTheAnswersListAndTheSlideshowIsTheWholeAnswer) {
    const char* slides = R"({"list":[{"id":1,"title":"岚渠古镇","img":"upload/s1.jpg","url":"10"}]})";
    server.answer("POST", "/api/raiders/ad/list.jspx", Answer::json(slides));
    server.answer("POST", "/api/home/slideshow.jspx", Answer::json(slides));
    Answers got;
    // Both requests are sent before settling, so the answers may arrive in either order; the
    // checks below count matches instead of reading fixed positions.
    ImageService::requestWithAdvertisingAndsuccess(got.success());
    // The string argument never reaches the request: the slideshow form is checked to be empty
    // below.
    ImageService::requestByImage("unused.jpg", got.success());
    ASSERT_TRUE(settle(2));
    ASSERT_EQ(got.values.size(), 2u);
    EXPECT_TRUE(std::count(got.values.begin(), got.values.end(), json(slides)["list"]) == 1);
    EXPECT_TRUE(std::count(got.values.begin(), got.values.end(), json(slides)) == 1);

    const auto ads = server.requestsTo("/api/raiders/ad/list.jspx");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].form, (Pairs{{"type", "2"}}));
    const auto slideshow = server.requestsTo("/api/home/slideshow.jspx");
    ASSERT_EQ(slideshow.size(), 1u);
    EXPECT_TRUE(slideshow[0].form.empty());
}

TEST_F(ImageServiceTest, ARawTextFailureGivesNoSlidesAndTheTextToTheSlideshow) {
    for (const char* path : {"/api/raiders/ad/list.jspx", "/api/home/slideshow.jspx"}) {
        server.answer("POST", path, Answer::text("<html>忙</html>", "text/html", 500));
    }
    Answers slides;
    ImageService::requestWithAdvertisingAndsuccess(slides.success());
    ASSERT_TRUE(settle());
    ASSERT_EQ(slides.values.size(), 1u);
    EXPECT_TRUE(slides.values[0].isNothing());

    Answers whole;
    // An empty value works as the argument, which again has no effect on the request.
    ImageService::requestByImage(pf::Value(), whole.success());
    ASSERT_TRUE(settle(2));
    ASSERT_EQ(whole.values.size(), 1u);
    EXPECT_EQ(whole.values[0], pf::Value("<html>忙</html>"));
}

}  // namespace
