// The app's exit: a session that ends while the gallery's pictures are still loading, pictures
// whose decode would be minutes of work each, ends at once and cleanly.
#include "devserver/HostilePictures.h"
#include "tests/support/AppSandbox.h"

namespace {

class ExitTest : public lqtest::DemoWalkFixture {};

TEST_F(ExitTest, TheAppQuitsAtOnceWhileTheGallerysPicturesAreStillLoading) {
    devserver::hostile::Pages pages;
    pages.kind = devserver::hostile::Kind::ScanHeavyJpeg;
    pages.side = 1024;
    pages.emptyScans = 250000;  // each about two minutes of decoding
    pages.galleryPictures = 12;
    pages.listRows = 0;
    devserver::hostile::mountPages(server, pages);
    // From the start screen: "美图", then a few seconds while the wall's pictures load; the session
    // ends there and the app quits. A run still going after a minute hangs.
    const lqtest::AppSandbox::Run run = sandbox->walk("settle\ntap 32 295\nwait 5\n", 60000);
    ASSERT_TRUE(sandbox->endedCleanly(run));
    EXPECT_EQ(server.requestsTo("/hostile/huge/12.jpg").size(), 1u) << "the wall's pictures were on their way";
}

}  // namespace
