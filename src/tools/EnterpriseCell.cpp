/*
 * Builds the directory row once, as a registered layout: a grey content area with the white card,
 * then the name, the address, a fixed telephone caption, the number in green and a call button at
 * the right. The cell keeps weak links to those views, while the content view holds them.
 * cellWithTableView registers the layout before it reuses or loads a row.
 */
#include "src/tools/EnterpriseCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "src/tools/DirectoryRows.h"

EnterpriseCell::EnterpriseCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 120}, QStringLiteral("cell")) {}

void EnterpriseCell::registerLayout() {
    // A layout already registered is left alone, so each call of cellWithTableView may call this.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<EnterpriseCell>();
        cell->setBackgroundColor(pf::Color::clear());
        pf::View* content = cell->contentView();
        content->setBackgroundColor(pf::Color::rgb(236, 236, 236));
        auto title = directoryrows::makeLine({20, 16, 280, 24}, true);
        auto addr = directoryrows::makeLine({20, 46, 280, 20}, false);
        auto phone = directoryrows::makeLine({20, 76, 50, 20}, false);
        phone->setText(QStringLiteral("电话："));
        auto tel = directoryrows::makeLine({66, 76, 180, 20}, false);
        tel->setTextColor(pf::Color::rgb(89, 167, 58));
        auto call = pf::Button::create();
        call->setFrame({256, 64, 44, 44});
        call->setImage(pf::Image::named(QStringLiteral("telByTool")));
        call->setImageEdgeInsets({8, 8, 8, 8});
        // The card goes in first so that it lies under the texts and the button.
        for (const std::shared_ptr<pf::View>& v :
             std::initializer_list<std::shared_ptr<pf::View>>{directoryrows::makeCard(120), title, addr, phone, tel, call})
            content->addSubview(v);
        cell->title_ = title.get();
        cell->addr_ = addr.get();
        cell->tel_ = tel.get();
        cell->phonelabel_ = phone.get();
        cell->telButton_ = call.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<EnterpriseCell> EnterpriseCell::cellWithTableView(pf::TableView& tableView) {
    registerLayout();
    return pf::dequeueOrLoad<EnterpriseCell>(tableView, QStringLiteral("cell"), QString::fromLatin1(layoutName));
}
