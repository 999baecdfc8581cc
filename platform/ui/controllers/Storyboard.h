#pragma once
// Storyboard: a named set of scenes (screens by identifier), registered as code that builds each
// scene, with an initial scene. The main storyboard builds the window's root controller.

#include "platform/ui/controllers/ViewController.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pf {

class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    using SceneBuilder = std::function<std::shared_ptr<ViewController>(Storyboard& storyboard)>;

    explicit Storyboard(QString name) : name_(std::move(name)) {}

    static void registerScene(const QString& storyboard, const QString& identifier, SceneBuilder builder);
    static void setInitialScene(const QString& storyboard, const QString& identifier);
    static void unregisterStoryboard(const QString& storyboard);
    // The storyboard, or nothing when no scene is registered under its name.
    static std::shared_ptr<Storyboard> named(const QString& name);

    QString name() const { return name_; }
    bool hasScene(const QString& identifier) const;
    // The identifiers of the scenes, sorted; the initial scene's among them.
    QStringList sceneIdentifiers() const;
    QString initialSceneIdentifier() const;
    std::shared_ptr<ViewController> instantiateInitialViewController();
    // The scene's screen, or nothing when there is no such scene.
    std::shared_ptr<ViewController> instantiateViewController(const QString& identifier);

private:
    QString name_;
};

}  // namespace pf
