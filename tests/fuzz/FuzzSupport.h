#pragma once
// What the fuzz targets share: the process set-up (an offscreen application, quiet logs, a
// temporary app home) and helpers to cut an input into parts.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lqfuzz {

// Once per process.
void init();

// The input as bytes.
inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input cut at NUL bytes into at most `maxParts` parts (the last keeps the rest).
std::vector<QByteArray> split(const QByteArray& input, int maxParts);

// Stops the run with a message: a broken rule that the sanitizers would not see.
[[noreturn]] void fail(const char* what, const QByteArray& input);

}  // namespace lqfuzz
