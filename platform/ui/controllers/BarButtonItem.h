#pragma once
// BarButtonItem: a button of a navigation bar or toolbar: a title, an image, a system item or a
// custom view, with actions sent when it is tapped. The bar shows its `barView()`: the custom
// view, or a button made for the item.

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace pf {

class Button;

enum class BarButtonItemStyle { Plain, Bordered, Done };
enum class BarButtonSystemItem {
    None, Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Compose, Reply, Action, Organize,
    Bookmarks, Search, Refresh, Stop, Camera, Trash, Play, Pause, Rewind, FastForward, Undo, Redo
};

class BarButtonItem : public Object, public virtual Trackable {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    BarButtonItem(const QString& title, BarButtonItemStyle style);
    BarButtonItem(std::shared_ptr<Image> image, BarButtonItemStyle style);
    explicit BarButtonItem(BarButtonSystemItem item);
    explicit BarButtonItem(std::shared_ptr<View> customView);
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    std::shared_ptr<Image> image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style) { style_ = style; }
    BarButtonSystemItem systemItem() const { return systemItem_; }
    std::shared_ptr<View> customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    Color tintColor() const { return tint_; }
    void setTintColor(const Color& color) { tint_ = color; }
    bool isSpace() const {
        return systemItem_ == BarButtonSystemItem::FlexibleSpace || systemItem_ == BarButtonSystemItem::FixedSpace;
    }

    void addAction(Action action);
    template <class T, class S>
    void addTarget(T* target, void (T::*method)(S*)) {
        Weak<T> weak(target);
        addTargetAction(target, [weak, method](BarButtonItem& item) {
            if (T* t = weak.get()) (t->*method)(dynamic_cast<S*>(&item));
        });
    }
    template <class T>
    void addTarget(T* target, void (T::*method)()) {
        Weak<T> weak(target);
        addTargetAction(target, [weak, method](BarButtonItem&) {
            if (T* t = weak.get()) (t->*method)();
        });
    }
    bool hasAction() const;
    // What a tap on the item does: its actions (a custom view handles its own touches).
    void trigger();

    // The view a bar shows for the item (made on first use unless there is a custom view).
    std::shared_ptr<View> barView();
    // The button made for a title, image or system item (nothing for custom views).
    Button* button() const { return button_.get(); }

private:
    void addTargetAction(const Trackable* target, Action action);
    void updateButton();
    QString systemTitle() const;

    struct Entry {
        const Trackable* target = nullptr;
        std::weak_ptr<void> token;
        Action action;
    };
    QString title_;
    std::shared_ptr<Image> image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    BarButtonSystemItem systemItem_ = BarButtonSystemItem::None;
    std::shared_ptr<View> customView_;
    std::shared_ptr<Button> button_;
    double width_ = 0;
    bool enabled_ = true;
    int tag_ = 0;
    Color tint_;
    std::vector<Entry> actions_;
};

}  // namespace pf
