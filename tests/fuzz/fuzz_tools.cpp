// The travel tools' answers as their screens read them: a body decoded as the tools' whole-address
// GETs decode it, then the older weather page's "weatherinfo" as the weather screen's six days and
// a bus line of the bus service's "result" as the line screen's stations, each row laid out as a
// cell. Whatever the body, nothing throws or crashes, and every row has its cell.
#include "platform/ui/lists/TableView.h"
#include "src/net/RequestCore.h"
#include "src/tools/BusLineViewController.h"
#include "src/tools/ToolScreens.h"
#include "src/tools/WeatherViewController.h"
#include "tests/fuzz/FuzzSupport.h"


extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    registerToolScreens();
    return 0;
}

namespace {

// Every row of the table as its cell, laid out.
template <class Screen>
void showRows(Screen& screen, pf::TableView* table, const QByteArray& input) {
    if (!table) lqfuzz::fail("a tool screen without its table", input);
    table->reloadData();
    const int rows = screen.tableViewNumberOfRowsInSection(*table, 0);
    if (rows < 0) lqfuzz::fail("fewer than no rows", input);
    for (int row = 0; row < rows && row < 200; ++row) {
        const auto cell = screen.tableViewCellForRowAtIndexPath(*table, pf::IndexPath{0, row});
        if (!cell) lqfuzz::fail("a row without a cell", input);
        cell->layoutIfNeeded();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    const RequestCore::Decoded decoded = RequestCore::decodeBody(input, RequestCore::TopLevel::AnyValue);
    if (decoded.failed && decoded.value) lqfuzz::fail("failed with a value", input);
    if (!decoded.value) return 0;
    const pf::Value& answer = *decoded.value;

    auto weather = std::make_shared<WeatherViewController>();
    weather->loadViewIfNeeded();
    weather->getData(answer["weatherinfo"]);
    if (weather->array().count() != 6) lqfuzz::fail("the older weather page gives six days", input);
    showRows(*weather, weather->tableView(), input);

    const pf::Value& lines = answer["result"];
    auto line = std::make_shared<BusLineViewController>();
    line->setDataSource(lines.isArray() ? lines.at(static_cast<int>(qHash(input) % 3)) : lines);
    line->loadViewIfNeeded();
    showRows(*line, line->table(), input);
    return 0;
}
