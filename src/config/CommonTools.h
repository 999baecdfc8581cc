#pragma once
// Validators, a colour parser and the crash-report handler.

#include "platform/foundation/Geometry.h"

#include <QString>
#include <optional>

class CommonTools {
public:
    using ExceptionHandler = void (*)();

    // Installs UncaughtExceptionHandler as the process's handler of uncaught exceptions.
    static void setExceptionHandler();
    static ExceptionHandler getExceptionHandler();
    // Writes the text as UTF-8, atomically, to Documents/Exception.txt (errors ignored).
    static void saveAsText(const QString& text);
    // Opens the crash-report mail to the support address.
    static void sendEmail(const QString& text);

    static bool validateCheck(const QString& text, int type);
    static bool isMobileNumber(const QString& text);
    static bool isDianxinNumber(const QString& text);
    static bool isChinese(const QString& text);
    static bool isIDCard(const QString& text);
    // "#RRGGBB" (the first character is not looked at); nothing for any other length.
    static std::optional<pf::Color> getRGBColor(const QString& text);

    // The report of an uncaught exception (name, reason, call stack).
    static QString crashReport(const QString& name, const QString& reason, const QStringList& callStack);
};

// Formats the crash report, saves it and opens the mail; installed by setExceptionHandler.
void UncaughtExceptionHandler();
