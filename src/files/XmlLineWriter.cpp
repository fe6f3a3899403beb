#include "XmlLineWriter.h"

#include <stdexcept>

TXmlLineWriter::TXmlLineWriter() : Buffer(QLatin1String(XML_DECLARATION) + QLatin1Char('\n')) {}

QString TXmlLineWriter::Indent() const {
    return QString(2 * OpenElements.size(), QLatin1Char(' '));
}

void TXmlLineWriter::Open(const QString &Name) {
    Buffer += Indent() + QLatin1Char('<') + Name + QStringLiteral(">\n");
    OpenElements.push_back(Name);
}

void TXmlLineWriter::Close() {
    if (OpenElements.isEmpty())
        throw std::logic_error("TXmlLineWriter::Close without an open element");
    const QString name = OpenElements.takeLast();
    Buffer += Indent() + QStringLiteral("</") + name + QStringLiteral(">\n");
}

void TXmlLineWriter::Text(const QString &Name, const QString &Text) {
    const QString escaped = XmlEscapeText(XmlSafeText(Text));
    Buffer += Indent() + QLatin1Char('<') + Name;
    if (escaped.isEmpty())
        Buffer += QStringLiteral("/>\n");
    else
        Buffer += QLatin1Char('>') + escaped + QStringLiteral("</") + Name + QStringLiteral(">\n");
}

QByteArray TXmlLineWriter::ToUtf8() const {
    if (!OpenElements.isEmpty())
        throw std::logic_error("TXmlLineWriter::ToUtf8 with an element still open");
    return Buffer.toUtf8();
}

QString XmlSafeText(const QString &Text) {
    QString safe = Text;
    const qsizetype n = safe.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = safe.at(i).unicode();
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

QString XmlEscapeText(const QString &Text) {
    QString escaped;
    escaped.reserve(Text.size());
    for (const QChar c : Text) {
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
