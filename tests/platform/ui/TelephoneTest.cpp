// Telephone calls: "tel:" URLs are recorded in tests; on the desktop they show the number.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/foundation/UrlOpener.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/Telephone.h"

#include <gtest/gtest.h>

namespace {

// Opens "tel:" URLs through the URL opener after installing the desktop call handler. With
// recording on, which is the default, the URL is only recorded and no alert appears; with
// recording off, the handler shows an alert titled with the decoded number. TearDown dismisses
// alerts, clears the tel scheme handler and turns recording back on, so each test starts from the
// same state.
class TelephoneTest : public uitest::UiFixture {
protected:
    void TearDown() override {
        pf::AlertView::dismissAll();
        pf::urls::setSchemeHandler("tel", {});
        pf::urls::setRecording(true);
        UiFixture::TearDown();
    }
};

TEST_F(TelephoneTest, CallsAreRecordedInTests) {
    pf::telephone::installDesktopCalls();
    EXPECT_TRUE(pf::urls::openURL("tel:12301"));
    EXPECT_EQ(pf::urls::opened(), QStringList{"tel:12301"});
    EXPECT_EQ(pf::AlertView::topAlert(), nullptr);
}

TEST_F(TelephoneTest, OnTheDesktopACallShowsItsNumber) {
    pf::telephone::installDesktopCalls();
    pf::urls::setRecording(false);
    struct Case {
        const char* url;
        const char* number;  // "" when nothing is shown
    };
    const Case cases[] = {
        {"tel:12301", "12301"},
        {"TEL:0831-2345678", "0831-2345678"},
        {"tel:0831%202345678", "0831 2345678"},
        {"tel:+86 831 2345678", "+86 831 2345678"},
        {"tel:", ""},
        {"tel:%20", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        pf::AlertView::dismissAll();
        // An empty expected number marks a URL with no number, which opens nothing and shows no
        // alert.
        const bool shown = *c.number != '\0';
        // Scheme case is ignored and "%20" decodes to a space; a number of only a space counts as
        // empty.
        EXPECT_EQ(pf::urls::openURL(QString::fromUtf8(c.url)), shown);
        pf::AlertView* alert = pf::AlertView::topAlert();
        ASSERT_EQ(alert != nullptr, shown);
        if (!alert) continue;
        EXPECT_EQ(alert->title(), QString::fromUtf8(c.number));
        EXPECT_EQ(alert->message(), QString::fromUtf8(pf::telephone::desktopMessage));
        EXPECT_EQ(alert->numberOfButtons(), 1);
    }
    // With recording off, even the URLs that showed an alert leave nothing recorded.
    EXPECT_TRUE(pf::urls::opened().isEmpty());
}

}  // namespace
