#pragma once
// The app bundle: its resource folder and the path of its configuration property list.

#include <QString>

namespace pf::bundle {

// The folder holding the bundle's resources (images, templates, layouts, Info.plist).
QString resourcePath();
void setResourcePath(const QString& path);

// The bundle configuration file: resourcePath()/Info.plist unless replaced (--config FILE).
QString infoPlistPath();
void setInfoPlistPath(const QString& path);

// A resource by name and type ("Info", "plist"), or "" when it does not exist.
QString pathForResource(const QString& name, const QString& type);

}  // namespace pf::bundle
