// The local store against raw SQLite.
//
// Answer: one content answer of 20 HotspotAll records (each with 3 HotspotPic records) made with
// initWithDictionary, stored with addOrUpdateEntities (as a list answer is) and one save, against the same upserts done
// with prepared statements in one transaction; the picture records of the previous answer are
// deleted first, outside the measured time, as the screens do. Goal: at most 1.5 times raw SQLite.
//
// Page: a scroll through 2,000 rows of the attraction list, one page of 20 new attractions at a
// time (the fields a list answer has), each page added or updated and saved once, against the same
// upserts in raw SQLite in one transaction; every 100 pages both start again on an empty table,
// outside the measured time. Goal: at most 1.5 times raw SQLite.
//
// Select: selectByNameAndPredicate on "title==%@" over 10,000 HotspotPic records (2,000 titles with
// 5 pictures each). Goal: under 1 ms.

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "src/config/SysConfig.h"
#include "src/store/BaseDao.h"
#include "src/store/HotspotAll.h"
#include "src/store/HotspotPic.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QStringList>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAttractions = 20;
constexpr int kPicturesEach = 3;
constexpr int kPageRows = 20;
constexpr int kPages = 100;  // 2,000 rows
constexpr int kTitles = 2000;
constexpr int kPicturesPerTitle = 5;

void useFreshStore(const QString& dataFile) {
    pf::home::useTemporary();
    const QString plist = QDir(pf::home::path()).filePath("Info.plist");
    if (!pf::plist::writeFile(pf::Value(pf::Dictionary{{"Data File", dataFile}}), plist)) {
        qFatal("cannot write %s", qPrintable(plist));
    }
    pf::bundle::setInfoPlistPath(plist);
    SysConfig::reset();
    BaseDao::reset();
}

// One attraction as the content server sends it: every field filled, the id and a few fields as numbers.
pf::Value attractionJson(int i) {
    pf::Dictionary d;
    for (const pf::Attribute& a : HotspotAll::entityDescription()->attributes()) {
        if (a.type == pf::AttributeType::Number) d.set(a.name, i % 7);
        else d.set(a.name, QStringLiteral("%1 of attraction %2").arg(a.name).arg(i));
    }
    d.set("id", 1000 + i);
    d.set("title", QStringLiteral("景点 %1").arg(i));
    d.set("lat", 30.25 + i * 0.001);
    d.set("lng", 120.15 + i * 0.001);
    return pf::Value(std::move(d));
}

pf::Value pictureJson(const QString& title, int n) {
    return pf::Value(pf::Dictionary{{"hotspotType", 1},
                                    {"imgPath", QStringLiteral("http://127.0.0.1/img/%1/%2.jpg").arg(title).arg(n)},
                                    {"desc", QStringLiteral("picture %1").arg(n)},
                                    {"title", title}});
}

// A row of the attraction list as a list answer sends it: a few fields, the others empty.
pf::Value listRowJson(int i) {
    return pf::Value(pf::Dictionary{
        {"id", QString::number(10000 + i)},
        {"hotspotType", 2},
        {"title", QStringLiteral("岚渠景点 %1 · 古街与水巷").arg(i + 1)},
        {"desc", QStringLiteral("岚渠城西的一泓碧水，三面环山，一面临城，古街、石桥与水巷相连。")},
        {"titleImg", QStringLiteral("http://127.0.0.1/upload/jd/%1_1.jpg").arg(2001 + i % 20)},
        {"addr", QStringLiteral("岚渠市湖滨区环湖北路%1号").arg(i + 1)},
        {"phone", QStringLiteral("0571-8702%1").arg(1000 + i % 9000)},
        {"lat", QString::number(30.20 + (i % 50) * 0.002)},
        {"lng", QString::number(120.10 + (i % 40) * 0.002)},
    });
}

const std::vector<pf::Value>& listRows() {
    static const std::vector<pf::Value> rows = [] {
        std::vector<pf::Value> out;
        for (int i = 0; i < kPageRows * kPages; ++i) out.push_back(listRowJson(i));
        return out;
    }();
    return rows;
}

struct Answer {
    std::vector<pf::Value> attractions;
    std::vector<std::vector<pf::Value>> pictures;
};

const Answer& answer() {
    static const Answer a = [] {
        Answer out;
        for (int i = 0; i < kAttractions; ++i) {
            out.attractions.push_back(attractionJson(i));
            std::vector<pf::Value> pics;
            for (int n = 0; n < kPicturesEach; ++n) pics.push_back(pictureJson(QStringLiteral("景点 %1").arg(i), n));
            out.pictures.push_back(std::move(pics));
        }
        return out;
    }();
    return a;
}

