#pragma once
// The food guides "美食" ("raiders/fs/list.jspx") by type: 特色美食, 风味小吃, 老字号.

#include "src/guides/RaidersTypedGridViewController.h"

class RaidersFoodViewController : public RaidersTypedGridViewController {
public:
    // The first type button, pressed when the view loads.
    pf::Button* gullFood() const { return typeButtons().empty() ? nullptr : typeButtons().front(); }

protected:
    QString screenTitle() const override { return QStringLiteral("美食"); }
    std::vector<Type> types() const override;
    void requestPage(const pf::Value& page, const pf::Value& type, PageAnswer done) override;
};
