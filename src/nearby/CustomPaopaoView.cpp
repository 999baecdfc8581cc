/*
 * Builds the place callout in code under its layout name and turns its three button taps into
 * delegate calls. The bubble fills the view, and the centred name label and the buttons lie over
 * it. Each button targets the view itself. Its action reads the label's current text, or the
 * coordinate or uid set on the view, and passes them on. Nothing is called when no delegate is
 * set.
 */
#include "src/nearby/CustomPaopaoView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "src/nearby/CalloutBubble.h"

CustomPaopaoView::CustomPaopaoView(const pf::Rect& frame) : pf::View(frame) {
    setBackgroundColor(pf::Color::clear());
    setOpaque(false);
}

void CustomPaopaoView::registerLayout() {
    // This registers unconditionally; loadTheView checks Nib::exists before calling it.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        const pf::Size size = CalloutBubble::size;
        auto view = std::make_shared<CustomPaopaoView>(pf::Rect{0, 0, size.width, size.height});
        view->addSubview(std::make_shared<CalloutBubble>(pf::Rect{0, 0, size.width, size.height}));
        auto name = std::make_shared<pf::Label>(pf::Rect{10, 8, size.width - 20, 30});
        name->setFont(pf::Font::boldSystemFont(15));
        name->setTextColor(pf::Color::rgb(40, 40, 40));
        name->setTextAlignment(pf::TextAlignment::Center);
        name->setBackgroundColor(pf::Color::clear());
        view->addSubview(name);
        view->name_ = name.get();
        // Three 56-point buttons with two 10-point gaps span 188 points, so on the 208-point
        // bubble left is (208 − 188) / 2 = 10.
        const double w = 56, gap = 10, left = (size.width - 3 * w - 2 * gap) / 2;
        auto nav = CalloutBubble::makeButton({left, 50, w, 32}, QStringLiteral("导航"));
        auto image = CalloutBubble::makeButton({left + w + gap, 50, w, 32}, QStringLiteral("图片"));
        auto detail = CalloutBubble::makeButton({left + 2 * (w + gap), 50, w, 32}, QStringLiteral("详情"));
        // The buttons target the same view they are added to, through its raw pointer.
        CustomPaopaoView* self = view.get();
        nav->addTarget(self, &CustomPaopaoView::goNavigation, pf::ControlEventTouchUpInside);
        image->addTarget(self, &CustomPaopaoView::imageClick, pf::ControlEventTouchUpInside);
        detail->addTarget(self, &CustomPaopaoView::detailClick, pf::ControlEventTouchUpInside);
        for (const auto& b : {nav, image, detail}) view->addSubview(b);
        return std::vector<std::shared_ptr<pf::View>>{view};
    });
}

std::shared_ptr<CustomPaopaoView> CustomPaopaoView::loadTheView() {
    const QString name = QString::fromLatin1(layoutName);
    if (!pf::Nib::exists(name)) registerLayout();
    const auto views = pf::Nib::load(name, nullptr);
    return views.empty() ? nullptr : std::dynamic_pointer_cast<CustomPaopaoView>(views.front());
}

void CustomPaopaoView::goNavigation() {
    if (CustomPaopaoViewDelegate* d = delegate()) {
        // If the label is gone, the delegate receives an empty title.
        d->navigationCilckPaopaoView(*this, coordinate, name() ? name()->text() : QString());
    }
}

void CustomPaopaoView::imageClick() {
    if (CustomPaopaoViewDelegate* d = delegate()) d->imageCilckPaopaoView(*this, name() ? name()->text() : QString());
}

void CustomPaopaoView::detailClick() {
    // The details action passes uid rather than the title.
    if (CustomPaopaoViewDelegate* d = delegate()) d->detailCilckPaopaoView(*this, uid);
}
