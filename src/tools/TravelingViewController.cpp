/*
 * Shows a fixed hotline page: registerLayout builds a pale background with the number "12301" in
 * large green text and a centred three-line note below it. The constructor registers the layout
 * under the same name it passes to pf::ViewController. The page loads no data and has no actions.
 */
#include "src/tools/TravelingViewController.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"

void TravelingViewController::registerLayout() {
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    // The owner is ignored because the page has no outlets to fill.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto root = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 568});
        root->setBackgroundColor(pf::Color::rgb(244, 244, 240));
        auto number = std::make_shared<pf::Label>(pf::Rect{20, 100, 280, 50});
        number->setText(QStringLiteral("12301"));
        number->setFont(pf::Font::boldSystemFont(40));
        number->setTextColor(pf::Color::rgb(89, 167, 58));
        number->setTextAlignment(pf::TextAlignment::Center);
        auto note = std::make_shared<pf::Label>(pf::Rect{20, 160, 280, 80});
        note->setText(QStringLiteral("全国旅游服务热线：旅游咨询、投诉与救援，全天受理。"));
        note->setFont(pf::Font::systemFont(15));
        note->setTextColor(pf::Color::rgb(90, 90, 90));
        note->setTextAlignment(pf::TextAlignment::Center);
        // Up to three lines give the note room to wrap within its 280-point width.
        note->setNumberOfLines(3);
        // Both labels drop their background so the page's colour shows through.
        for (auto* l : {number.get(), note.get()}) l->setBackgroundColor(pf::Color::clear());
        root->addSubview(number);
        root->addSubview(note);
        return std::vector<std::shared_ptr<pf::View>>{root};
    });
}

TravelingViewController::TravelingViewController() : pf::ViewController(QString::fromLatin1(layoutName)) {
    registerLayout();
}

void TravelingViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("12301"));
}
