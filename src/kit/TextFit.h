#pragma once

#include <QString>
#include <functional>

class QFont;
class QLabel;

// Width in pixels of text drawn in font.
int GetTextWidth(const QString &text, const QFont &font);

// text shortened in the middle until it fits maxWidth: the first six characters, "...", and as
// much of the end as fits with five pixels to spare. A text narrower than maxWidth is kept.
QString ShortenToWidth(const QString &text, int maxWidth,
                       const std::function<int(const QString &)> &width);

// Sets label's caption to text shortened to maxWidth pixels in the label's font.
void SetLabelLength(QLabel *label, const QString &text, int maxWidth);
