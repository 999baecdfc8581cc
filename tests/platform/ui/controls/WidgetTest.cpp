// The standard views and controls: buttons, labels, text input, alerts, sheets, the progress
// overlay, small controls, images by name and text measuring.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/overlays/ActionSheet.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/controls/TextView.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

using namespace pf;

namespace {

// SetUp points the bundle's resource path at an empty temporary folder with an "images" subfolder
// and clears the image cache, so Image::named finds only what a test writes. TearDown dismisses
// any alert still showing, restores the path and clears the cache again.
class WidgetTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        uitest::UiFixture::SetUp();
        savedResources = bundle::resourcePath();
        bundle::setResourcePath(resources.path());
        QDir(resources.path()).mkdir("images");
        Image::clearCache();
        root = place(std::make_shared<View>(Rect{0, 0, 320, 568}));
    }
    void TearDown() override {
        AlertView::dismissAll();
        bundle::setResourcePath(savedResources);
        Image::clearCache();
        uitest::UiFixture::TearDown();
    }
    // Writes a solid red image of w×h pixels under the resource folder; QImage::save picks the
    // format from the file's suffix. A failed ASSERT here returns only from this helper.
    void writeImage(const QString& file, int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(QDir(resources.path()).filePath(file)));
    }
    QTemporaryDir resources;
    QString savedResources;
    std::shared_ptr<View> root;
};

