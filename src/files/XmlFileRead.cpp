#include "XmlFileRead.h"

#include "FileSystem.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

QString Reason(int error) {
    if (error == ELOOP)
        return QStringLiteral("its symbolic links lead round in a loop");
    return QString::fromLocal8Bit(std::strerror(error));
}

QString KindOf(TFileType type) {
    switch (type) {
    case TFileType::Folder:
        return QStringLiteral("it is a folder, not a file");
    case TFileType::Pipe:
        return QStringLiteral("it is a named pipe, not a regular file");
    case TFileType::Device:
        return QStringLiteral("it is a device, not a regular file");
    case TFileType::Socket:
        return QStringLiteral("it is a socket, not a regular file");
    default:
        return QStringLiteral("it is not a regular file");
    }
}

QString TooLarge(qint64 maxBytes) {
    return QStringLiteral("it is larger than %1 MiB, far more than the file can hold")
        .arg(maxBytes / (1024 * 1024));
}

// Looks at the bytes before any XML parser does: the streaming parser compares every attribute
// of a tag with every other one (time grows with the square of their number) and reads a whole
// document type declaration before it reports one. The files have neither, so a declaration
// and a tag with more than MAX_ATTRIBUTES attributes are refused here. Comments, CDATA sections
// and processing instructions are skipped whole; in a start tag, attributes are counted as "="
// outside quotes up to the tag's end (a "<" ends it too: the parser stops there).
QString ByteScanProblem(const QByteArray &data) {
    constexpr int MAX_ATTRIBUTES = 64;
    const qsizetype size = data.size();
    const char *const d = data.constData();
    int line = 1;
    // Moves `at` past the next `terminator` (or to the end), counting lines.
    const auto skipPast = [&](qsizetype &at, const char *terminator, qsizetype length) {
        qsizetype to = data.indexOf(terminator, at);
        to = to < 0 ? size : to + length;
        line += static_cast<int>(std::count(d + at, d + to, '\n'));
        at = to;
    };
    const auto startsWith = [&](qsizetype at, const char *text) {
        const qsizetype n = static_cast<qsizetype>(std::strlen(text));
        return size - at >= n && std::memcmp(d + at, text, static_cast<std::size_t>(n)) == 0;
    };
    qsizetype at = 0;
    while (at < size) {
        const char c = d[at];
        if (c == '\n')
            ++line;
        if (c != '<') {
            ++at;
            continue;
        }
        if (startsWith(at, "<!--")) {
            skipPast(at, "-->", 3);
        } else if (startsWith(at, "<![CDATA[")) {
            skipPast(at, "]]>", 3);
        } else if (startsWith(at, "<?")) {
            skipPast(at, "?>", 2);
        } else if (startsWith(at, "<!DOCTYPE")) {
            return QStringLiteral("it has a document type declaration (line %1), which the file "
                                  "never has")
                .arg(line);
        } else if (startsWith(at, "</") || startsWith(at, "<!")) {
            ++at;
        } else {
            const int tagLine = line;
            int attributes = 0;
            char quote = 0;
            for (++at; at < size && d[at] != '<'; ++at) {
                const char t = d[at];
                if (t == '\n')
                    ++line;
                if (quote) {
                    if (t == quote)
                        quote = 0;
                } else if (t == '"' || t == '\'') {
                    quote = t;
                } else if (t == '=') {
                    if (++attributes > MAX_ATTRIBUTES)
                        return QStringLiteral("a tag has more than %1 attributes (line %2)")
                            .arg(MAX_ATTRIBUTES)
                            .arg(tagLine);
                } else if (t == '>') {
                    ++at;
                    break;
                }
            }
        }
    }
    return {};
}

QString Position(const QXmlStreamReader &xml) {
    return QStringLiteral("line %1, column %2").arg(xml.lineNumber()).arg(xml.columnNumber());
}

} // namespace

bool OpenRegularFile(const QString &fileName, qint64 maxBytes, QFile &file, QString &error,
                     int *errorNumber) {
    const auto fail = [&](int code, const QString &reason) {
        error = reason;
        if (errorNumber)
            *errorNumber = code;
        return false;
    };
    if (errorNumber)
        *errorNumber = 0;
    int code = 0;
    TFileType type = TFileType::Regular;
    switch (OpenRegularFileForReading(fileName, maxBytes, file, code, type)) {
    case TReadOpen::Opened:
        break;
    case TReadOpen::Failed:
        return fail(code, Reason(code));
    case TReadOpen::NotRegular:
        return fail(0, KindOf(type));
    case TReadOpen::TooLarge:
        return fail(0, TooLarge(maxBytes));
    case TReadOpen::NotAdopted:
        return fail(0, file.errorString());
    }
    error.clear();
    return true;
}

std::optional<QByteArray> ReadRegularFile(const QString &fileName, qint64 maxBytes, QString &error,
                                          int *errorNumber) {
    QFile file;
    if (!OpenRegularFile(fileName, maxBytes, file, error, errorNumber))
        return std::nullopt;
    // Read in pieces sized by the file, not by the limit: a 20 KB session must not cost a buffer
    // of MaxBytes. One byte more than allowed tells a file that grew since it was looked at.
    QByteArray data;
    data.reserve(std::min(file.size(), maxBytes) + 1);
    char piece[64 * 1024];
    for (;;) {
        const qint64 got = file.read(piece, sizeof piece);
        if (got < 0 || file.error() != QFileDevice::NoError) {
            error = file.errorString();
            return std::nullopt;
        }
        if (got == 0)
            break;
        data.append(piece, got);
        if (data.size() > maxBytes) {
            error = TooLarge(maxBytes);
            return std::nullopt;
        }
    }
    return data;
}

bool ParseXmlBounded(const QByteArray &data, int maxDepth, QDomDocument &doc, QString &error) {
    error = ByteScanProblem(data);
    if (!error.isEmpty())
        return false;
    QXmlStreamReader xml(data);
    int depth = 0;
    int elements = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            error = QStringLiteral("it has a document type declaration (%1), which the file never "
                                   "has")
                        .arg(Position(xml));
            return false;
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth) {
                error = QStringLiteral("its elements are nested deeper than %1 levels (%2)")
                            .arg(maxDepth)
                            .arg(Position(xml));
                return false;
            }
            if (++elements > MAX_XML_ELEMENTS) {
                error = QStringLiteral("it has more than %1 elements (%2)")
                            .arg(MAX_XML_ELEMENTS)
                            .arg(Position(xml));
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        error = QStringLiteral("%1 (%2)").arg(xml.errorString(), Position(xml));
        return false;
    }
    QString parseError;
    int line = 0;
    int column = 0;
    if (!doc.setContent(data, false, &parseError, &line, &column)) {
        error = QStringLiteral("%1 (line %2, column %3)").arg(parseError).arg(line).arg(column);
        return false;
    }
    error.clear();
    return true;
}
