#pragma once
#include <QString>

// MD5 (RFC 1321) of the text's UTF-8 bytes up to the first zero byte, 32 lower-case hex digits.
QString md5HexDigest(const QString& text);