TEST_F(WidgetTest, ImagesAreFoundByNameWithTheirScale) {
    writeImage("back@2x.png", 24, 42);
    writeImage("images/zanwu.png", 30, 20);
    writeImage("pageImg.png", 8, 8);
    auto back = Image::named("back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->size(), (Size{12, 21}));
    EXPECT_EQ(back->scale(), 2);
    // Names are also looked up in the "images" subfolder at scale 1, and a full name with its
    // extension works too.
    EXPECT_EQ(Image::named("zanwu")->size(), (Size{30, 20}));
    EXPECT_NE(Image::named("pageImg.png"), nullptr);
    EXPECT_EQ(Image::named("back_os7"), nullptr);
    // A second lookup returns the same cached object.
    EXPECT_EQ(Image::named("back"), back);  // cached
    auto stretchy = back->stretchableImage(6, 10);
    EXPECT_TRUE(stretchy->isResizable());
    // The first argument becomes the left cap inset.
    EXPECT_EQ(stretchy->capInsets().left, 6);
}

TEST_F(WidgetTest, ButtonFallsBackToTheNormalStateAndLaysOutImageAndTitle) {
    auto b = std::make_shared<Button>(Rect{0, 0, 200, 40});
    b->setTitle("下载");
    b->setTitle("下载完成", ControlStateDisabled);
    b->setTitleColor(Color::rgb(92, 0, 0));
    // A state without a title of its own falls back to the normal title: selected shows the normal
    // one, and disabled has its own.
    EXPECT_EQ(b->currentTitle(), "下载");
    EXPECT_EQ(b->title(ControlStateSelected), "下载");
    b->setEnabled(false);
    EXPECT_EQ(b->currentTitle(), "下载完成");
    EXPECT_EQ(b->titleLabel()->text(), "下载完成");
    // The colour was set only for the normal state, yet it is reported while disabled.
    EXPECT_EQ(b->currentTitleColor(), Color::rgb(92, 0, 0));
    b->setEnabled(true);
    // A selected button shows its selected title, and its disabled one once it is disabled too.
    b->setTitle("暂停", ControlStateSelected);
    b->setSelected(true);
    EXPECT_EQ(b->titleLabel()->text(), "暂停");
    b->setEnabled(false);
    EXPECT_EQ(b->currentTitle(), "下载完成");
    EXPECT_EQ(b->titleLabel()->text(), "下载完成");
    b->setTitle("已完成", ControlStateSelected | ControlStateDisabled);
    // A title set for selected|disabled wins over the disabled title alone.
    EXPECT_EQ(b->titleLabel()->text(), "已完成");  // a title of its own state comes first
    b->setEnabled(true);
    b->setSelected(false);

    b->setImage(Image::filled({20, 20}, Color::black()));
    root->addSubview(b);
    window->layoutIfNeeded();
    const double titleWidth = b->titleLabel()->frame().width;
    // Image and title are centred as one block in the 200-point width, image first: start = (200 -
    // 20 - titleWidth) / 2, and the title begins 20 points later.
    const double start = (200 - 20 - titleWidth) / 2;
    EXPECT_DOUBLE_EQ(b->imageView()->frame().x, start);
    EXPECT_DOUBLE_EQ(b->titleLabel()->frame().x, start + 20);
    // Vertically centred: (40 - 20) / 2 = 10.
    EXPECT_DOUBLE_EQ(b->imageView()->frame().y, 10);
    // Image insets move the image within its area.
    b->setImageEdgeInsets({10, 0, 8, 10});
    window->layoutIfNeeded();
    EXPECT_LT(b->imageView()->frame().x, start);
    // The expected y, 10 + (40 - 18 - 20) / 2 = 11, reads the first and third values (10 and 8) as
    // top and bottom; the last value, 10, moves the image left of start.
    EXPECT_DOUBLE_EQ(b->imageView()->frame().y, 10 + (40 - 18 - 20) / 2.0);

    // Sized to an image alone.
    auto plain = std::make_shared<Button>();
    plain->setImage(Image::filled({12, 21}, Color::black()));
    plain->sizeToFit();
    // With only an image, sizeToFit takes the image's 12x21.
    EXPECT_EQ(plain->frame().size(), (Size{12, 21}));
}

TEST_F(WidgetTest, ButtonHitTestHookCanWidenTheTouchArea) {
    auto b = std::make_shared<Button>(Rect{100, 100, 20, 20});
    root->addSubview(b);
    // Without a hook, x 95 lies 5 points left of the button, so root takes the touch.
    EXPECT_EQ(window->viewAtPoint({95, 110}), root.get());
    // The hook receives the point in the button's own coordinates (95 becomes -5) and the
    // platform's own hit test to fall back to; here it widens the area by 10 on every side.
    Button::setHitTestHook([](Button& button, Point p, const std::function<View*()>& platform) -> View* {
        const Rect r = button.bounds();
        if (p.x >= r.x - 10 && p.x < r.maxX() + 10 && p.y >= r.y - 10 && p.y < r.maxY() + 10) return &button;
        return platform();
    });
    EXPECT_EQ(window->viewAtPoint({95, 110}), b.get());
    // Cleared so later tests get the default hit testing.
    Button::setHitTestHook({});
}

TEST_F(WidgetTest, LabelSizesToItsTextOnOneOrManyLines) {
    Label label;
    label.setFont(Font::systemFont(16));
    label.setText("ab");
    const Size one = label.sizeThatFits({0, 0});
    // One line: the text's width and the font's line height, each rounded up.
    EXPECT_EQ(one.width, std::ceil(Font::systemFont(16).sizeOfText("ab").width));
    EXPECT_EQ(one.height, std::ceil(Font::systemFont(16).lineHeight()));
    label.setNumberOfLines(0);
    label.setText(QString(40, QChar(0x5C9A)));  // 40 ideographs wrap at 100 points
    // With numberOfLines 0, the 40 ideographs wrap within 100 points into more than five lines; an
    // empty label measures 0x0.
    const Size many = label.sizeThatFits({100, 0});
    EXPECT_LE(many.width, 100);
    EXPECT_GT(many.height, 5 * one.height);
    EXPECT_EQ(Label().sizeThatFits({100, 0}), (Size{0, 0}));
}

TEST_F(WidgetTest, TextFieldEditsThroughItsDelegate) {
    struct Delegate : TextFieldDelegate {
        QStringList calls;
        bool refuseDigits = true;
        bool textFieldShouldBeginEditing(TextField&) override {
            calls << "shouldBegin";
            return true;
        }
        void textFieldDidBeginEditing(TextField&) override { calls << "didBegin"; }
        void textFieldDidEndEditing(TextField&) override { calls << "didEnd"; }
        bool textFieldShouldChangeCharactersInRange(TextField&, int, int, const QString& s) override {
            // Refuses any insertion that starts with a digit; deletions, with empty text, always
            // pass.
            return !(refuseDigits && !s.isEmpty() && s.at(0).isDigit());
        }
        bool textFieldShouldReturn(TextField& f) override {
            calls << "shouldReturn";
            f.resignFirstResponder();
            return true;
        }
    } delegate;
    auto field = std::make_shared<TextField>(Rect{10, 10, 200, 30});
    field->setDelegate(&delegate);
    root->addSubview(field);
    int changes = 0;
    field->addAction(ControlEventEditingChanged, [&](Control&) { ++changes; });
    window->tap({50, 25});
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    window->typeText("ab1c");
    // Each typed character goes through the check on its own, so "1" is dropped from "ab1c" and
    // the three accepted characters fire three change events.
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(changes, 3);
    window->deleteBackward();
    EXPECT_EQ(field->text(), "ab");
    window->pressReturn();
    EXPECT_FALSE(field->isFirstResponder());
    // The return handler resigns, and that is what brings didEnd.
    EXPECT_EQ(delegate.calls, (QStringList{"shouldBegin", "didBegin", "shouldReturn", "didEnd"}));
    // A touch elsewhere ends editing through endEditing.
    field->becomeFirstResponder();
    // endEditing reports true when it ended an edit.
    EXPECT_TRUE(root->endEditing(true));
    EXPECT_FALSE(field->isEditing());
    // A left view pushes the text in.
    field->setLeftView(std::make_shared<View>(Rect{0, 0, 10, 30}));
    field->setLeftViewMode(TextFieldViewMode::Always);
    // A 10-point left view shown always moves the text rect to x 10.
    EXPECT_EQ(field->textRectForBounds(field->bounds()).x, 10);
}

TEST_F(WidgetTest, TextViewLineBreakGoesThroughTheChangeCheck) {
    struct EndsOnReturn : TextViewDelegate {
        bool textViewShouldChangeTextInRange(TextView& v, int, int, const QString& text) override {
            // A typed line break passes through the same check as other text; refusing it and
            // resigning ends the edit.
            if (text == "\n") {
                v.resignFirstResponder();
                return false;
            }
            return true;
        }
    } delegate;
    auto view = std::make_shared<TextView>(Rect{0, 0, 300, 100});
    view->setDelegate(&delegate);
    root->addSubview(view);
    view->becomeFirstResponder();
    window->typeText("意见\n更多");
    EXPECT_EQ(view->text(), "意见");
    // The characters after the line break reach no one, since the view is no longer first
    // responder.
    EXPECT_FALSE(view->isFirstResponder());
}

TEST_F(WidgetTest, ASliderKeepsItsThumbInsideAndTakesATouchAnywhereOnIt) {
    struct Case {
        const char* name;
        double value;
        double thumb;   // the thumb's size (a square image), 0: the plain disc of 24 points
        Point from;     // where the finger lands, from the thumb's centre
        double by;      // how far it moves along the track
        double to;      // the value it leaves
    };
    // A slider of 224 points: the thumb's centre runs over 200 points of it, less the thumb's own
    // width for an image.
    const std::vector<Case> cases = {
        {"at the end: the thumb's centre", 1, 0, {0, 0}, -50, 0.75},
        {"at the end: its outer half", 1, 0, {10, 0}, -50, 0.75},
        {"at the start: its outer half", 0, 0, {-10, 0}, 100, 0.5},
        {"a small thumb at the end: its outer edge", 1, 14, {6, 0}, -100, 0.5},
        {"a tall thumb: above the slider", 0.5, 40, {0, -17}, 20, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain 224-point slider at x 48 with a 24-point disc: its thumb centre runs from 48 +
        // 12 = 60 to 260, over 200 points.
        auto slider = std::make_shared<Slider>(Rect{48, 300, 224, 20});
        if (c.thumb > 0) {
            slider->setThumbImage(Image::filled({c.thumb, c.thumb}, Color::rgb(242, 96, 0)));
            // An image thumb widens the frame to 200 + thumb, starting at 60 - thumb / 2, so the
            // centre still runs from 60 to 260.
            slider->setFrame({48 + 12 - c.thumb / 2, 300, 200 + c.thumb, 20});
        }
        slider->setValue(c.value);
        root->addSubview(slider);
        window->layoutIfNeeded();
        const Rect s = slider->convertRect(slider->bounds(), nullptr);
        const Rect t = slider->convertRect(slider->thumbRect(), nullptr);
        EXPECT_GE(t.x, s.x) << "drawn inside the slider";
        EXPECT_LE(t.maxX(), s.maxX());
        // The thumb's centre sits at 60 + 200 × value, e.g. 260 at 1.
        EXPECT_DOUBLE_EQ(t.midX(), 60 + 200 * c.value);
        int ended = 0;
        slider->addAction(ControlEventTouchUpInside, [&](Control&) { ++ended; });
        const Point at{t.midX() + c.from.x, t.midY() + c.from.y};
        // A touch anywhere on the thumb moves it by the drag, not to the finger. 1 with -50 gives
        // 1 - 50 / 200 = 0.75, and the tall thumb gives 0.5 + 20 / 200 = 0.6, grabbed 17 points
        // above its centre, inside its 40-point height but outside the slider's 20.
        window->drag(at, {at.x + c.by, at.y}, 4);
        EXPECT_NEAR(slider->value(), c.to, 1e-9);
        // TouchUpInside fires once for each drag.
        EXPECT_EQ(ended, 1);
        // Removed so the next case's slider is the only one on screen.
        slider->removeFromSuperview();
    }
}

TEST_F(WidgetTest, AlertNumbersItsButtonsAndTellsTheDelegate) {
    struct Delegate : AlertViewDelegate {
        std::vector<int> clicked;
        void alertViewClickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
    } delegate;
    auto alert = std::make_shared<AlertView>("温馨提示", "网络异常，请检查...", &delegate, "确定");
    alert->show();
    ASSERT_EQ(AlertView::topAlert(), alert.get());
    EXPECT_EQ(alert->numberOfButtons(), 1);
    // The cancel button is index 0, and other buttons follow from 1.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->superview(), window.get());
    // Tapping a button reports its index to the delegate and takes the alert off screen.
    alert->tapButton(0);
    EXPECT_EQ(delegate.clicked, (std::vector<int>{0}));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(alert->superview(), nullptr);

    auto three = std::make_shared<AlertView>("t", "m", &delegate, "取消", QStringList{"一", "二"});
    // The plain-text style adds a field that becomes first responder on show, so typed text lands
    // in it.
    three->setAlertViewStyle(AlertViewStyle::PlainTextInput);
    three->show();
    EXPECT_EQ(three->buttonTitleAtIndex(2), "二");
    EXPECT_EQ(three->firstOtherButtonIndex(), 1);
    ASSERT_NE(three->textFieldAtIndex(0), nullptr);
    EXPECT_TRUE(three->textFieldAtIndex(0)->isFirstResponder());
    window->typeText("abc");
    EXPECT_EQ(three->textFieldAtIndex(0)->text(), "abc");
    // The buttons are real buttons on screen.
    window->layoutIfNeeded();
    Button* second = nullptr;
    // Walks every subview for the button titled with the third button's title.
    std::function<void(View*)> find = [&](View* v) {
        if (auto* b = dynamic_cast<Button*>(v); b && b->currentTitle() == "二") second = b;
        for (auto& s : v->subviews()) find(s.get());
    };
    find(three.get());
    ASSERT_NE(second, nullptr);
    window->tap(second->convertPoint(second->bounds().center(), nullptr));
    // A real tap on that button reports its index, 2, and hides the alert.
    EXPECT_EQ(delegate.clicked.back(), 2);
    EXPECT_FALSE(three->isVisible());
}

TEST_F(WidgetTest, AnAlertTallerThanTheScreenScrollsItsMessageAndKeepsItsButtonOnScreen) {
    // A scanned QR text of 2,880 bytes shown as the message, on both screens.
    QString text = QStringLiteral("http://travel.lanqu.example/scan/");
    while (text.toUtf8().size() < 2880) text += QStringLiteral("岚渠古城");
    for (const bool fourInch : {true, false}) {
        SCOPED_TRACE(fourInch ? "4-inch" : "3.5-inch");
        // A fresh key window is made after the screen size is switched, for each size.
        Screen::main().setFourInch(fourInch);
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        struct Delegate : AlertViewDelegate {
            std::vector<int> clicked;
            void alertViewClickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
        } delegate;
        auto alert = std::make_shared<AlertView>("搜索结果", text, &delegate, "确定");
        alert->show();
        window->layoutIfNeeded();
        Button* ok = nullptr;
        Label* message = nullptr;
        std::function<void(View*)> find = [&](View* v) {
            if (auto* b = dynamic_cast<Button*>(v); b && b->currentTitle() == "确定") ok = b;
            if (auto* l = dynamic_cast<Label*>(v); l && l->text() == text) message = l;
            for (auto& sub : v->subviews()) find(sub.get());
        };
        find(alert.get());
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(message, nullptr);
        // The button lies wholly on the screen; the message is taller than the room it is shown in.
        const Rect button = ok->convertRect(ok->bounds(), nullptr);
        EXPECT_GE(button.y, 0);
        EXPECT_LE(button.y + button.height, window->bounds().height);
        ScrollView* scroll = alert->textScrollView();
        ASSERT_NE(scroll, nullptr);
        // The message label is taller than the scroll view that shows it.
        EXPECT_GT(message->frame().height, scroll->bounds().height);
        const Rect visible = scroll->convertRect(scroll->bounds(), nullptr);
        EXPECT_GE(visible.y, 0);

        // A drag up over the message brings its later lines into view.
        const double before = message->convertRect(message->bounds(), nullptr).y;
        const Point middle = visible.center();
        window->drag(middle, {middle.x, middle.y - 120});
        // advance(3) lets the drag's scrolling settle. The message then sits more than 60 points
        // higher, while the button keeps its exact rect.
        advance(3);
        EXPECT_LT(message->convertRect(message->bounds(), nullptr).y, before - 60);
        EXPECT_EQ(ok->convertRect(ok->bounds(), nullptr), button) << "the button stays where it was";

        // And the button closes the alert.
        window->tap(button.center());
        EXPECT_EQ(delegate.clicked, (std::vector<int>{0}));
        EXPECT_FALSE(alert->isVisible());
    }
}

TEST_F(WidgetTest, AShortAlertKeepsItsMessageWholeAndDoesNotScroll) {
    auto alert = std::make_shared<AlertView>("温馨提示", "网络异常，请检查...", nullptr, "取消", QStringList{"确定"});
    alert->show();
    window->layoutIfNeeded();
    ScrollView* scroll = alert->textScrollView();
    ASSERT_NE(scroll, nullptr);
    // A short message fits: the scroll view is as tall as its content, and scrolling is off.
    EXPECT_EQ(scroll->bounds().height, scroll->contentSize().height);
    EXPECT_FALSE(scroll->isScrollEnabled());
}

TEST_F(WidgetTest, AnAlertShownBeforeAnyWindowIsKeyAppearsOnTheWindowThatBecomesKey) {
    // With no key window, show marks the alert visible but gives it no superview.
    window.reset();  // no key window, as during the launch
    ASSERT_EQ(Window::keyWindow(), nullptr);
    auto alert = std::make_shared<AlertView>("温馨提示", "网络异常，请检查...", nullptr, "确定");
    alert->show();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->superview(), nullptr);

    auto shell = std::make_shared<Window>();
    auto content = std::make_shared<View>(shell->bounds());
    shell->addSubview(content);
    shell->makeKeyAndVisible();
    // The pending alert joins the window as soon as it becomes key, above the content already
    // there, and fills its bounds.
    ASSERT_EQ(alert->superview(), shell.get());
    EXPECT_EQ(shell->subviews().back().get(), alert.get()) << "the alert lies above the content";
    EXPECT_EQ(alert->frame(), shell->bounds());

    // It is on screen: its button takes the tap.
    Button* ok = nullptr;
    std::function<void(View*)> find = [&](View* v) {
        if (auto* b = dynamic_cast<Button*>(v); b && b->currentTitle() == "确定") ok = b;
        for (auto& s : v->subviews()) find(s.get());
    };
    find(alert.get());
    ASSERT_NE(ok, nullptr);
    shell->tap(ok->convertPoint(ok->bounds().center(), nullptr));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->superview(), nullptr);

    // An alert that is already on a window stays there when another window becomes key.
    alert->show();
    ASSERT_EQ(alert->superview(), shell.get());
    auto other = std::make_shared<Window>();
    other->makeKeyAndVisible();
    EXPECT_EQ(alert->superview(), shell.get());
    EXPECT_TRUE(other->subviews().empty());
}

