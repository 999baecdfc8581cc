#include "platform/ui/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace pf {

namespace {
// The system clipboard, once there is an application with one.
QClipboard* clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}
}  // namespace

QString Pasteboard::string() {
    QClipboard* c = clipboard();
    return c ? c->text(QClipboard::Clipboard) : QString();
}

void Pasteboard::setString(const QString& text) {
    if (QClipboard* c = clipboard()) c->setText(text, QClipboard::Clipboard);
}

}  // namespace pf
