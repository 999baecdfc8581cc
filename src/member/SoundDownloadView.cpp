/*
 * Builds the audio-guide download row in code and registers it under its layout name, so
 * initWithView can load it like any other layout. The factory creates the row and its subviews
 * with fixed frames for a row 320 points wide and 56 points tall. The row holds these views as
 * subviews and keeps weak outlets pointing at them for callers.
 */
#include "src/member/SoundDownloadView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "src/member/MemberStyle.h"

// The default 320×56 frame matches the layout, so the 1-point line at y 55 ends exactly at the
// row's bottom edge.
SoundDownloadView::SoundDownloadView() : pf::View(pf::Rect{0, 0, 320, 56}) {}

// The name above the progress bar on the left, the play button and the download button on the
// right, a thin line at the bottom.
void SoundDownloadView::registerLayout() {
    // Only the first call registers; later calls return here, which lets initWithView call this on
    // every load.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto row = std::make_shared<SoundDownloadView>();
        row->setBackgroundColor(pf::Color::white());
        auto name = std::make_shared<pf::Label>(pf::Rect{15, 9, 180, 20});
        name->setFont(pf::Font::systemFont(15));
        name->setTextColor(pf::Color::rgb(51, 51, 51));
        auto bar = std::make_shared<pf::ProgressView>(pf::Rect{15, 36, 150, 4});
        bar->setProgressTintColor(member_style::kGreen);
        bar->setTrackTintColor(pf::Color::rgb(225, 225, 225));
        auto percentage = std::make_shared<pf::Label>(pf::Rect{170, 29, 46, 18});
        percentage->setFont(pf::Font::systemFont(12));
        percentage->setTextColor(pf::Color::rgb(120, 120, 120));
        percentage->setHidden(true);
        auto show = std::make_shared<pf::Button>(pf::Rect{214, 12, 32, 32});
        show->setImage(pf::Image::named(QStringLiteral("voice_play")));
        auto down = std::make_shared<pf::Button>(pf::Rect{250, 13, 60, 30});
        down->setTitle(QStringLiteral("下载"));
        down->setTitleColor(pf::Color::white());
        // The disabled state gets the same white title as the normal state, so a disabled button
        // still shows readable text over the green background.
        down->setTitleColor(pf::Color::white(), pf::ControlStateDisabled);
        down->titleLabel()->setFont(pf::Font::systemFont(13));
        down->setBackgroundColor(member_style::kGreen);
        down->layer().cornerRadius = 4;
        auto line = std::make_shared<pf::View>(pf::Rect{0, 55, 320, 1});
        line->setBackgroundColor(pf::Color::rgb(230, 230, 230));
        for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{name, bar, percentage, show, down, line}) {
            row->addSubview(v);
        }
        name->setBackgroundColor(pf::Color::clear());
        percentage->setBackgroundColor(pf::Color::clear());
        // The outlets are set from raw pointers to views the row already holds as subviews, after
        // they were added.
        row->name_ = name.get();
        row->progressBar_ = bar.get();
        row->percentage_ = percentage.get();
        row->showBtn_ = show.get();
        row->downBtn_ = down.get();
        return std::vector<std::shared_ptr<pf::View>>{row};
    });
}

std::shared_ptr<SoundDownloadView> SoundDownloadView::initWithView() {
    registerLayout();
    const auto views = pf::Nib::load(QString::fromLatin1(layoutName), nullptr);
    // Returns null if the layout yields no view or if its first view is not a SoundDownloadView.
    return views.empty() ? nullptr : std::dynamic_pointer_cast<SoundDownloadView>(views.front());
}
