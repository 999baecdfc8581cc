/*
 * Loads a module on demand and looks up one function in it, logging one line on either failure.
 */
#include "platform/foundation/Module.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace pf::module {

namespace {

QString modulePath(const QString& builtPath) {
    if (QFileInfo::exists(builtPath)) return builtPath;
    // Otherwise the same file name beside the program.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(builtPath).fileName());
}

}  // namespace

QFunctionPointer entryPoint(const QString& builtPath, const char* entryName, const QString& what) {
    // The QLibrary object goes out of scope but does not unload the library, so the returned
    // address stays valid.
    QLibrary library(modulePath(builtPath));
    if (!library.load()) {
        log(QStringLiteral("%1: cannot load the engine: %2").arg(what, library.errorString()));
        return nullptr;
    }
    QFunctionPointer entry = library.resolve(entryName);
    if (!entry) log(QStringLiteral("%1: the engine module has no entry point").arg(what));
    return entry;
}

}  // namespace pf::module
