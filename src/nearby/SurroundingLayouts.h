#pragma once
// The two layouts that the nearby map loads with itself as owner:
// - "SurroundingScreening", the category panel (320 × 166): the search field and its "搜索"
//   button, then the eight category buttons in two rows of four, tags 101 to 108 (全部, 景点,
//   购物, 酒店, 美食, 休闲娱乐, 交通, 生活服务) in a view of their own;
// - "SurroundAudioView", the audio panel (320 × 64): the guide's picture, play/pause, the title,
//   the progress bar, the length and a close button.
// An owner that implements SurroundingLayoutOwner gets the outlets as each layout loads, and
// connects the actions itself.

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <vector>

struct SurroundingScreeningOutlets {
    pf::TextField* textName = nullptr;
    pf::Button* search = nullptr;
    // The view whose buttons are the category buttons.
    pf::View* categories = nullptr;
    std::vector<pf::Button*> categoryButtons;
};

struct SurroundAudioOutlets {
    pf::Button* scenicSpots = nullptr;
    pf::Button* playAndStop = nullptr;
    pf::ProgressView* progress = nullptr;
    pf::Label* times = nullptr;
    pf::Button* close = nullptr;
};

class SurroundingLayoutOwner {
public:
    virtual ~SurroundingLayoutOwner() = default;
    virtual void screeningDidLoad(const SurroundingScreeningOutlets& outlets) {}
    virtual void audioViewDidLoad(const SurroundAudioOutlets& outlets) {}
};

namespace surroundinglayouts {

// Registers both layouts; safe to repeat.
void registerLayouts();

}  // namespace surroundinglayouts
