#pragma once
// The app's home folder with Documents and Library/Caches. A setting (--home DIR); tests use a
// fresh temporary folder.

#include <QString>

namespace pf::home {

QString path();
// Sets the home folder and makes Documents, Library/Caches and Library/Preferences in it.
void setPath(const QString& dir);
// Makes a new temporary home folder (removed at exit) and uses it.
QString useTemporary();

QString documents();  // home/Documents
QString caches();     // home/Library/Caches
QString library();    // home/Library

}  // namespace pf::home
