/*
 * Keeps scene builders in one process-wide table keyed by storyboard name, then by scene
 * identifier. The static register calls fill it, and Storyboard instances are handles that look
 * their name up on each query. Instantiating a scene runs the builder with the storyboard, then
 * links the controller back through shared_from_this, so instances must be owned by a shared_ptr,
 * as named() makes them.
 */
#include "platform/ui/controllers/Storyboard.h"

#include "platform/foundation/Log.h"

namespace pf {

namespace {
struct Entry {
    QHash<QString, Storyboard::SceneBuilder> scenes;
    QString initial;
};
// Function-local static, built on first use; registerScene and setInitialScene create the entry
// for an unknown name through operator[].
QHash<QString, Entry>& registry() {
    static QHash<QString, Entry> r;
    return r;
}
}  // namespace

void Storyboard::registerScene(const QString& storyboard, const QString& identifier, SceneBuilder builder) {
    registry()[storyboard].scenes.insert(identifier, std::move(builder));
}

void Storyboard::setInitialScene(const QString& storyboard, const QString& identifier) {
    registry()[storyboard].initial = identifier;
}

void Storyboard::unregisterStoryboard(const QString& storyboard) { registry().remove(storyboard); }

std::shared_ptr<Storyboard> Storyboard::named(const QString& name) {
    if (!registry().contains(name)) return nullptr;
    return std::make_shared<Storyboard>(name);
}

bool Storyboard::hasScene(const QString& identifier) const {
    auto it = registry().find(name_);
    return it != registry().end() && it->scenes.contains(identifier);
}

QStringList Storyboard::sceneIdentifiers() const {
    auto it = registry().find(name_);
    if (it == registry().end()) return {};
    // QHash keys come in no fixed order, so they are sorted for a stable result.
    QStringList ids = it->scenes.keys();
    ids.sort();
    return ids;
}

QString Storyboard::initialSceneIdentifier() const {
    auto it = registry().find(name_);
    return it == registry().end() ? QString() : it->initial;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
    auto it = registry().find(name_);
    if (it == registry().end() || it->initial.isEmpty()) return nullptr;
    return instantiateViewController(it->initial);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(const QString& identifier) {
    auto it = registry().find(name_);
    if (it == registry().end() || !it->scenes.contains(identifier)) {
        log(QStringLiteral("Storyboard \"%1\" has no scene \"%2\"").arg(name_, identifier));
        return nullptr;
    }
    // The builder is copied out before it runs, so a builder that registers scenes does not run
    // from a slot the table may move.
    const SceneBuilder builder = it->scenes.value(identifier);
    auto controller = builder(*this);
    if (controller) controller->setStoryboard(shared_from_this());
    return controller;
}

}  // namespace pf
