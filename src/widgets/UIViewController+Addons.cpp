/*
 * Dresses a view controller with a title rule, toasts, alerts whose answers go to callbacks, a
 * right bar button with a callback and a process-wide wait view. It also gives byte-size text, tag
 * stripping and a blocking image download into Documents. Screen state sits on the controller
 * under fixed associated keys: one shared AlertAnswer delegate, the latest cancel and other
 * callbacks, and the right button with its callback. Alerts answer through AlertAnswer to
 * alertViewClickedButtonAtIndex, which reads the callbacks kept at that moment. So a second alert
 * shown before the first is answered takes over the first's callbacks.
 */
#include "src/widgets/UIViewController+Addons.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileWriter.h"
#include "platform/net/SynchronousRequest.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/overlays/ProgressHUD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// Each store under one of these keys overwrites the earlier value, so a screen holds only one set
// of alert callbacks and one right-item callback.
const QString kAlertDelegate = QStringLiteral("UIViewController+Addons.alertDelegate");
const QString kAlertCancel = QStringLiteral("UIViewController+Addons.alertCancel");
const QString kAlertOther = QStringLiteral("UIViewController+Addons.alertOther");
const QString kRightButton = QStringLiteral("UIViewController+Addons.rightButton");
const QString kRightBlock = QStringLiteral("UIViewController+Addons.rightBlock");

using CancelCallback = std::function<void(const QString& text)>;
using OtherCallback = std::function<void(const QString& text, int index)>;

// The screen's stand-in as the delegate of its alerts (kept with the screen).
class AlertAnswer : public pf::AlertViewDelegate {
public:
    // The controller is held through pf::Weak and checked on each answer, so an answer with no
    // controller left does nothing.
    explicit AlertAnswer(pf::ViewController* controller) : controller_(controller) {}
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override {
        if (pf::ViewController* c = controller_.get()) ::alertViewClickedButtonAtIndex(*c, alert, index);
    }

private:
    pf::Weak<pf::ViewController> controller_;
};

// Answers a default T (an empty callback, a null pointer) when the key is missing or holds a value
// of another type.
template <class T>
T kept(pf::ViewController& controller, const QString& key) {
    if (!controller.hasAssociated(key)) return T();
    const T* value = std::any_cast<T>(&controller.associated(key));
    return value ? *value : T();
}

pf::AlertViewDelegate* alertDelegate(pf::ViewController& controller) {
    // Made once per controller and then reused, so every alert on a screen shares one delegate.
    if (!controller.hasAssociated(kAlertDelegate)) {
        controller.associated(kAlertDelegate) = std::make_shared<AlertAnswer>(&controller);
    }
    // The alert gets a raw pointer, while the controller's kept shared_ptr owns the delegate.
    return kept<std::shared_ptr<AlertAnswer>>(controller, kAlertDelegate).get();
}

void showCallbackAlert(pf::ViewController& controller, const QString& title, const QString& message,
                       const QString& cancelButtonTitle, const QStringList& otherButtonTitles, bool withField,
                       CancelCallback onCancel, OtherCallback onOther) {
    // The callbacks are stored before the alert shows, replacing those of any earlier alert that
    // may still be on screen.
    controller.associated(kAlertCancel) = std::move(onCancel);
    controller.associated(kAlertOther) = std::move(onOther);
    auto alert = std::make_shared<pf::AlertView>(title, message, alertDelegate(controller), cancelButtonTitle,
                                                 otherButtonTitles);
    if (withField) alert->setAlertViewStyle(pf::AlertViewStyle::PlainTextInput);
    alert->show();
}

std::shared_ptr<pf::View>& sharedWaitView() {
    // This function-local static holds one wait view for the whole process; it is made on the
    // first showWaitview and never released.
    static std::shared_ptr<pf::View> view;
    return view;
}

// The address's host and path segments as a path relative to Documents: empty, "." and ".."
// segments are dropped, so it never climbs out. Empty when no path segment is left to name a file.
QString localRelativePath(const QUrl& url) {
    const auto usable = [](const QString& s) {
        return !s.isEmpty() && s != QLatin1String(".") && s != QLatin1String("..");
    };
    QStringList parts;
    // Segments are filtered one at a time, so a ".." is dropped, not taken as a step up, and no
    // order of segments reaches above Documents.
    for (const QString& s : url.path(QUrl::FullyDecoded).split('/')) {
        if (usable(s)) parts << s;
    }
    // A host with no usable path segment gives an empty path, which saveImage treats as a failure.
    if (parts.isEmpty()) return {};
    const QString host = url.host();
    if (usable(host)) parts.prepend(host);
    return parts.join('/');
}

// How long one picture may take to arrive.
constexpr double kPictureSeconds = 20;

}  // namespace

void setTitle(pf::ViewController& controller, const QString& title) {
    // The length counts UTF-16 code units: 12 stay a plain title, and 13 or more switch to the
    // label.
    if (title.size() < 13) {
        controller.navigationItem()->setTitle(title);
        return;
    }
    // The width is fixed at 320 points, whatever the width of the screen.
    auto label = std::make_shared<pf::Label>(pf::Rect{0, 0, 320, 44});
    label->setBackgroundColor(pf::Color::clear());
    label->setFont(pf::Font::systemFont(17));
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setText(title);
    label->layer().shadowOffset = {1, 1};
    controller.navigationItem()->setTitleView(label);
}

