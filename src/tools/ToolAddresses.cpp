/*
 * Reads the tools' addresses from SysConfig, with outer blanks trimmed.
 */
#include "src/tools/ToolAddresses.h"

#include "src/config/SysConfig.h"

namespace tooladdress {

QString value(const char* key) { return SysConfig::getValue(QString::fromLatin1(key)).toString().trimmed(); }

QString join(const char* key, const QString& path) {
    QString base = value(key);
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    // Trailing slashes are dropped first. For example, base "b//" joined with "/p" or with "p"
    // gives "b/p" in both cases.
    return path.startsWith(QLatin1Char('/')) ? base + path : base + QLatin1Char('/') + path;
}

}  // namespace tooladdress
