/*
 * Builds a two-entity model (Item and Note) and points at a store file, but opens nothing:
 * reopen() must run before add() or titles(), since both go through the context it creates. add()
 * makes an Item, inserts it into the context and only then sets its title, count and sid. titles()
 * runs a fetch and turns the result into a list of titles, so tests can compare fetches as plain
 * string lists.
 */
#pragma once
// A small model ("Item" and "Note") over a store file in the test's own caches folder.

#include "platform/data/ObjectContext.h"
#include "platform/data/ObjectStore.h"
#include "platform/foundation/AppHome.h"
#include "tests/support/Fixture.h"

#include <QDir>

class StoreFixture : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        using enum pf::AttributeType;
        item = pf::Entity::make("Item", {{"sid", Text, true}, {"title", Text}, {"count", Number}, {"when", Date}});
        note = pf::Entity::make("Note", {{"text", Text}});
        model = std::make_shared<const pf::ObjectModel>(std::vector<std::shared_ptr<const pf::Entity>>{item, note});
        path = QDir(pf::home::caches()).filePath("Test.sqlite");
    }

    // Opens the file anew, as a new process would.
    void reopen() {
        // The context goes first, since it was made from the store; then the old store is dropped
        // before the same path is opened again.
        context.reset();
        store.reset();
        store = pf::ObjectStore::open(path, model);
        context = pf::ObjectContext::makeMain(store);
    }

    // count and sid default to an empty Value, so a test can add an Item that has only a title.
    std::shared_ptr<pf::Record> add(const QString& title, const pf::Value& count = {}, const pf::Value& sid = {}) {
        auto r = item->makeRecord();
        context->insertObject(r);
        r->setValue("title", title);
        r->setValue("count", count);
        r->setValue("sid", sid);
        return r;
    }

    QStringList titles(const pf::FetchRequest& request) {
        QStringList out;
        auto records = context->executeFetch(request);
        // A failed fetch becomes the single entry "<failed>", so a test comparing lists cannot
        // mistake a failure for an empty result.
        if (!records) return {"<failed>"};
        for (const auto& r : *records) out << r->value("title").toString();
        return out;
    }

    QStringList titles(const QString& format = {}, const pf::Array& args = {}) {
        // An empty format gives a default Predicate with no parsing; any other format is parsed
        // with its args, and the fetch always targets Item.
        pf::FetchRequest request{"Item", format.isEmpty() ? pf::Predicate() : pf::Predicate::withFormat(format, args)};
        return titles(request);
    }

    std::shared_ptr<const pf::Entity> item, note;
    std::shared_ptr<const pf::ObjectModel> model;
    QString path;
    std::shared_ptr<pf::ObjectStore> store;
    std::shared_ptr<pf::ObjectContext> context;
};
