/*
 * Builds the nearby map's category panel and audio panel in code and registers the two builders as
 * layouts. Each builder creates its views with fixed frames on a 320-point-wide panel and records
 * the ones an owner needs in an outlets struct. It hands that struct to the owner only if the
 * owner implements SurroundingLayoutOwner, then returns the panel as the layout's single view. No
 * actions are connected here.
 */
#include "src/nearby/SurroundingLayouts.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "src/widgets/UIImage+WB.h"

#include <memory>

namespace {

const pf::Color kGreen = pf::Color::rgb(89, 167, 58);
constexpr double kPanelWidth = 320;
// The category buttons use the consecutive tags 101 to 108; the grid position and the title both
// come from the tag.
constexpr int kFirstCategoryTag = 101;
constexpr int kLastCategoryTag = 108;
// The container's tag lies outside 101 to 108, so a viewWithTag search for a category tag finds a
// button, not the container.
constexpr int kCategoriesTag = 900;

// Any tag outside 101 to 108 gets an empty title.
QString categoryTitle(int tag) {
    switch (tag) {
    case 101: return QStringLiteral("全部");
    case 102: return QStringLiteral("景点");
    case 103: return QStringLiteral("购物");
    case 104: return QStringLiteral("酒店");
    case 105: return QStringLiteral("美食");
    case 106: return QStringLiteral("休闲娱乐");
    case 107: return QStringLiteral("交通");
    case 108: return QStringLiteral("生活服务");
    default: return QString();
    }
}

std::vector<std::shared_ptr<pf::View>> buildScreening(pf::Responder* owner) {
    SurroundingScreeningOutlets outlets;
    auto panel = std::make_shared<pf::View>(pf::Rect{0, 0, kPanelWidth, 166});
    panel->setBackgroundColor(pf::Color::white());
    panel->layer().borderWidth = 1;
    panel->layer().borderColor = pf::Color::rgb(216, 216, 216);

    auto field = std::make_shared<pf::TextField>(pf::Rect{10, 12, 230, 34});
    field->setBackgroundColor(pf::Color::white());
    field->layer().borderWidth = 1;
    field->layer().borderColor = pf::Color::rgb(210, 210, 210);
    field->layer().cornerRadius = 4;
    // An empty eight-point left view, always shown, keeps typed text off the field's border.
    field->setLeftView(std::make_shared<pf::View>(pf::Rect{0, 0, 8, 34}));
    field->setLeftViewMode(pf::TextFieldViewMode::Always);
    field->setFont(pf::Font::systemFont(14));
    field->setPlaceholder(QStringLiteral("请输入关键字"));
    panel->addSubview(field);
    outlets.textName = field.get();

    auto search = pf::Button::create();
    search->setFrame({248, 12, 62, 34});
    search->setTitle(QStringLiteral("搜索"));
    search->setTitleColor(pf::Color::white());
    search->setBackgroundColor(kGreen);
    search->titleLabel()->setFont(pf::Font::systemFont(15));
    search->layer().cornerRadius = 4;
    panel->addSubview(search);
    outlets.search = search.get();

    auto buttons = std::make_shared<pf::View>(pf::Rect{0, 58, kPanelWidth, 100});
    buttons->setTag(kCategoriesTag);
    buttons->setBackgroundColor(pf::Color::clear());
    // Four columns of 76 points and rows of 50: for tag 106, i = 5, giving x = 10 + 1 × 76 = 86
    // and y = 50. The last column ends at 10 + 3 × 76 + 70 = 308, inside the 320-point width.
    for (int tag = kFirstCategoryTag; tag <= kLastCategoryTag; ++tag) {
        const int i = tag - kFirstCategoryTag;
        auto b = pf::Button::create();
        b->setFrame({10 + (i % 4) * 76.0, (i / 4) * 50.0, 70, 40});
        b->setTag(tag);
        b->setTitle(categoryTitle(tag));
        b->setTitleColor(pf::Color::rgb(60, 60, 60));
        // Selected buttons show white text on a green fill, and normal ones dark text on a pale
        // fill; this builder sets no button as selected.
        b->setTitleColor(pf::Color::white(), pf::ControlStateSelected);
        b->setBackgroundImage(pf::Image::filled({70, 40}, pf::Color::rgb(244, 244, 240)));
        b->setBackgroundImage(pf::Image::filled({70, 40}, kGreen), pf::ControlStateSelected);
        b->titleLabel()->setFont(pf::Font::systemFont(14));
        b->layer().cornerRadius = 4;
        // Clipping lets the rounded corners cut the filled background image as well as the button.
        b->setClipsToBounds(true);
        buttons->addSubview(b);
        outlets.categoryButtons.push_back(b.get());
    }
    panel->addSubview(buttons);
    outlets.categories = buttons.get();

    // The owner gets the outlets before this builder returns, that is, during the load call
    // itself.
    if (auto* o = dynamic_cast<SurroundingLayoutOwner*>(owner)) o->screeningDidLoad(outlets);
    return {panel};
}

std::vector<std::shared_ptr<pf::View>> buildAudioView(pf::Responder* owner) {
    SurroundAudioOutlets outlets;
    auto panel = std::make_shared<pf::View>(pf::Rect{0, 0, kPanelWidth, 64});
    // A dark panel at 0.88 opacity, so the map shows faintly through it.
    panel->setBackgroundColor(pf::Color::rgb(30, 30, 30, 0.88));

    auto spot = pf::Button::create();
    spot->setFrame({8, 10, 44, 44});
    if (auto image = imageWithNamed(QStringLiteral("audio"))) spot->setImage(image);
    // The guide's picture is drawn on a button but takes no touches.
    spot->setUserInteractionEnabled(false);
    panel->addSubview(spot);
    outlets.scenicSpots = spot.get();

    auto play = pf::Button::create();
    play->setFrame({56, 14, 56, 36});
    play->setTitle(QStringLiteral("播放"));
    // The title reads "播放" normally and "暂停" when selected; this builder never changes the
    // selection.
    play->setTitle(QStringLiteral("暂停"), pf::ControlStateSelected);
    play->setTitleColor(pf::Color::white());
    play->setBackgroundColor(kGreen);
    play->titleLabel()->setFont(pf::Font::systemFont(15));
    play->layer().cornerRadius = 4;
    panel->addSubview(play);
    outlets.playAndStop = play.get();

    auto title = std::make_shared<pf::Label>(pf::Rect{122, 8, 120, 20});
    title->setText(QStringLiteral("语音导览"));
    title->setTextColor(pf::Color::white());
    title->setFont(pf::Font::systemFont(13));
    title->setBackgroundColor(pf::Color::clear());
    panel->addSubview(title);

    auto progress = std::make_shared<pf::ProgressView>(pf::Rect{122, 36, 120, 4});
    progress->setProgressTintColor(kGreen);
    progress->setTrackTintColor(pf::Color::rgb(120, 120, 120));
    panel->addSubview(progress);
    outlets.progress = progress.get();

    auto times = std::make_shared<pf::Label>(pf::Rect{244, 26, 40, 24});
    // The length label starts at "00:00" until the owner sets it.
    times->setText(QStringLiteral("00:00"));
    times->setTextColor(pf::Color::white());
    times->setFont(pf::Font::systemFont(12));
    times->setBackgroundColor(pf::Color::clear());
    panel->addSubview(times);
    outlets.times = times.get();

    auto close = pf::Button::create();
    close->setFrame({284, 16, 32, 32});
    close->setTitle(QStringLiteral("✕"));
    close->setTitleColor(pf::Color::white());
    close->titleLabel()->setFont(pf::Font::systemFont(18));
    panel->addSubview(close);
    outlets.close = close.get();

    if (auto* o = dynamic_cast<SurroundingLayoutOwner*>(owner)) o->audioViewDidLoad(outlets);
    return {panel};
}

}  // namespace

namespace surroundinglayouts {

void registerLayouts() {
    // These names are the ones the map screen loads, with itself as owner, to get its filter panel
    // and its audio panel.
    pf::Nib::registerNib(QStringLiteral("SurroundingScreening"), &buildScreening);
    pf::Nib::registerNib(QStringLiteral("SurroundAudioView"), &buildAudioView);
}

}  // namespace surroundinglayouts