void BM_StoreAnswer(benchmark::State& state) {
    useFreshStore("Bench.sqlite");
    const Answer& a = answer();
    for (auto _ : state) {
        state.PauseTiming();
        BaseDao::deleteEntityByName("HotspotPic");
        state.ResumeTiming();
        BaseDao::Records records;
        for (int i = 0; i < kAttractions; ++i) {
            records.push_back(HotspotAll::initWithDictionary(a.attractions[static_cast<size_t>(i)]));
            for (const pf::Value& pic : a.pictures[static_cast<size_t>(i)]) {
                records.push_back(HotspotPic::initWithDictionary(pic));
            }
        }
        BaseDao::addOrUpdateEntities(records);
        BaseDao::save();
    }
    state.SetItemsProcessed(state.iterations() * kAttractions * (1 + kPicturesEach));
    BaseDao::reset();
}

void BM_StorePage(benchmark::State& state) {
    useFreshStore("Page.sqlite");
    const auto& rows = listRows();
    int page = 0;
    for (auto _ : state) {
        if (page == kPages) {
            state.PauseTiming();
            BaseDao::deleteEntityByName("HotspotAll");
            page = 0;
            state.ResumeTiming();
        }
        BaseDao::Records records;
        for (int i = 0; i < kPageRows; ++i) {
            records.push_back(HotspotAll::initWithDictionary(rows[static_cast<size_t>(page * kPageRows + i)]));
        }
        BaseDao::addOrUpdateEntities(records);
        BaseDao::save();
        ++page;
    }
    state.SetItemsProcessed(state.iterations() * kPageRows);
    BaseDao::reset();
}

// Raw SQLite: the same two tables (and indexes), prepared statements, one transaction.
class RawStore {
public:
    explicit RawStore(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &db_);
        exec("PRAGMA journal_mode=DELETE");
        for (const auto& entity : {HotspotAll::entityDescription(), HotspotPic::entityDescription()}) {
            QStringList columns, names, marks, sets;
            for (const pf::Attribute& a : entity->attributes()) {
                const bool number = a.type == pf::AttributeType::Number;
                columns << QStringLiteral("\"%1\" %2").arg(a.name, number ? "NUMERIC" : "TEXT");
                names << QStringLiteral("\"%1\"").arg(a.name);
                marks << "?";
                sets << QStringLiteral("\"%1\"=?").arg(a.name);
            }
            const QString t = entity->name();
            exec(QStringLiteral("CREATE TABLE \"%1\" (\"_pk\" INTEGER PRIMARY KEY, %2)").arg(t, columns.join(',')));
            exec(QStringLiteral("CREATE INDEX \"%1_sid\" ON \"%1\" (\"sid\")").arg(t));
            exec(QStringLiteral("CREATE INDEX \"%1_title\" ON \"%1\" (\"title\")").arg(t));
            insert_[t] = prepare(
                QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(t, names.join(','), marks.join(',')));
            update_[t] = prepare(QStringLiteral("UPDATE \"%1\" SET %2 WHERE \"sid\"=?").arg(t, sets.join(',')));
        }
    }
    ~RawStore() {
        for (auto* m : {&insert_, &update_}) {
            for (auto& [name, s] : *m) sqlite3_finalize(s);
        }
        sqlite3_close(db_);
    }

    void exec(const QString& sql) { sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }

    // Binds the record's values by attribute name (the id as the sid, as text) and upserts it.
    void upsert(const pf::Entity& entity, const pf::Value& json) {
        const QString& t = entity.name();
        const pf::Value& id = json["id"];
        sqlite3_stmt* update = update_[t];
        if (!id.isNothing()) {
            bindRecord(update, entity, json);
            const QByteArray sid = id.toString().toUtf8();
            sqlite3_bind_text(update, entity.count() + 1, sid.constData(), static_cast<int>(sid.size()),
                              SQLITE_TRANSIENT);
            sqlite3_step(update);
            sqlite3_reset(update);
            if (sqlite3_changes(db_) > 0) return;
        }
        sqlite3_stmt* insert = insert_[t];
        bindRecord(insert, entity, json);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }

private:
    sqlite3_stmt* prepare(const QString& sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr);
        return s;
    }

    static void bindRecord(sqlite3_stmt* s, const pf::Entity& entity, const pf::Value& json) {
        const auto& attributes = entity.attributes();
        for (int i = 0; i < entity.count(); ++i) {
            const QString& name = attributes[static_cast<size_t>(i)].name;
            const pf::Value& v = name == QLatin1String("sid") ? json["id"] : json[name];
            if (v.isInt()) {
                sqlite3_bind_int64(s, i + 1, v.toInt());
            } else if (v.isDouble()) {
                sqlite3_bind_double(s, i + 1, v.toDouble());
            } else if (v.isString()) {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(s, i + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(s, i + 1);
            }
        }
    }

    sqlite3* db_ = nullptr;
    std::map<QString, sqlite3_stmt*> insert_, update_;
};

