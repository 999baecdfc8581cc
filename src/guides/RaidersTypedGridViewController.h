#pragma once
// A guide grid with a bar of type buttons above it (the food and the humanities grids): pressing a
// type starts a new result set of that type from page 1 with an empty grid; the load-more footer
// pages forward through the type until its last page. The first button is pressed when the view
// loads. Each button's tag is the guide type it asks for.

#include "platform/ui/controls/Button.h"
#include "src/guides/RaidersGridViewController.h"
#include "src/widgets/ScreenLayout.h"

#include <QString>

#include <vector>

class RaidersTypedGridViewController : public RaidersGridViewController {
public:
    struct Type {
        QString title;
        int type;
    };

    void loadView() override;
    void viewDidLoad() override;

    // The type buttons, in bar order; the selected one.
    const std::vector<pf::Button*>& typeButtons() const { return buttons_; }
    pf::Button* selectedButton() const { return selected_.get(); }

    // A type button's action: a new result set of its type.
    void btnClick(pf::Button* sender);
    // Asks for page `page` of a type through the grid's paging, so its answer fills the grid as the
    // footer's pages do. The page that the footer would ask next of the type shown goes on with the
    // guides shown (nothing while a page is on its way or after the last); any other starts a new
    // result set of that type from that page: the grid emptied and the type's button selected.
    void reloadData(const pf::Value& type, int page);

protected:
    static constexpr double barHeight = 40;
    double gridTop() const override { return kBarsHeight + barHeight; }
    virtual QString screenTitle() const = 0;
    virtual std::vector<Type> types() const = 0;
    // Sends a page of a type.
    virtual void requestPage(const pf::Value& page, const pf::Value& type, PageAnswer done) = 0;
    void sendPage(const PagedQuery::Page& page, PageAnswer done) override;

private:
    // Shows the button (none: no button) as the selected type.
    void select(pf::Button* button);

    std::vector<pf::Button*> buttons_;
    pf::Weak<pf::Button> selected_;
};
