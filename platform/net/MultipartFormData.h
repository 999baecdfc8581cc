#pragma once
// The body of a "multipart/form-data" request, built part by part.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace pf {

class MultipartFormData {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    MultipartFormData();

    // A text field.
    void appendPartWithFormData(const QByteArray& data, const QString& name);
    // A file part with its file name and type.
    void appendPartWithFileData(const QByteArray& data, const QString& name, const QString& fileName,
                                const QString& mimeType);
    // A part with exactly these headers (none at all is allowed).
    void appendPartWithHeaders(const Headers& headers, const QByteArray& body);

    QByteArray boundary() const { return boundary_; }
    // "multipart/form-data; boundary=..."
    QByteArray contentType() const;
    // The whole body, closing boundary included.
    QByteArray body() const;

private:
    QByteArray boundary_;
    QByteArray parts_;
};

}  // namespace pf