void BM_RawAnswer(benchmark::State& state) {
    pf::home::useTemporary();
    RawStore raw(QDir(pf::home::caches()).filePath("Raw.sqlite"));
    const Answer& a = answer();
    const auto& all = *HotspotAll::entityDescription();
    const auto& pic = *HotspotPic::entityDescription();
    for (auto _ : state) {
        state.PauseTiming();
        raw.exec("DELETE FROM \"HotspotPic\"");
        state.ResumeTiming();
        raw.exec("BEGIN");
        for (int i = 0; i < kAttractions; ++i) {
            raw.upsert(all, a.attractions[static_cast<size_t>(i)]);
            for (const pf::Value& p : a.pictures[static_cast<size_t>(i)]) raw.upsert(pic, p);
        }
        raw.exec("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kAttractions * (1 + kPicturesEach));
}

void BM_RawPage(benchmark::State& state) {
    pf::home::useTemporary();
    RawStore raw(QDir(pf::home::caches()).filePath("RawPage.sqlite"));
    const auto& rows = listRows();
    const auto& all = *HotspotAll::entityDescription();
    int page = 0;
    for (auto _ : state) {
        if (page == kPages) {
            state.PauseTiming();
            raw.exec("DELETE FROM \"HotspotAll\"");
            page = 0;
            state.ResumeTiming();
        }
        raw.exec("BEGIN");
        for (int i = 0; i < kPageRows; ++i) raw.upsert(all, rows[static_cast<size_t>(page * kPageRows + i)]);
        raw.exec("COMMIT");
        ++page;
    }
    state.SetItemsProcessed(state.iterations() * kPageRows);
}

void BM_SelectPicturesByTitle(benchmark::State& state) {
    useFreshStore("Select.sqlite");
    for (int t = 0; t < kTitles; ++t) {
        const QString title = QStringLiteral("景点 %1").arg(t);
        for (int n = 0; n < kPicturesPerTitle; ++n) {
            BaseDao::addOrUpdateEntity(HotspotPic::initWithDictionary(pictureJson(title, n)));
        }
    }
    BaseDao::save();
    int t = 0;
    size_t found = 0;
    for (auto _ : state) {
        const auto records = BaseDao::selectByNameAndPredicate(
            "HotspotPic", pf::Predicate::withFormat("title==%@", {QStringLiteral("景点 %1").arg(t)}));
        found += records.size();
        benchmark::DoNotOptimize(records.data());
        t = (t + 7) % kTitles;
    }
    state.counters["records"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
    BaseDao::reset();
}

// Each is run five times; the medians are compared (the save waits on the disk, which varies).
BENCHMARK(BM_StoreAnswer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawAnswer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StorePage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SelectPicturesByTitle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Prints the console report, then the answer ratio and the select time against their goals.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                real_[run.run_name.function_name] = run.GetAdjustedRealTime();  // microseconds
                cpu_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (real_.count("BM_StoreAnswer") && real_.count("BM_RawAnswer")) {
            std::printf("answer (median): store %.0f us, raw SQLite %.0f us, ratio %.2f (goal <= 1.5); "
                        "CPU %.0f us / %.0f us, ratio %.2f\n",
                        real_["BM_StoreAnswer"], real_["BM_RawAnswer"], real_["BM_StoreAnswer"] / real_["BM_RawAnswer"],
                        cpu_["BM_StoreAnswer"], cpu_["BM_RawAnswer"], cpu_["BM_StoreAnswer"] / cpu_["BM_RawAnswer"]);
        }
        if (real_.count("BM_StorePage") && real_.count("BM_RawPage")) {
            std::printf("page of %d (median): store %.0f us, raw SQLite %.0f us, ratio %.2f (goal <= 1.5); "
                        "CPU %.0f us / %.0f us, ratio %.2f\n",
                        kPageRows, real_["BM_StorePage"], real_["BM_RawPage"], real_["BM_StorePage"] / real_["BM_RawPage"],
                        cpu_["BM_StorePage"], cpu_["BM_RawPage"], cpu_["BM_StorePage"] / cpu_["BM_RawPage"]);
        }
        if (real_.count("BM_SelectPicturesByTitle")) {
            std::printf("select by title over %d records (median): %.1f us (goal < 1000 us)\n",
                        kTitles * kPicturesPerTitle, real_["BM_SelectPicturesByTitle"]);
        }
    }

private:
    std::map<std::string, double> real_, cpu_;
};

}  // namespace

int main(int argc, char** argv) {
    // The repetitions of the store and of raw SQLite take turns, so a change of load on the machine
    // meets both alike (a flag given on the command line still wins).
    std::vector<char*> args = {argv[0], const_cast<char*>("--benchmark_enable_random_interleaving=true")};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
