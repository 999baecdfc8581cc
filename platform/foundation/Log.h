#pragma once
// The system log. Lines go to standard error; tests can capture them.

#include <QString>
#include <QStringList>

namespace pf {

void log(const QString& line);

namespace logging {
void setCapture(bool on);          // keep lines in `captured()` as well
const QStringList& captured();
void clearCaptured();
void setQuiet(bool on);            // do not print (tests)
}  // namespace logging

}  // namespace pf
