// The desktop window's keyboard on text fields and text views: Qt's key events go to the shell's
// window widget, as a person's keys do, after a tap has put the caret into the text. Typing,
// Backspace and Delete edit where the caret is; the arrow keys, Home and End move it, with Shift
// they stretch the selection; the usual shortcuts select all, copy, cut and paste through the
// system clipboard (never out of a secure field); Tab goes to the next text input. The delegate
// hears every change with the range it replaces; the caret is drawn where it is.
#include "platform/render/Renderer.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Font.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "tests/support/Fixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each Chinese character of the tests' texts is one em wide: 20 points at the fields' size.
constexpr double kEm = 20;

// One change the delegate was asked about.
struct Change {
    int location, length;
    QString text;
    bool operator==(const Change&) const = default;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << "(" << c.location << ", " << c.length << ", \"" << c.text.toStdString() << "\")";
}

class Recorder : public pf::TextFieldDelegate, public pf::TextViewDelegate {
public:
    std::vector<Change> changes;
    bool refuseDigits = false;
    bool textFieldShouldChangeCharactersInRange(pf::TextField&, int location, int length, const QString& text) override {
        return take(location, length, text);
    }
    bool textViewShouldChangeTextInRange(pf::TextView&, int location, int length, const QString& text) override {
        return take(location, length, text);
    }

private:
    bool take(int location, int length, const QString& text) {
        if (refuseDigits && !text.isEmpty() && text.at(0).isDigit()) return false;
        changes.push_back({location, length, text});
        return true;
    }
};

// Two fields, a secure one and a text view, one below the other, in the desktop window.
class KeyboardTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        pf::Screen::main().setFourInch(true);
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        auto root = std::make_shared<pf::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->view()->setBackgroundColor(pf::Color::white());
        field = addField({20, 100, 280, 40});
        secure = addField({20, 160, 280, 40});
        secure->setSecureTextEntry(true);
        secure->setText("口令密码");
        text = std::make_shared<pf::TextView>(pf::Rect{20, 220, 280, 120});
        text->setFont(pf::Font::systemFont(kEm));
        text->setDelegate(&recorder);
        root->view()->addSubview(text);
        window->layoutIfNeeded();
        widget = pf::shell::desktopWidget(*window);
        pf::Pasteboard::setString("剪贴");
    }
    void TearDown() override {
        widget.reset();
        window.reset();
        Fixture::TearDown();
    }
    std::shared_ptr<pf::TextField> addField(const pf::Rect& frame) {
        auto f = std::make_shared<pf::TextField>(frame);
        f->setFont(pf::Font::systemFont(kEm));
        f->setDelegate(&recorder);
        window->rootViewController()->view()->addSubview(f);
        return f;
    }

    // A key as the window's widget gets it from the desktop.
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& typed = {}) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, typed);
        QCoreApplication::sendEvent(widget.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, typed);
        QCoreApplication::sendEvent(widget.get(), &release);
    }
    // Keys by name ("Left", "Shift+Home", "Ctrl+C", "Tab"), or typed text in quotes ("'x'").
    void keys(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            if (name.size() >= 2 && name.front() == '\'') {
                for (const QChar c : QString::fromStdString(name.substr(1, name.size() - 2))) {
                    const int code = c.unicode() < 128 && c.isLetterOrNumber() ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
                    key(code, Qt::NoModifier, QString(c));
                }
                continue;
            }
            Qt::KeyboardModifiers modifiers = Qt::NoModifier;
            QString rest = QString::fromStdString(name);
            if (rest.startsWith("Shift+")) {
                modifiers |= Qt::ShiftModifier;
                rest = rest.mid(6);
            }
            if (rest.startsWith("Ctrl+")) {
                modifiers |= Qt::ControlModifier;
                rest = rest.mid(5);
            }
            static const std::map<QString, int> codes = {
                {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
                {"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"Delete", Qt::Key_Delete},
                {"Backspace", Qt::Key_Backspace}, {"Tab", Qt::Key_Tab}, {"Return", Qt::Key_Return},
                {"A", Qt::Key_A}, {"C", Qt::Key_C}, {"X", Qt::Key_X}, {"V", Qt::Key_V}};
            const auto it = codes.find(rest);
            ASSERT_NE(it, codes.end()) << name;
            key(it->second, modifiers);
        }
    }
    // A tap on the text rectangle of a field, `ems` characters in.
    void tapInto(pf::TextField& f, double ems) {
        const pf::Rect r = f.convertRect(f.textRectForBounds(f.bounds()), nullptr);
        window->tap({r.x + ems * kEm, r.y + r.height / 2});
    }
    // Where the caret shows in the window (points), from the picture: the middle of the columns
    // of the tint's colour inside the rectangle; -1 when none.
    double caretShownIn(const pf::Rect& area, const pf::Color& tint) const {
        const QImage picture = pf::Renderer::renderWindow(*window, 2.0);
        const QColor want = tint.toQColor();
        double sum = 0;
        int count = 0;
        for (int y = int(area.y * 2); y < int(area.maxY() * 2); ++y) {
            for (int x = int(area.x * 2); x < int(area.maxX() * 2); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (std::abs(c.red() - want.red()) < 8 && std::abs(c.green() - want.green()) < 8 &&
                    std::abs(c.blue() - want.blue()) < 8) {
                    sum += x;
                    ++count;
                }
            }
        }
        return count == 0 ? -1 : sum / count / 2.0;
    }

    std::shared_ptr<pf::Window> window;
    std::unique_ptr<QWidget> widget;
    std::shared_ptr<pf::TextField> field, secure;
    std::shared_ptr<pf::TextView> text;
    Recorder recorder;
};

