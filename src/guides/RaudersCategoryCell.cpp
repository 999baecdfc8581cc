/*
 * Builds a 320-wide guide cell in code: a 100-point square picture on the left and, to its right,
 * a bold title, a three-line text, and along the bottom a favourite button, its count label and a
 * share button. registerLayout registers the builder under layoutName and stores plain pointers to
 * each subview in the cell's outlets; fromLayout registers on first use, loads the layout and
 * returns the first top-level view that is a RaudersCategoryCell.
 */
#include "src/guides/RaudersCategoryCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

namespace {

std::shared_ptr<pf::Label> makeLabel(const pf::Rect& frame, const pf::Font& font, const pf::Color& color) {
    auto label = std::make_shared<pf::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

}  // namespace

RaudersCategoryCell::RaudersCategoryCell()
    : pf::TableViewCell(pf::Rect{0, 0, 320, height}, QString::fromLatin1(layoutName)) {}

void RaudersCategoryCell::registerLayout() {
    // The owner is ignored; the outlets are set on the new cell itself.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<RaudersCategoryCell>();
        cell->setBackgroundColor(pf::Color::white());
        pf::View* content = cell->contentView();
        const pf::Color grey = pf::Color::rgb(102, 102, 102);
        auto picture = std::make_shared<pf::ImageView>(pf::Rect{10, 10, 100, 100});
        picture->setContentMode(pf::ContentMode::ScaleAspectFill);
        // Aspect-fill with clipping keeps pictures of any shape inside the 100-point square.
        picture->setClipsToBounds(true);
        auto title = makeLabel({120, 10, 190, 22}, pf::Font::boldSystemFont(16), pf::Color::black());
        auto text = makeLabel({120, 36, 190, 48}, pf::Font::systemFont(13), grey);
        text->setNumberOfLines(3);
        auto fav = std::make_shared<pf::Button>(pf::Rect{120, 88, 22, 22});
        auto favCount = makeLabel({146, 88, 80, 22}, pf::Font::systemFont(12), grey);
        auto share = std::make_shared<pf::Button>(pf::Rect{270, 88, 40, 22});
        share->setTitle(QStringLiteral("分享"));
        share->setTitleColor(grey);
        share->titleLabel()->setFont(pf::Font::systemFont(12));
        // The share button's target is the cell itself, not any controller.
        share->addTarget(cell.get(), &RaudersCategoryCell::shareInfo, pf::ControlEventTouchUpInside);
        for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{picture, title, text, fav, favCount, share}) {
            content->addSubview(v);
        }
        cell->imageV_ = picture.get();
        cell->titleLabel_ = title.get();
        cell->text_ = text.get();
        cell->favBtn_ = fav.get();
        cell->favLabel_ = favCount.get();
        cell->shareBtn_ = share.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<RaudersCategoryCell> RaudersCategoryCell::fromLayout() {
    const QString name = QString::fromLatin1(layoutName);
    // Registering only when missing lets fromLayout work before anything else has registered the
    // layout.
    if (!pf::Nib::exists(name)) registerLayout();
    for (auto& top : pf::Nib::load(name, nullptr)) {
        if (auto cell = std::dynamic_pointer_cast<RaudersCategoryCell>(top)) return cell;
    }
    // Null when the layout yields no RaudersCategoryCell.
    return nullptr;
}

void RaudersCategoryCell::shareInfo(pf::Button*) {}
