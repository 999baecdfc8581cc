/*
 * Builds the attraction callout in code under its layout name and forwards its four button taps to
 * the delegate. The layout matches the place callout, but it has four narrower buttons. The bubble
 * is also kept strongly in view_, while the label and button outlets are weak. Each action reads
 * the current title through titleText, or the coordinate or uid set on the view. Nothing is called
 * when no delegate is set.
 */
#include "src/nearby/HotelPopView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "src/nearby/CalloutBubble.h"

HotelPopView::HotelPopView(const pf::Rect& frame) : pf::View(frame) {
    setBackgroundColor(pf::Color::clear());
    setOpaque(false);
}

void HotelPopView::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        const pf::Size size = CalloutBubble::size;
        auto pop = std::make_shared<HotelPopView>(pf::Rect{0, 0, size.width, size.height});
        auto bubble = std::make_shared<CalloutBubble>(pf::Rect{0, 0, size.width, size.height});
        pop->addSubview(bubble);
        // view_ holds the bubble with a shared pointer, in addition to its place among the
        // subviews.
        pop->view_ = bubble;
        auto title = std::make_shared<pf::Label>(pf::Rect{10, 8, size.width - 20, 30});
        title->setFont(pf::Font::boldSystemFont(15));
        title->setTextColor(pf::Color::rgb(40, 40, 40));
        title->setTextAlignment(pf::TextAlignment::Center);
        title->setBackgroundColor(pf::Color::clear());
        pop->addSubview(title);
        pop->title_ = title.get();
        // Four 44-point buttons with three 5-point gaps span 191 points, so left is (208 − 191) /
        // 2 = 8.5, and at(i) shifts each button by 49 points.
        const double w = 44, gap = 5, left = (size.width - 4 * w - 3 * gap) / 2;
        auto at = [&](int i) { return pf::Rect{left + i * (w + gap), 50, w, 32}; };
        auto nav = CalloutBubble::makeButton(at(0), QStringLiteral("导航"));
        auto icon = CalloutBubble::makeButton(at(1), QStringLiteral("图片"));
        auto sound = CalloutBubble::makeButton(at(2), QStringLiteral("语音"));
        auto details = CalloutBubble::makeButton(at(3), QStringLiteral("详情"));
        HotelPopView* self = pop.get();
        nav->addTarget(self, &HotelPopView::navBtnClick, pf::ControlEventTouchUpInside);
        icon->addTarget(self, &HotelPopView::imageBtnClick, pf::ControlEventTouchUpInside);
        sound->addTarget(self, &HotelPopView::soundBtnClick, pf::ControlEventTouchUpInside);
        details->addTarget(self, &HotelPopView::detailsClick, pf::ControlEventTouchUpInside);
        for (const auto& b : {nav, icon, sound, details}) pop->addSubview(b);
        pop->nav_ = nav.get();
        pop->icon_ = icon.get();
        pop->sound_ = sound.get();
        // voiceBut_ holds the "详情" button and sound_ holds the "语音" button.
        pop->voiceBut_ = details.get();
        return std::vector<std::shared_ptr<pf::View>>{pop};
    });
}

std::shared_ptr<HotelPopView> HotelPopView::loadTheView() {
    const QString name = QString::fromLatin1(layoutName);
    if (!pf::Nib::exists(name)) registerLayout();
    const auto views = pf::Nib::load(name, nullptr);
    return views.empty() ? nullptr : std::dynamic_pointer_cast<HotelPopView>(views.front());
}

void HotelPopView::navBtnClick() {
    // titleText gives an empty string if the label is gone.
    if (HotelPopViewDelegate* d = delegate()) d->navWithHotelPopView(*this, coordinate, titleText());
}

void HotelPopView::imageBtnClick() {
    if (HotelPopViewDelegate* d = delegate()) d->imageWithHotelPopView(*this, titleText());
}

void HotelPopView::soundBtnClick() {
    if (HotelPopViewDelegate* d = delegate()) d->soundWithHotelPopView(*this, titleText());
}

void HotelPopView::detailsClick() {
    // The details action passes uid rather than the title.
    if (HotelPopViewDelegate* d = delegate()) d->detailWithHotelPopView(*this, uid);
}
