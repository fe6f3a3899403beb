#pragma once

#include <QString>
#include <functional>

class QFont;
class QLabel;

// Width in pixels of Text drawn in Font.
int GetTextWidth(const QString &Text, const QFont &Font);

// Text shortened in the middle until it fits MaxWidth: the first six characters, "...", and as
// much of the end as fits with five pixels to spare. A text narrower than MaxWidth is kept.
QString ShortenToWidth(const QString &Text, int MaxWidth,
                       const std::function<int(const QString &)> &Width);

// Sets Label's caption to Text shortened to MaxWidth pixels in the label's font.
void SetLabelLength(QLabel *Label, const QString &Text, int MaxWidth);
