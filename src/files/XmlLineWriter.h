#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The declaration both of our XML files start with, in the lower-case form other readers of
// these files look for.
inline constexpr char XML_DECLARATION[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Builds the program's XML documents line by line: the declaration, then one element per line,
// two blanks of indentation per level, line feeds, an element's text on its start tag's line,
// no attributes. An element with empty text is written as "<Name/>".
class TXmlLineWriter {
public:
    TXmlLineWriter();

    // Starts an element whose children follow on the next lines.
    void Open(const QString &name);
    // Ends the innermost open element.
    void Close();
    // One element holding Text (made safe and escaped) on one line.
    void Text(const QString &name, const QString &text);
    // The document in UTF-8; every opened element must have been closed.
    QByteArray ToUtf8() const;

private:
    QString Indent() const;

    QString Buffer;
    QStringList OpenElements;
};

// text that XML 1.0 can carry and that stays on one line: every C0 control character (tab, line
// feed and carriage return included), the non-characters U+FFFE and U+FFFF and every unpaired
// surrogate becomes a blank. Everything else is kept as it is.
QString XmlSafeText(const QString &text);

// Escapes "&", "<" and ">" as "&amp;", "&lt;" and "&gt;"; no other character is touched.
QString XmlEscapeText(const QString &text);
