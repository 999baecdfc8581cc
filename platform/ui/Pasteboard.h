#pragma once
// Pasteboard: the general pasteboard that copy, cut and paste share, here the system clipboard
// (QClipboard), so text copied in the app pastes in other programs and the other way round. Main
// thread only; reading never blocks longer than the clipboard's owner takes to answer.

#include <QString>

namespace pf {

class Pasteboard {
public:
    // The text on the pasteboard (empty when it holds none).
    static QString string();
    static void setString(const QString& text);
    static bool hasString() { return !string().isEmpty(); }
};

}  // namespace pf
