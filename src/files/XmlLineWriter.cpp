/*
 * Builds the document in one QString. The constructor seeds the declaration line, Open and Close
 * push and pop element names on a stack whose depth sets the indentation, and Text writes a whole
 * leaf element. ToUtf8 encodes the buffer only once the stack is empty. Text runs its content
 * through XmlSafeText before XmlEscapeText, so control characters become blanks before anything is
 * escaped.
 */
#include "XmlLineWriter.h"

#include <stdexcept>

TXmlLineWriter::TXmlLineWriter() : Buffer(QLatin1String(XML_DECLARATION) + QLatin1Char('\n')) {}

QString TXmlLineWriter::Indent() const {
    // Two blanks per open element: at depth 2 a line starts with 4 blanks.
    return QString(2 * OpenElements.size(), QLatin1Char(' '));
}

void TXmlLineWriter::Open(const QString &name) {
    Buffer += Indent() + QLatin1Char('<') + name + QStringLiteral(">\n");
    OpenElements.push_back(name);
}

void TXmlLineWriter::Close() {
    if (OpenElements.isEmpty())
        throw std::logic_error("TXmlLineWriter::Close without an open element");
    // Popped before Indent is taken, so the end tag gets the same indentation as its start tag.
    const QString name = OpenElements.takeLast();
    Buffer += Indent() + QStringLiteral("</") + name + QStringLiteral(">\n");
}

void TXmlLineWriter::Text(const QString &name, const QString &text) {
    const QString escaped = XmlEscapeText(XmlSafeText(text));
    Buffer += Indent() + QLatin1Char('<') + name;
    if (escaped.isEmpty())
        Buffer += QStringLiteral("/>\n");
    else
        Buffer += QLatin1Char('>') + escaped + QStringLiteral("</") + name + QStringLiteral(">\n");
}

QByteArray TXmlLineWriter::ToUtf8() const {
    if (!OpenElements.isEmpty())
        throw std::logic_error("TXmlLineWriter::ToUtf8 with an element still open");
    return Buffer.toUtf8();
}

QString XmlSafeText(const QString &text) {
    QString safe = text;
    const qsizetype n = safe.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = safe.at(i).unicode();
        // A high surrogate followed by a low one is a character above U+FFFF; skipping the low
        // half keeps it from being judged unpaired.
        if (QChar::isHighSurrogate(c) && i + 1 < n &&
            QChar::isLowSurrogate(safe.at(i + 1).unicode())) {
            ++i; // a valid pair
            continue;
        }
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
            safe[i] = QLatin1Char(' ');
    }
    return safe;
}

QString XmlEscapeText(const QString &text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += QStringLiteral("&amp;");
            break;
        case u'<':
            escaped += QStringLiteral("&lt;");
            break;
        case u'>':
            escaped += QStringLiteral("&gt;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