void showAlertWIthMessage(pf::ViewController& controller, const QString& message, const QString& imageName) {
    pf::View* host = controller.view();
    auto hud = std::make_shared<pf::ProgressHUD>(host);
    host->addSubview(hud);
    hud->setCustomView(std::make_shared<pf::ImageView>(pf::Image::named(imageName)));
    hud->setMode(pf::ProgressHUDMode::CustomView);
    hud->setLabelText(message);
    hud->showWhileWaiting(1.0, true);
}

void showAlertWithMessage(pf::ViewController&, const QString& message, const QString& title) {
    // No delegate is given, so pressing the button reaches no callback.
    auto alert = std::make_shared<pf::AlertView>(title, message, nullptr, QStringLiteral("确定"));
    alert->show();
}

void showAlertViewWithTitle(pf::ViewController& controller, const QString& title, const QString& message,
                            const QString& cancelButtonTitle, const QStringList& otherButtonTitles,
                            std::function<void()> onCancel, std::function<void(int index)> onOther) {
    CancelCallback cancel;
    // An empty callback stays empty instead of being wrapped, so kept<> later finds nothing and
    // the answer is skipped.
    if (onCancel) cancel = [onCancel](const QString&) { onCancel(); };
    OtherCallback other;
    if (onOther) other = [onOther](const QString&, int index) { onOther(index); };
    showCallbackAlert(controller, title, message, cancelButtonTitle, otherButtonTitles, false, std::move(cancel),
                      std::move(other));
}

void showFieldAlertViewWithTitle(pf::ViewController& controller, const QString& title, const QString& message,
                                 const QString& cancelButtonTitle, const QStringList& otherButtonTitles,
                                 std::function<void(const QString& text)> onCancel,
                                 std::function<void(const QString& text, int index)> onOther) {
    showCallbackAlert(controller, title, message, cancelButtonTitle, otherButtonTitles, true, std::move(onCancel),
                      std::move(onOther));
}

void alertViewClickedButtonAtIndex(pf::ViewController& controller, pf::AlertView& alert, int index) {
    QString text;
    // Only field alerts have a text field; every other answer passes an empty string.
    if (alert.alertViewStyle() == pf::AlertViewStyle::PlainTextInput) {
        if (pf::TextField* field = alert.textFieldAtIndex(0)) text = field->text();
    }
    if (index == alert.cancelButtonIndex()) {
        if (auto cancel = kept<CancelCallback>(controller, kAlertCancel)) cancel(text);
    } else if (auto other = kept<OtherCallback>(controller, kAlertOther)) {
        // The shift is always one, whatever cancelButtonIndex is. With cancel at 0, the first
        // other button arrives as 1 and is passed as 0.
        other(text, index - 1);
    }
}

void setNavigationRightItem(pf::ViewController& controller, std::shared_ptr<pf::Image> image,
                            std::function<void()> block) {
    setNavigationRightItem(controller, std::move(image), QString(), std::move(block));
}

void setNavigationRightItem(pf::ViewController& controller, std::shared_ptr<pf::Image> image, const QString& title,
                            std::function<void()> block) {
    // The button is made once; later calls ignore their image and title and only replace the
    // callback.
    if (!navigationRightButton(controller)) {
        auto button = std::make_shared<pf::Button>(pf::ButtonType::Custom);
        if (image) {
            button->setFrame({{0, 0}, image->size()});
            button->setBackgroundImage(image, pf::ControlStateNormal);
        } else {
            const pf::Size s = pf::Font::systemFont(16).boundingSize(title, {0, 40});
            button->setFrame({{0, 0}, s});
        }
        button->setTitle(title, pf::ControlStateNormal);
        button->titleLabel()->setFont(pf::Font::systemFont(16));
        // The action looks the callback up by key at tap time, so replacing the callback needs no
        // new target on the button.
        button->addAction(pf::ControlEventTouchUpInside, pf::deliveryTo(&controller, [](pf::ViewController& c, pf::Control& sender) {
            handleActionForTouchUpInside(c, sender);
        }));
        controller.navigationItem()->setRightBarButtonItem(std::make_shared<pf::BarButtonItem>(button));
        // The button's presence under this key is what marks it as made for navigationRightButton
        // and later calls.
        controller.associated(kRightButton) = button;
    }
    controller.associated(kRightBlock) = std::move(block);
}

void handleActionForTouchUpInside(pf::ViewController& controller, pf::Control&) {
    if (auto block = kept<std::function<void()>>(controller, kRightBlock)) block();
}

pf::Button* navigationRightButton(pf::ViewController& controller) {
    return kept<std::shared_ptr<pf::Button>>(controller, kRightButton).get();
}

