/*
 * Builds the route search screen and turns its mode buttons into route screens. The registered
 * layout builds a card holding the start and destination fields and a swap button, a row of three
 * mode buttons and a hint. It then hands the fields and the row to the controller through
 * layoutDidLoad and wires the buttons to it. viewDidLoad fills the fields, and changePoint only
 * swaps their texts. trafficChange maps a button's tag to a mode word and pushes a route screen
 * for `coordinate`, whatever the fields show.
 */
#include "src/routes/MapSearchController.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/routes/MapNavViewController.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIImage+WB.h"

namespace {

const pf::Color kGreen = pf::Color::rgb(89, 167, 58);
const pf::Color kLine = pf::Color::rgb(216, 216, 216);

// A 15-point text field whose left view is always shown: a 30-point-wide image of `marker`,
// centred over the field's full height.
std::shared_ptr<pf::TextField> field(const pf::Rect& frame, const QString& marker) {
    auto f = std::make_shared<pf::TextField>(frame);
    f->setFont(pf::Font::systemFont(15));
    auto dot = std::make_shared<pf::ImageView>(imageWithNamed(marker));
    dot->setFrame({0, 0, 30, frame.height});
    dot->setContentMode(pf::ContentMode::Center);
    f->setLeftView(dot);
    f->setLeftViewMode(pf::TextFieldViewMode::Always);
    return f;
}

// The card with the two fields and the swap button, then the row of the three mode buttons.
std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner) {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));
    root->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);

    auto card = std::make_shared<pf::View>(pf::Rect{10, 74, screen.width - 20, 90});
    card->setBackgroundColor(pf::Color::white());
    card->layer().cornerRadius = 6;
    card->layer().borderWidth = 1;
    card->layer().borderColor = kLine;
    // The fields stop 50 points short of the card's right edge, leaving room for the 44-wide swap
    // button, which ends 4 points in from that edge.
    auto start = field({0, 0, card->frame().width - 50, 45}, QStringLiteral("route_start_dot"));
    auto end = field({0, 45, card->frame().width - 50, 45}, QStringLiteral("route_end_dot"));
    // The 1-point divider at y 44.5 straddles the seam between the two 45-high fields.
    auto line = std::make_shared<pf::View>(pf::Rect{30, 44.5, card->frame().width - 80, 1});
    line->setBackgroundColor(kLine);
    auto swap = pf::Button::create();
    swap->setFrame({card->frame().width - 48, 20, 44, 50});
    swap->setImage(imageWithNamed(QStringLiteral("route_swap")));
    card->addSubview(start);
    card->addSubview(end);
    card->addSubview(line);
    card->addSubview(swap);

    auto top = std::make_shared<pf::View>(pf::Rect{10, 176, screen.width - 20, 44});
    top->setBackgroundColor(pf::Color::clear());
    const struct {
        int tag;
        const char* title;
        const char* image;
    } modes[] = {{1, "公交", "route_mode_bus"}, {2, "驾车", "route_mode_car"}, {3, "步行", "route_mode_walk"}};
    // Three buttons share the row with two 10-point gaps. On a 320-point screen the row is 300
    // wide and w is 280/3, about 93.3. The buttons then start at 0, about 103.3 and about 206.7,
    // and the last ends at 300.
    const double w = (top->frame().width - 20) / 3;
    std::vector<std::shared_ptr<pf::Button>> buttons;
    for (int i = 0; i < 3; ++i) {
        auto b = pf::Button::create();
        b->setFrame({i * (w + 10), 0, w, 44});
        b->setTag(modes[i].tag);
        b->setTitle(QString::fromUtf8(modes[i].title));
        b->setTitleColor(pf::Color::white());
        b->setImage(imageWithNamed(QString::fromLatin1(modes[i].image)));
        b->setImageEdgeInsets({0, -6, 0, 6});
        b->titleLabel()->setFont(pf::Font::systemFont(16));
        b->setBackgroundColor(kGreen);
        b->layer().cornerRadius = 6;
        top->addSubview(b);
        buttons.push_back(b);
    }
    auto hint = std::make_shared<pf::Label>(pf::Rect{10, 230, screen.width - 20, 20});
    hint->setText(QStringLiteral("选择出行方式查看路线"));
    hint->setFont(pf::Font::systemFont(13));
    hint->setTextColor(pf::Color::rgb(140, 140, 140));
    hint->setTextAlignment(pf::TextAlignment::Center);

    root->addSubview(card);
    root->addSubview(top);
    root->addSubview(hint);
    // The views are handed over and wired only when the layout's owner is a MapSearchController;
    // for any other owner the buttons get no targets.
    if (auto* self = dynamic_cast<MapSearchController*>(owner)) {
        self->layoutDidLoad(start, end, top);
        swap->addTarget(self, &MapSearchController::changePoint, pf::ControlEventTouchUpInside);
        for (auto& b : buttons) b->addTarget(self, &MapSearchController::trafficChange, pf::ControlEventTouchUpInside);
    }
    return {root};
}

}  // namespace

MapSearchController::MapSearchController(const QString& nibName) : pf::ViewController(nibName) {}

void MapSearchController::registerLayout() { pf::Nib::registerNib(QString::fromLatin1(layoutName), &buildLayout); }

void MapSearchController::layoutDidLoad(const std::shared_ptr<pf::TextField>& start, const std::shared_ptr<pf::TextField>& end,
                                        const std::shared_ptr<pf::View>& top) {
    // Only weak references are kept, and the views stay owned by the view tree the layout returns.
    // That is why every use below checks them for null first.
    startPoint_ = pf::Weak<pf::TextField>(start.get());
    endPoint_ = pf::Weak<pf::TextField>(end.get());
    topView_ = pf::Weak<pf::View>(top.get());
}

void MapSearchController::viewDidLoad() {
    setTitle(QStringLiteral("路线搜索"));
    setBackItem(*this);
    if (auto* s = startPoint()) s->setText(QStringLiteral("当前位置"));
    // The destination field shows the title that the pushing screen set, so setTitleText must come
    // before the view loads.
    if (auto* e = endPoint()) e->setText(titleText_);
}

void MapSearchController::changePoint(pf::Button*) {
    pf::TextField* s = startPoint();
    pf::TextField* e = endPoint();
    if (!s || !e) return;
    const QString first = s->text();
    s->setText(e->text());
    e->setText(first);
}

void MapSearchController::trafficChange(pf::Button* sender) {
    if (pf::View* top = topView()) {
        // Every button in the mode row is deselected before the tapped one is handled.
        for (const auto& v : top->subviews()) {
            if (auto* b = dynamic_cast<pf::Button*>(v.get())) b->setSelected(false);
        }
    }
    if (!sender) return;
    sender->setSelected(false);
    QString mode;
    // For example, the button with tag 2 gives "驾车", and the route screen then searches by car.
    switch (sender->tag()) {
    case 1: mode = QStringLiteral("公交"); break;
    case 2: mode = QStringLiteral("驾车"); break;
    case 3: mode = QStringLiteral("步行"); break;
    default: return;
    }
    auto route = std::make_shared<MapNavViewController>();
    // The destination's title goes in as the route screen's startPoint, which that screen returns
    // as destinationName, the name of the route's end. The route itself starts at the user's
    // position.
    route->setStartPoint(titleText_);
    route->setCoordinate(coordinate_);
    route->setTitleText(mode);
    // Outside a navigation controller the route screen is built but never shown.
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(route, true);
}
