#pragma once
#include <QString>

// The text appended to the content host's image root (configuration "Image Root", ending in
// "/kavrent/").
QString imagePath(const QString& text);