void showWaitview(pf::ViewController& controller) {
    pf::View* host = controller.view();
    std::shared_ptr<pf::View>& view = sharedWaitView();
    if (!view) {
        const pf::Rect b = host->bounds();
        // The frame is set only here: host bounds of 320 × 480 give (80, 215, 160, 50), and later
        // screens get that same frame.
        view = std::make_shared<pf::View>(pf::Rect{(b.width - 160) / 2, (b.height - 50) / 2, 160, 50});
        view->setAlpha(0.8);
        view->setBackgroundColor(pf::Color::black());
        view->layer().cornerRadius = 8;
        auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::White);
        spinner->setFrame({10, 10, 30, 30});
        spinner->startAnimating();
        view->addSubview(spinner);
        auto label = std::make_shared<pf::Label>(pf::Rect{50, 15, 100, 20});
        label->setBackgroundColor(pf::Color::clear());
        label->setText(QStringLiteral("正在加载,请稍后..."));
        label->setTextColor(pf::Color::white());
        label->setFont(pf::Font::named(QStringLiteral("Arial"), 12));
        view->addSubview(label);
    }
    host->addSubview(view);
    // removeWaitview re-enables the view of the controller it is given, so it must get the same
    // screen to undo this.
    host->setUserInteractionEnabled(false);
}

void removeWaitview(pf::ViewController& controller) {
    controller.view()->setUserInteractionEnabled(true);
    // Before the first show the static is null, and nothing is removed.
    if (auto& view = sharedWaitView()) view->removeFromSuperview();
}

pf::View* waitView() { return sharedWaitView().get(); }

QString getDataSizeString(int size) {
    // Sizes use integer division: 1536 gives "1K". An int stays below 2G, so the G branch only
    // ever shows "1G". Negative sizes fall into the byte branch, as "-5B".
    constexpr int K = 1024, M = 1048576, G = 1073741824;
    if (size < K) return QStringLiteral("%1B").arg(size);
    if (size < M) return QStringLiteral("%1K").arg(size / K);
    if (size >= G) return QStringLiteral("%1G").arg(size / G);
    const int whole = size / M, rest = size % M;
    if (rest == 0) return QStringLiteral("%1M").arg(whole);
    // One digit for the rest, counted in steps of 102400 bytes: under 51200 is 0, under 102400
    // is 1; from 512000 on one more than the steps (so 5 is never shown), at most 9.
    constexpr int step = 102400;
    int digit = 0;
    // Tracing 1572864: whole is 1 and rest is 524288, which is at least 512000 and is 5 steps, so
    // the digit is 6 and the text is "1.6M".
    if (rest < step / 2) digit = 0;
    else if (rest < step) digit = 1;
    else if (rest < 5 * step) digit = rest / step;
    else digit = std::min(rest / step + 1, 9);
    return QStringLiteral("%1.%2M").arg(whole).arg(digit);
}

QString filterHTML(const QString& text) {
    QString out = text;
    qsizetype from = 0;
    while (true) {
        // Positions come from the original text, while removal acts on the copy. Each tag's text
        // is removed from out everywhere it occurs, not just at that spot.
        const qsizetype open = text.indexOf('<', from);
        if (open < 0) break;
        const qsizetype close = text.indexOf('>', open);
        if (close < 0) break;  // a "<" without a later ">" removes nothing
        // For "x<<b>y" the tag is "<<b>", because the search for ">" starts at the first "<"; the
        // result is "xy".
        out.remove(text.mid(open, close - open) + '>');
        from = close;
    }
    return out;
}

// A copy under Documents that is not a whole picture is dropped and fetched again; a new copy is
// kept only when its transfer ended whole and it is a picture the decoder takes. The body goes
// into a temporary file beside the copy as it arrives (never held whole in memory), which is
// renamed into place once whole.
QString saveImage(const QString& address) {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // Only http and https addresses are fetched; anything else, or an invalid address, gives
    // empty.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return {};
    const QString relative = localRelativePath(url);
    if (relative.isEmpty()) return {};
    const QDir documents(pf::home::documents());
    const QString path = documents.filePath(relative);
    if (QFileInfo(path).isFile()) {
        // A copy that is not a whole picture (cut short by an older download, damaged) goes.
        if (pf::picture::isDecodable(pf::picture::inspectFile(path))) return path;
        QFile::remove(path);
    }

    pf::URLRequest request;
    request.url = url;
    request.timeoutInterval = kPictureSeconds;
    // The body is capped at the decoder's own file-size limit, so no download is kept that the
    // decoder would refuse for size.
    request.maximumBodyBytes = pf::picture::maximumFileBytes;
    // The host and path folders must exist before the writer opens its file beside the copy.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return {};
    pf::FileWriter file(path);
    if (!file.open()) return {};
    const pf::HttpResponse response = pf::sendSynchronousRequest(request, &file);
    // A failed transfer leaves nothing: the temporary file goes with `file`.
    if (response.failed() || response.statusCode < 200 || response.statusCode > 299 || !file.commit()) return {};
    // Only a picture is kept: an error page or a cut-off file is no download.
    if (!pf::picture::isDecodable(pf::picture::inspectFile(path))) {
        QFile::remove(path);
        return {};
    }
    return path;
}