TEST_F(KeyboardTest, KeysEditAFieldWhereTheCaretIsAndTheDelegateHearsTheRealRange) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        QString text;
        std::vector<Change> changes;
        QString clipboard = "剪贴";
    };
    // Each case starts with "一二三四" and the caret put between 二 and 三 by a tap.
    const std::vector<Case> cases = {
        {"typing at the tapped place", {"'x'"}, "一二x三四", {{2, 0, "x"}}},
        {"left, then typing", {"Left", "'x'"}, "一x二三四", {{1, 0, "x"}}},
        {"right past the end stays there", {"Right", "Right", "Right", "'x'"}, "一二三四x", {{4, 0, "x"}}},
        {"home", {"Home", "'xy'"}, "xy一二三四", {{0, 0, "x"}, {1, 0, "y"}}},
        {"end", {"End", "'x'"}, "一二三四x", {{4, 0, "x"}}},
        {"up and down: the start and the end of one line", {"Up", "'x'", "Down", "'y'"}, "x一二三四y",
         {{0, 0, "x"}, {5, 0, "y"}}},
        {"delete: the character after", {"Delete"}, "一二四", {{2, 1, ""}}},
        {"backspace: the character before", {"Backspace"}, "一三四", {{1, 1, ""}}},
        {"a selection stretched back, then deleted", {"Shift+Left", "Shift+Left", "Backspace"}, "三四", {{0, 2, ""}}},
        {"a selection stretched on, then typed over", {"Shift+Right", "'x'"}, "一二x四", {{2, 1, "x"}}},
        {"left ends a selection at its start", {"Shift+Left", "Left", "'x'"}, "一x二三四", {{1, 0, "x"}}},
        {"select all, then typing", {"Ctrl+A", "'x'"}, "x", {{0, 4, "x"}}},
        {"select all, copy, end, paste", {"Ctrl+A", "Ctrl+C", "End", "Ctrl+V"}, "一二三四一二三四", {{4, 0, "一二三四"}},
         "一二三四"},
        {"select all, cut", {"Ctrl+A", "Ctrl+X"}, "", {{0, 4, ""}}, "一二三四"},
        {"paste at the caret", {"Ctrl+V"}, "一二剪贴三四", {{2, 0, "剪贴"}}},
        {"a stretched selection copied", {"Shift+End", "Ctrl+C", "Home", "Ctrl+V"}, "三四一二三四", {{0, 0, "三四"}}, "三四"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->endEditing(true);
        field->setText("一二三四");
        pf::Pasteboard::setString("剪贴");
        tapInto(*field, 2.2);
        ASSERT_TRUE(field->isFirstResponder());
        ASSERT_EQ(field->selectedRange(), (pf::TextRange{2, 0}));
        recorder.changes.clear();
        keys(c.keys);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(recorder.changes, c.changes);
        EXPECT_EQ(pf::Pasteboard::string(), c.clipboard);
    }
}

TEST_F(KeyboardTest, ATapPutsTheCaretWhereItLandsAndItIsDrawnThere) {
    field->setText("一二三四");
    const pf::Rect r = field->convertRect(field->textRectForBounds(field->bounds()), nullptr);
    for (const double ems : {0.3, 1.4, 3.8}) {
        SCOPED_TRACE(ems);
        tapInto(*field, ems);
        const int at = static_cast<int>(std::lround(ems));
        EXPECT_EQ(field->selectedRange(), (pf::TextRange{at, 0}));
        EXPECT_NEAR(caretShownIn(r, field->tintColor()), r.x + at * kEm + 1, 1.5);
    }
    // The arrows move the drawn caret too.
    keys({"Left", "Left"});
    EXPECT_NEAR(caretShownIn(r, field->tintColor()), r.x + 2 * kEm + 1, 1.5);
}