TEST_F(WidgetTest, ActionSheetPutsDestructiveFirstAndCancelLast) {
    struct Delegate : ActionSheetDelegate {
        int clicked = -1;
        void actionSheetClickedButtonAtIndex(ActionSheet&, int i) override { clicked = i; }
    } delegate;
    auto sheet = std::make_shared<ActionSheet>("", &delegate, "取消", "", QStringList{"查看地图", "删除"});
    sheet->showInView(root.get());
    EXPECT_EQ(ActionSheet::topSheet(), sheet.get());
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "查看地图");
    // The other titles come first (0 and 1), and cancel follows them at 2.
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    // A tap on the dimmed area, at y 40, reports the cancel index and closes the sheet.
    window->tap({160, 40});  // the dimmed area: cancel
    EXPECT_EQ(delegate.clicked, 2);
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
    auto red = std::make_shared<ActionSheet>("", &delegate, "取消", "删除", QStringList{"一"});
    // A destructive title takes index 0, ahead of the one other title at 1, with cancel at 2.
    EXPECT_EQ(red->destructiveButtonIndex(), 0);
    EXPECT_EQ(red->cancelButtonIndex(), 2);
}

TEST_F(WidgetTest, ProgressOverlayShowsAndHidesItselfOnTheClock) {
    auto hud = ProgressHUD::showHUDAddedTo(root.get(), true);
    hud->setLabelText("正在加载...");
    EXPECT_TRUE(hud->isShowing());
    EXPECT_EQ(ProgressHUD::HUDForView(root.get()), hud.get());
    // Returns true when a HUD was found. It stays a subview while fading and leaves after
    // fadeDuration, so a second hide finds none and returns false.
    EXPECT_TRUE(ProgressHUD::hideHUDForView(root.get(), true));
    EXPECT_EQ(hud->superview(), root.get());  // fading out
    advance(ProgressHUD::fadeDuration);
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_FALSE(ProgressHUD::hideHUDForView(root.get(), true));

    // A toast: a custom view and a text, gone after a second.
    auto toast = std::make_shared<ProgressHUD>(root.get());
    root->addSubview(toast);
    toast->setMode(ProgressHUDMode::CustomView);
    toast->setCustomView(std::make_shared<View>(Rect{0, 0, 37, 37}));
    toast->setLabelText("暂无数据");
    toast->setRemoveFromSuperViewOnHide(true);
    // Shows for 1 second: still showing at 0.9, and after the remaining 0.1 plus the fade it is
    // hidden and, with removeFromSuperViewOnHide, removed.
    toast->showWhileWaiting(1.0);
    window->layoutIfNeeded();
    EXPECT_FALSE(toast->isHidden());
    EXPECT_EQ(toast->customView()->frame().size(), (Size{37, 37}));
    advance(0.9);
    EXPECT_TRUE(toast->isShowing());
    advance(0.1 + ProgressHUD::fadeDuration);
    EXPECT_FALSE(toast->isShowing());
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(WidgetTest, SmallControlsChangeValueOnTouch) {
    auto dots = std::make_shared<PageControl>(Rect{140, 500, 40, 20});
    dots->setNumberOfPages(3);
    root->addSubview(dots);
    int pageChanges = 0;
    dots->addAction(ControlEventValueChanged, [&](Control&) { ++pageChanges; });
    // x 175 lies right of the control's centre at 160, so the page moves from 0 to 1 with one
    // change event.
    window->tap({175, 510});
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_EQ(pageChanges, 1);
    dots->setCurrentPage(7);
    // Out-of-range pages are clamped: 7 becomes the last page, 2.
    EXPECT_EQ(dots->currentPage(), 2);

    auto toggle = std::make_shared<Switch>(Rect{10, 10, 0, 0});
    root->addSubview(toggle);
    // The tap at (20, 20) reaches a switch made with zero size at (10, 10), so it takes a size of
    // its own.
    window->tap({20, 20});
    EXPECT_TRUE(toggle->isOn());

    // A touch on the track brings the thumb's centre (24 points wide: over 12 to 188) under the finger.
    auto slider = std::make_shared<Slider>(Rect{0, 100, 200, 30});
    root->addSubview(slider);
    std::vector<double> values;
    slider->addAction(ControlEventValueChanged, [&](Control& c) { values.push_back(static_cast<Slider&>(c).value()); });
    // Over 200 points the 24-point thumb's centre runs from 12 to 188, i.e. 176 points. Ending at
    // x 144 gives (144 - 12) / 176 = 0.75.
    window->drag({100, 115}, {144, 115}, 3);
    EXPECT_DOUBLE_EQ(slider->value(), 0.75);
    EXPECT_FALSE(values.empty());
    slider->setValue(std::nan(""));  // an unknown duration leaves the value alone
    EXPECT_DOUBLE_EQ(slider->value(), 0.75);
    // NaN leaves the value as it was, and 3 is clamped to 1.
    slider->setValue(3);
    EXPECT_DOUBLE_EQ(slider->value(), 1);
}

}  // namespace
