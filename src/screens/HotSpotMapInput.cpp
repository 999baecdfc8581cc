/*
 * Helpers for screens that open the nearby map. One instantiates the map scene from the storyboard
 * and lets the caller fill its input before pushing it. The other fills that input for a detail
 * screen's single record and its pictures.
 */
#include "src/screens/HotSpotMapInput.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "src/store/BaseDomain.h"

namespace {

// A record as a value of a list.
pf::Value recordValue(std::shared_ptr<pf::Object> record) { return pf::Value(std::move(record)); }

}  // namespace

void openNearbyMap(pf::NavigationController& nav, const std::function<void(HotSpotMapInput&)>& setUp) {
    const QString scene = QStringLiteral("SurroundingViewController");
    auto board = pf::Storyboard::named(QStringLiteral("Main"));
    // A missing storyboard or scene returns without pushing anything.
    if (!board || !board->hasScene(scene)) return;
    auto screen = board->instantiateViewController(scene);
    if (!screen) return;
    // A screen that does not implement HotSpotMapInput skips setUp but is still pushed.
    if (auto* input = dynamic_cast<HotSpotMapInput*>(screen.get())) setUp(*input);
    nav.pushViewController(screen, true);
}

void setDetailItem(HotSpotMapInput& input, const std::shared_ptr<BaseDomain>& record,
                   const std::vector<std::shared_ptr<BaseDomain>>& pictures) {
    pf::Array records;
    records.push_back(recordValue(record));
    input.setArray(records);
    pf::Array images;
    for (const auto& picture : pictures) images.push_back(recordValue(picture));
    input.setImageList(images);
    input.setIndex(2);
    input.setPhotoIndex(2);
}
