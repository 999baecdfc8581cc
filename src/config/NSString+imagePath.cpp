/*
 * Concatenates with no slash added or removed: "a/b.jpg" is appended as is.
 */
#include "src/config/NSString+imagePath.h"

#include "src/config/SysConfig.h"

QString imagePath(const QString& text) { return SysConfig::getValue(QStringLiteral("Image Root")).toString() + text; }
