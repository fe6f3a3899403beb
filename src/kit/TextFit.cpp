/*
 * Measures text in a font and shortens captions in the middle to fit a pixel width; the measure is
 * passed in, so any width function can drive the shortening.
 */
#include "TextFit.h"

#include <QFontMetrics>
#include <QLabel>

int GetTextWidth(const QString &text, const QFont &font) {
    return QFontMetrics(font).horizontalAdvance(text);
}

QString ShortenToWidth(const QString &text, int maxWidth,
                       const std::function<int(const QString &)> &width) {
    if (width(text) < maxWidth)
        return text;
    const QString head = text.left(6) + QStringLiteral("...");
    // Characters 6 to 9 are always dropped, and each pass drops one more from the front of the
    // tail: a 20-character text tries mid(10), then mid(11), up to mid(19).
    for (int k = 10; k < text.size(); ++k) {
        const QString candidate = head + text.mid(k);
        if (width(candidate) + 5 <= maxWidth)
            return candidate;
    }
    return head;
}

void SetLabelLength(QLabel *label, const QString &text, int maxWidth) {
    const QFont font = label->font();
    label->setText(ShortenToWidth(text, maxWidth,
                                  [&font](const QString &t) { return GetTextWidth(t, font); }));
}
