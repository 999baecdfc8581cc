/*
 * Shows one topic as a sectioned list. reloadData asks the topic service by the topic's "sid"; the
 * answer sets the title, replaces sections_ from "topicList", installs the banner header and
 * reloads the table. itemAt, the counts and the header builders all read sections_ and check
 * section indexes against its size. A tapped row opens its item through ContentModelRouting with
 * the item's "modelId", "id" and "title". Each request takes a ticket from request_, and its
 * answer or failure acts only while finish accepts that ticket.
 */
#include "src/topics/SpecialTopicListViewController.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "src/screens/ContentModelRouting.h"
#include "src/topics/SpecialTopicListCell.h"
#include "src/topics/SpecialTopicService.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIImage+WB.h"

namespace {

// Builds a centred green bold heading; a section header uses it with the section's "colume" text.
std::shared_ptr<pf::Label> headingLabel(const pf::Rect& frame, const QString& text) {
    auto label = std::make_shared<pf::Label>(frame);
    label->setText(text);
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setFont(pf::Font::boldSystemFont(16));
    label->setTextColor(pf::Color::rgb(89, 167, 58));
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

}  // namespace

SpecialTopicListViewController::SpecialTopicListViewController() {
    // The row layout is registered up front. cellWithTableView also registers it if it is missing.
    SpecialTopicListCell::registerLayout();
}

void SpecialTopicListViewController::loadView() {
    const pf::Color background = pf::Color::rgb(244, 244, 240);
    // Only the table is kept from what loadTableBelowBars returns.
    tableView_ = loadTableBelowBars(*this, {background, background}).table;
}

void SpecialTopicListViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    // Insets are not adjusted automatically, since loadView already placed the table below the
    // bars.
    setAutomaticallyAdjustsScrollViewInsets(false);
    reloadData();
}

void SpecialTopicListViewController::reloadData() {
    // With no topic set, no request is made and any sections already shown stay.
    if (!ST_) return;
    const RequestToken::Ticket ticket = request_.start();
    SpecialTopicService::requestSpecialTopicWithId(
        ST_->value(QStringLiteral("sid")),
        pf::deliveryTo(this, [ticket](SpecialTopicListViewController& self, const pf::Value& answer) {
            // A false finish means a newer request has started, so this answer is dropped without
            // touching the title or the table.
            if (!self.request_.finish(ticket)) return;
            self.setTitle(answer["name"].toString());
            self.sections_ = answer["topicList"].toArray();
            if (pf::TableView* table = self.tableView()) {
                // The banner appears only when the answer has sections. An empty answer also
                // removes any earlier banner.
                table->setTableHeaderView(self.sections_.empty() ? nullptr : self.makeBanner());
                table->reloadData();
            }
        }),
        pf::deliveryTo(this, [ticket](SpecialTopicListViewController& self, const pf::HttpError&) {
            // A failure is shown only for the current request; a stale one is ignored.
            if (self.request_.finish(ticket)) requestwait::showFailure(self);
        }));
}

const pf::Value& SpecialTopicListViewController::itemAt(const pf::IndexPath& indexPath) const {
    // An out-of-range section returns this shared empty value, so callers can still read keys from
    // it. The row index is passed straight to at().
    static const pf::Value none;
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sections_.size())) return none;
    return sections_[static_cast<size_t>(indexPath.section)]["list"].at(indexPath.row);
}

int SpecialTopicListViewController::numberOfSectionsInTableView(pf::TableView&) {
    return static_cast<int>(sections_.size());
}

int SpecialTopicListViewController::tableViewNumberOfRowsInSection(pf::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return sections_[static_cast<size_t>(section)]["list"].count();
}

std::shared_ptr<pf::TableViewCell> SpecialTopicListViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    auto cell = SpecialTopicListCell::cellWithTableView(tableView);
    // If the layout gives no cell, a plain cell is returned so the table still gets a row.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    if (pf::Label* title = cell->titleText()) title->setText(itemAt(indexPath)["title"].toString());
    return cell;
}

std::optional<double> SpecialTopicListViewController::tableViewHeightForRowAtIndexPath(pf::TableView&,
                                                                                     const pf::IndexPath&) {
    return SpecialTopicListCell::rowHeight;
}

std::optional<double> SpecialTopicListViewController::tableViewHeightForHeaderInSection(pf::TableView&, int section) {
    // The first heading is 5 points taller. With the 155-point banner above it, the first rows
    // start at 155 + 45 = 200.
    return section == 0 ? firstHeaderHeight : headerHeight;
}

std::shared_ptr<pf::View> SpecialTopicListViewController::makeBanner() {
    // The banner's width is taken from the controller's view when the answer arrives.
    const double width = view()->bounds().width;
    auto header = std::make_shared<pf::View>(pf::Rect{0, 0, width, bannerViewHeight});
    header->setBackgroundColor(pf::Color::rgb(244, 244, 240));
    auto banner = std::make_shared<pf::ImageView>(pf::Rect{0, 0, width, bannerHeight});
    banner->setContentMode(pf::ContentMode::ScaleAspectFill);
    banner->setClipsToBounds(true);
    // Without a topic the URL is empty, and the "zanwu" image serves as the placeholder.
    pf::setImageWithURL(*banner, ST_ ? ST_->value(QStringLiteral("titleImg")).toString() : QString(),
                        imageWithNamed(QStringLiteral("zanwu")));
    header->addSubview(banner);
    return header;
}

std::shared_ptr<pf::View> SpecialTopicListViewController::tableViewViewForHeaderInSection(pf::TableView&,
                                                                                           int section) {
    const double width = view()->bounds().width;
    const QString heading =
        section >= 0 && section < static_cast<int>(sections_.size()) ? sections_[static_cast<size_t>(section)]["colume"].toString()
                                                                     : QString();
    // Each header's height repeats tableViewHeightForHeaderInSection, so the view and the reported
    // height agree.
    auto header = std::make_shared<pf::View>(pf::Rect{0, 0, width, section == 0 ? firstHeaderHeight : headerHeight});
    header->setBackgroundColor(pf::Color::rgb(244, 244, 240));
    // The 40-point label sits at y 0 in the 45-point first header, leaving 5 points below it. In
    // the others it moves up 5, showing 35 points inside the 40-point header.
    header->addSubview(headingLabel({0, section == 0 ? 0.0 : -5.0, width, 40}, heading));
    return header;
}

void SpecialTopicListViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    // An index outside the sections gives the empty item, whose fields are passed on as they are.
    const pf::Value& item = itemAt(indexPath);
    ContentModelRouting::open(navigationController(), item["modelId"], item["id"], item["title"].toString(), true);
}
