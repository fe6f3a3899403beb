#include "TextFit.h"

#include <QFontMetrics>
#include <QLabel>

int GetTextWidth(const QString &Text, const QFont &Font) {
    return QFontMetrics(Font).horizontalAdvance(Text);
}

QString ShortenToWidth(const QString &Text, int MaxWidth,
                       const std::function<int(const QString &)> &Width) {
    if (Width(Text) < MaxWidth)
        return Text;
    const QString head = Text.left(6) + QStringLiteral("...");
    for (int k = 10; k < Text.size(); ++k) {
        const QString candidate = head + Text.mid(k);
        if (Width(candidate) + 5 <= MaxWidth)
            return candidate;
    }
    return head;
}

void SetLabelLength(QLabel *Label, const QString &Text, int MaxWidth) {
    const QFont font = Label->font();
    Label->setText(ShortenToWidth(Text, MaxWidth,
                                  [&font](const QString &t) { return GetTextWidth(t, font); }));
}
