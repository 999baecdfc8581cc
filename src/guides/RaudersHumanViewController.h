#pragma once
// The humanities guides "人文" ("raiders/humane_watch.jspx") by type: 文物古迹, 非遗传承, 名人故里.

#include "src/guides/RaidersTypedGridViewController.h"

class RaudersHumanViewController : public RaidersTypedGridViewController {
public:
    // The first type button, pressed when the view loads.
    pf::Button* protectionBtn() const { return typeButtons().empty() ? nullptr : typeButtons().front(); }

protected:
    QString screenTitle() const override { return QStringLiteral("人文"); }
    std::vector<Type> types() const override;
    void requestPage(const pf::Value& page, const pf::Value& type, PageAnswer done) override;
};
