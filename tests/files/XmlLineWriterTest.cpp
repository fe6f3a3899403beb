/*
 * Checks the XML helpers. XmlEscapeText escapes only the ampersand and the angle brackets.
 * XmlSafeText turns each UTF-16 unit that XML or a single line cannot carry into one blank.
 * TXmlLineWriter builds a UTF-8 document with a declaration line, one element per line and two
 * blanks of indent per open level. Element text is escaped and made line-safe. Open and Close must
 * balance: a Close with nothing open throws std::logic_error, and so does taking the bytes while
 * an element is still open.
 */
#include "XmlLineWriter.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(XmlText, EscapesOnlyAmpersandAndAngleBrackets) {
    // "&amp;" becoming "&amp;amp;" shows that escaping is not idempotent, so text must be escaped
    // exactly once. Quotes pass through unchanged, which is enough for element content but not for
    // quoted attribute values.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("<PreL01-1,2,3>"), QStringLiteral("&lt;PreL01-1,2,3&gt;")},
        {QStringLiteral("R&B"), QStringLiteral("R&amp;B")},
        {QStringLiteral("&amp;"), QStringLiteral("&amp;amp;")},
        {QStringLiteral("\"quoted\" 'single'"), QStringLiteral("\"quoted\" 'single'")},
        {QStringLiteral("Grüße ♪"), QStringLiteral("Grüße ♪")},
        {QString(), QString()},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(XmlEscapeText(in), out) << in.toStdString();
}

TEST(XmlText, SafeTextReplacesWhatXmlCanNotCarryOnOneLine) {
    // 0xD800 is a high surrogate with no low half after it, which is not a legal character on its
    // own.
    const QChar lone = QChar(0xD800);
    // Each bad unit becomes exactly one blank, so the length is kept: for example "x" followed by
    // U+FFFE and U+FFFF gives "x" and two blanks. Tab, newline, CR and NUL are replaced like other
    // C0 controls. DEL, valid surrogate pairs and non-ASCII letters pass through.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Bass\x01Line"), QStringLiteral("Bass Line")},
        {QStringLiteral("a\tb\nc\rd"), QStringLiteral("a b c d")},
        {QString(QChar(0)) + QStringLiteral("x"), QStringLiteral(" x")},
        {QStringLiteral("x") + QChar(0xFFFE) + QChar(0xFFFF), QStringLiteral("x  ")},
        {QStringLiteral("x") + lone + QStringLiteral("y"), QStringLiteral("x y")},
        {QStringLiteral("x") + QChar(0xDC00), QStringLiteral("x ")},
        // Kept: valid pairs, DEL, non-ASCII, blanks.
        {QStringLiteral("🎹 \x7f é  "), QStringLiteral("🎹 \x7f é  ")},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(XmlSafeText(in), out) << in.toStdString();
}

TEST(XmlLineWriter, IndentsTwoBlanksPerLevelWithOneElementPerLine) {
    // The expected output shows three things: text is escaped ("<1&2>"), an empty text becomes a
    // self-closing element, and a newline in text becomes a blank. Each Close drops one indent
    // level, so C sits at the same depth as Inner.
    TXmlLineWriter xml;
    xml.Open(QStringLiteral("Root"));
    xml.Open(QStringLiteral("Inner"));
    xml.Text(QStringLiteral("A"), QStringLiteral("<1&2>"));
    xml.Text(QStringLiteral("B"), QString());
    xml.Close();
    xml.Text(QStringLiteral("C"), QStringLiteral("line\nbreak"));
    xml.Close();
    EXPECT_EQ(xml.ToUtf8(), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<Root>\n"
                                       "  <Inner>\n"
                                       "    <A>&lt;1&amp;2&gt;</A>\n"
                                       "    <B/>\n"
                                       "  </Inner>\n"
                                       "  <C>line break</C>\n"
                                       "</Root>\n"));
}

TEST(XmlLineWriter, RefusesUnbalancedElements) {
    TXmlLineWriter xml;
    // Close with no open element throws, and ToUtf8 with Root still open throws too, so a document
    // can only be taken out once every Open has been closed.
    EXPECT_THROW(xml.Close(), std::logic_error);
    xml.Open(QStringLiteral("Root"));
    EXPECT_THROW(xml.ToUtf8(), std::logic_error);
}

} // namespace
