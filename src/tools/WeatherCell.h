#pragma once
// A forecast row of the weather tool (layout "WeatherCell", reuse identifier "cell"): the weekday,
// the weather icon and the highest and lowest temperature.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class WeatherCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "WeatherCell";
    static void registerLayout();

    WeatherCell();

    // A reused row with the identifier "cell", else the first view of the layout "WeatherCell".
    static std::shared_ptr<WeatherCell> cellWithTableView(pf::TableView& tableView);

    // The content view takes the forecast's green-white ground.
    void awakeFromNib() override;

    pf::Label* date() const { return date_.get(); }
    pf::ImageView* weatherImage() const { return weatherImage_.get(); }
    pf::Label* maxTemp() const { return maxTemp_.get(); }
    pf::Label* minTemp() const { return minTemp_.get(); }

private:
    pf::Weak<pf::Label> date_, maxTemp_, minTemp_;
    pf::Weak<pf::ImageView> weatherImage_;
};
