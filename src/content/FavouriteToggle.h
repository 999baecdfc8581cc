#pragma once
// The favourite button of the attraction and hotel details. A tap asks the content server to add
// the favourite (button not selected) or to remove it (selected), under the one login rule:
//  - not logged in: the alert "您未登陆", nothing is sent;
//  - else the busy overlay "正在加载..." shows until the answer: a success flips the button and
//    shows "收藏成功" or "取消收藏成功"; a refusal, a failed post, an empty answer or no network
//    leaves the button as it was and shows "收藏失败" or "取消收藏失败".
// The screen and the button are held weakly: an answer after the screen has gone changes nothing.

#include "platform/foundation/Value.h"

namespace pf {
class Button;
class ViewController;
}

class FavouriteToggle {
public:
    // `contentId` is the record's id; it is sent as a 64-bit integer number.
    static void toggle(pf::ViewController& screen, pf::Button& button, const pf::Value& contentId);
};
