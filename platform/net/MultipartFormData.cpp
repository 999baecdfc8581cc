/*
 * Builds a multipart/form-data body one part at a time. Each append writes a boundary line, the
 * part's headers, a blank line and the part's bytes into one growing buffer. body() adds the
 * closing boundary to a copy on every call, so parts can still be appended afterwards. The
 * boundary is drawn once per instance, so contentType() and body() of the same instance always
 * agree.
 */
#include "platform/net/MultipartFormData.h"

#include <QRandomGenerator>

namespace pf {

namespace {

// A name or file name inside a quoted header parameter: quotes and line breaks are escaped.
QByteArray quoted(const QString& text) {
    QByteArray out = text.toUtf8();
    // These escapes stop a name from closing the quoted parameter or from starting a new header
    // line.
    out.replace('"', "%22");
    out.replace('\r', "%0D");
    out.replace('\n', "%0A");
    return '"' + out + '"';
}

}  // namespace

MultipartFormData::MultipartFormData() {
    // The random 64-bit value is printed as unpadded upper-case hex, so the boundary's length can
    // vary.
    boundary_ = "Boundary+" + QByteArray::number(QRandomGenerator::global()->generate64(), 16).toUpper();
}

void MultipartFormData::appendPartWithFormData(const QByteArray& data, const QString& name) {
    appendPartWithHeaders({{"Content-Disposition", "form-data; name=" + quoted(name)}}, data);
}

void MultipartFormData::appendPartWithFileData(const QByteArray& data, const QString& name, const QString& fileName,
                                               const QString& mimeType) {
    appendPartWithHeaders({{"Content-Disposition", "form-data; name=" + quoted(name) + "; filename=" + quoted(fileName)},
                           {"Content-Type", mimeType.toUtf8()}},
                          data);
}

void MultipartFormData::appendPartWithHeaders(const Headers& headers, const QByteArray& body) {
    parts_ += "--" + boundary_ + "\r\n";
    for (const auto& [field, value] : headers) parts_ += field + ": " + value + "\r\n";
    parts_ += "\r\n";
    parts_ += body;
    parts_ += "\r\n";
}

QByteArray MultipartFormData::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

QByteArray MultipartFormData::body() const { return parts_ + "--" + boundary_ + "--\r\n"; }

}  // namespace pf
