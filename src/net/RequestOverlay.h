#pragma once
// What a request shows on its target screen: the progress overlay "正在加载..." while it runs, and
// the one-second toasts with the image "X" ("请检查你的网络", "服务器繁忙").

#include <QString>

#include <memory>

namespace pf {
class ViewController;
}

class RequestOverlay {
public:
    static constexpr double kToastSeconds = 1.0;

    static void showLoading(const std::shared_ptr<pf::ViewController>& target);
    // Hides and removes the overlay; nothing when the screen is gone.
    static void hideLoading(const std::weak_ptr<pf::ViewController>& target);
    static void showToast(const std::shared_ptr<pf::ViewController>& target, const QString& text);
};
