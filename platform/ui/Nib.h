#pragma once
// Nib: a screen or cell layout, registered by name as code that builds it. Building a layout
// makes its top-level views, connects them to the owner (the builder sets the owner's outlets and
// actions) and then wakes every view of the built trees (awakeFromNib).

#include "platform/ui/View.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace pf {

class Nib {
public:
    using Builder = std::function<std::vector<std::shared_ptr<View>>(Responder* owner)>;

    Nib(QString name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    static void registerNib(const QString& name, Builder builder);
    static void unregisterNib(const QString& name);
    static bool exists(const QString& name);
    // The registered layout, or nothing.
    static std::shared_ptr<Nib> named(const QString& name);
    // Builds the layout with an owner (nothing when the name is not registered).
    static std::vector<std::shared_ptr<View>> load(const QString& name, Responder* owner);

    QString name() const { return name_; }
    std::vector<std::shared_ptr<View>> instantiate(Responder* owner) const;

private:
    QString name_;
    Builder builder_;
};

}  // namespace pf
