// Answers nested far deeper than JSON is allowed to go: each request path treats them as the
// undecodable answers they are, on the main run loop, without running out of stack.
#include "src/net/HttpTool.h"
#include "tests/support/NetFixture.h"

#include <string>

namespace {

using devserver::Answer;

class DeepAnswerTest : public NetFixture {};

TEST_F(DeepAnswerTest, AnAnswerTooDeepToDecodeIsUndecodableOnEveryPath) {
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    server.answer("POST", "/api/deep.jspx", Answer::json(deep));
    server.answer("GET", "/deep", Answer::json(deep));

    // The content-server post hands an undecodable answer on as its raw text.
    Answers post;
    WebHttpService::postWithUrl("deep.jspx", {{"pageNo", 1}}, post.success());
    ASSERT_TRUE(settle());
    ASSERT_EQ(post.values.size(), 1u);
    EXPECT_TRUE(post.values[0].isString());
    EXPECT_EQ(post.values[0].toString().size(), static_cast<qsizetype>(deep.size()));

    // The whole-URL requests call nothing back for it.
    server.clearRequests();
    Answers get, tool;
    WebHttpService::postAppleRequestWithUrl(origin() + "/deep", nullptr, {}, get.success(), {});
    HttpTool::weatherPostWithUrl(origin() + "/deep", {}, tool.success());
    ASSERT_TRUE(settle(2));
    EXPECT_TRUE(get.values.empty());
    EXPECT_TRUE(tool.values.empty());
}

}  // namespace