TEST_F(KeyboardTest, ATextLongerThanTheFieldMovesSoThatTheCaretShowsAndTapsFollowIt) {
    field->setText(QString(30, QChar(0x4e00)));  // 30 ems in a field of 14
    const pf::Rect r = field->convertRect(field->textRectForBounds(field->bounds()), nullptr);
    tapInto(*field, 2);
    EXPECT_EQ(field->selectedRange(), (pf::TextRange{2, 0}));
    EXPECT_NEAR(caretShownIn(r, field->tintColor()), r.x + 2 * kEm + 1, 1.5);
    keys({"End"});
    EXPECT_NEAR(caretShownIn(r, field->tintColor()), r.maxX() - 1, 1.5) << "at the field's right end";
    // The text shows its end now: a tap a character left of the caret lands before the last one.
    window->tap({r.maxX() - kEm - 2, r.y + r.height / 2});
    EXPECT_EQ(field->selectedRange(), (pf::TextRange{29, 0}));
}

TEST_F(KeyboardTest, AScriptsKeysEditAsTheWindowsDo) {
    field->setText("一二三四");
    tapInto(*field, 2);
    QString error;
    EXPECT_EQ(pf::shell::runScriptLines(*window, {"key Left", "type x", "key End", "key Shift+Left", "type y", "key Ctrl+A",
                                                  "key Ctrl+C", "key Tab", "type z", "key Shift+Tab", "key Home", "key Delete"},
                                        &error),
              0)
        << error.toStdString();
    EXPECT_EQ(field->text(), "x二三y");
    EXPECT_EQ(secure->text(), "口令密码z");
    EXPECT_EQ(pf::Pasteboard::string(), "一x二三y");
}

TEST_F(KeyboardTest, ASecureFieldNeverCopiesOrCutsButTakesTypingAndPaste) {
    tapInto(*secure, 4);
    ASSERT_TRUE(secure->isFirstResponder());
    keys({"Ctrl+A", "Ctrl+C"});
    EXPECT_EQ(pf::Pasteboard::string(), "剪贴");
    keys({"Ctrl+X"});
    EXPECT_EQ(secure->text(), "口令密码");
    EXPECT_EQ(pf::Pasteboard::string(), "剪贴");
    keys({"Ctrl+V"});
    EXPECT_EQ(secure->text(), "剪贴") << "the selection is replaced by what is pasted";
}

TEST_F(KeyboardTest, ARefusedChangeLeavesTextAndCaretAsTheyWere) {
    field->setText("一二三四");
    tapInto(*field, 1);
    recorder.refuseDigits = true;
    keys({"'1'", "'x'"});
    EXPECT_EQ(field->text(), "一x二三四");
    EXPECT_EQ(recorder.changes, (std::vector<Change>{{1, 0, "x"}}));
}

TEST_F(KeyboardTest, TabGoesToTheNextTextInputOnScreenAndShiftTabBack) {
    tapInto(*field, 0);
    ASSERT_TRUE(field->isFirstResponder());
    const std::vector<std::pair<std::string, pf::View*>> steps = {
        {"Tab", secure.get()},       {"Tab", text.get()},           {"Tab", field.get()},
        {"Shift+Tab", text.get()}, {"Shift+Tab", secure.get()}, {"Shift+Tab", field.get()}};
    for (const auto& [name, next] : steps) {
        SCOPED_TRACE(name);
        keys({name});
        EXPECT_TRUE(next->isFirstResponder());
    }
    // A hidden field is passed over.
    secure->setHidden(true);
    keys({"Tab"});
    EXPECT_TRUE(text->isFirstResponder());
}

TEST_F(KeyboardTest, ATextViewEditsWhereTheCaretIsLineByLine) {
    text->setText("一二三\n四五六");
    const double lineHeight = text->font().lineHeight();
    const pf::Rect r = text->convertRect(text->bounds(), nullptr);
    const pf::EdgeInsets in = text->textContainerInset();
    // A tap on the second line, a character in.
    window->tap({r.x + in.left + 1.2 * kEm, r.y + in.top + 1.5 * lineHeight});
    ASSERT_TRUE(text->isFirstResponder());
    EXPECT_EQ(text->selectedRange(), (pf::TextRange{5, 0}));
    keys({"Up"});
    EXPECT_EQ(text->selectedRange(), (pf::TextRange{1, 0})) << "a line up, as far in";
    keys({"Down"});
    EXPECT_EQ(text->selectedRange(), (pf::TextRange{5, 0}));
    keys({"Up", "'x'"});
    EXPECT_EQ(text->text(), "一x二三\n四五六");
    keys({"End", "Delete"});
    EXPECT_EQ(text->text(), "一x二三四五六") << "the line break at the line's end";
    keys({"Shift+Home", "Ctrl+X", "Return", "Ctrl+V"});
    EXPECT_EQ(text->text(), "\n一x二三四五六");
    EXPECT_EQ(pf::Pasteboard::string(), "一x二三");
    EXPECT_EQ(recorder.changes,
              (std::vector<Change>{{1, 0, "x"}, {4, 1, ""}, {0, 4, ""}, {0, 0, "\n"}, {1, 0, "一x二三"}}));
}

}  // namespace
