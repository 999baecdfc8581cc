#pragma once
// ReusableCells: the cell bookkeeping that TableView and CollectionView share: the cells in view by
// index path, the pool of cells that left the view by reuse identifier, and the layouts (nibs) and
// factories registered to make new cells. A cell going back to the pool leaves its superview and
// loses its highlight; one without a reuse identifier is dropped.

#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/Nib.h"

#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pf {

template <class Cell>
class ReusableCells {
public:
    using Factory = std::function<std::shared_ptr<Cell>(const QString& identifier)>;
    using Map = std::map<IndexPath, std::shared_ptr<Cell>>;
    // The reuse identifier of a new cell: always the one it was registered under, or that one only
    // when the cell has none of its own.
    enum class NewIdentifier { Registered, KeepOwn };

    explicit ReusableCells(NewIdentifier newIdentifier) : newIdentifier_(newIdentifier) {}

    // Registration (a null nib removes the one registered).
    void registerNib(std::shared_ptr<Nib> nib, const QString& identifier) {
        if (nib) nibs_.insert(identifier, std::move(nib));
        else nibs_.remove(identifier);
    }
    void registerFactory(Factory factory, const QString& identifier) {
        factories_.insert(identifier, std::move(factory));
    }
    bool hasFactory(const QString& identifier) const { return factories_.contains(identifier); }

    // A cell from the pool (prepared for reuse), else a new one from the nib, else from the factory
    // registered under the identifier; else nothing.
    std::shared_ptr<Cell> dequeue(const QString& identifier) {
        auto it = pool_.find(identifier);
        if (it != pool_.end() && !it->empty()) {
            auto cell = it->back();
            it->pop_back();
            cell->prepareForReuse();
            return cell;
        }
        if (auto nib = nibs_.value(identifier)) {
            for (auto& v : nib->instantiate(nullptr)) {
                if (auto cell = std::dynamic_pointer_cast<Cell>(v)) return named(std::move(cell), identifier);
            }
        }
        if (factories_.contains(identifier)) {
            auto cell = factories_.value(identifier)(identifier);
            return cell ? named(std::move(cell), identifier) : nullptr;
        }
        return nullptr;
    }
    void enqueue(std::shared_ptr<Cell> cell) {
        cell->removeFromSuperview();
        cell->setHighlighted(false);
        if (!cell->reuseIdentifier().isEmpty()) pool_[cell->reuseIdentifier()].push_back(std::move(cell));
    }

    // The cells in view.
    Cell* cellAt(const IndexPath& indexPath) const {
        auto it = visible_.find(indexPath);
        return it == visible_.end() ? nullptr : it->second.get();
    }
    std::optional<IndexPath> indexPathOf(const Cell* cell) const {
        for (auto& [ip, c] : visible_) {
            if (c.get() == cell) return ip;
        }
        return std::nullopt;
    }
    std::vector<Cell*> cells() const {
        std::vector<Cell*> out;
        for (auto& [ip, c] : visible_) out.push_back(c.get());
        return out;
    }
    std::vector<IndexPath> indexPaths() const {
        std::vector<IndexPath> out;
        for (auto& [ip, c] : visible_) out.push_back(ip);
        return out;
    }

    // Every cell in view, or those at the index paths, back to the pool.
    void enqueueAll() {
        for (auto& [ip, cell] : visible_) enqueue(cell);
        visible_.clear();
    }
    void enqueueAt(const std::vector<IndexPath>& indexPaths) {
        for (const IndexPath& ip : indexPaths) {
            auto it = visible_.find(ip);
            if (it == visible_.end()) continue;
            enqueue(it->second);
            visible_.erase(it);
        }
    }
    // Keeps in view the cells whose index path `inView` accepts; the others go back to the pool.
    template <class Pred>
    void keepOnly(Pred inView) {
        for (auto it = visible_.begin(); it != visible_.end();) {
            if (inView(it->first)) {
                ++it;
                continue;
            }
            enqueue(it->second);
            it = visible_.erase(it);
        }
    }
    // The cell in view at the index path, taken out of the cells in view (nothing when none), for a
    // layout pass to place again.
    std::shared_ptr<Cell> take(const IndexPath& indexPath) {
        auto it = visible_.find(indexPath);
        if (it == visible_.end()) return nullptr;
        std::shared_ptr<Cell> cell = it->second;
        visible_.erase(it);
        return cell;
    }
    // The cells in view from now on; those left in view from before go back to the pool.
    void replace(Map next) {
        for (auto& [ip, cell] : visible_) enqueue(cell);
        visible_ = std::move(next);
    }

private:
    std::shared_ptr<Cell> named(std::shared_ptr<Cell> cell, const QString& identifier) const {
        if (newIdentifier_ == NewIdentifier::Registered || cell->reuseIdentifier().isEmpty()) {
            cell->setReuseIdentifier(identifier);
        }
        return cell;
    }

    NewIdentifier newIdentifier_;
    Map visible_;
    QHash<QString, std::vector<std::shared_ptr<Cell>>> pool_;
    QHash<QString, std::shared_ptr<Nib>> nibs_;
    QHash<QString, Factory> factories_;
};

}  // namespace pf
