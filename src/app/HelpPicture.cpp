/*
 * Draws the mouse and key help as a pixmap: a title and eight coloured blocks of text from a fixed
 * topic table, four to a column. Each block's height follows its line count. TKeyActionsLabel
 * draws the picture on first show and keeps it.
 */
#include "HelpPicture.h"

#include <QPainter>

namespace {
struct Topic {
    const char *Heading;
    QColor Colour;
    // Up to six lines; a nullptr ends the list early, and unset entries are null as well.
    const char *Lines[6];
};

// Kept short: one line per action, grouped by where the action happens.
const Topic Topics[] = {
    {"Keys",
     QColor(0, 0, 128),
     {"Shift, Control and Alt held show in the title.",
      "Shift held: Store buttons send to the buffer only.",
      "F1 / F2: the help is here, on the Setup page.", nullptr}},
    {"Session slots (left)",
     QColor(0, 0, 160),
     {"Click a slot: show and edit that element.",
      "Type to rename; text after // is a description.",
      "Drag onto another slot: swap. Ctrl+drag: copy.",
      "Shift+click a number: send to the ZYRN buffer.",
      "Shift+right-click a number: send and store in flash.", nullptr}},
    {"Resource lists (right)",
     QColor(0, 110, 0),
     {"Click an entry: view it (read only).", "Tick entries and drag them onto a slot:",
      "  they fill the slots from there on.", "Ctrl+click a list: invert all ticks.", nullptr}},
    {"Out numbers",
     QColor(128, 0, 0),
     {"Click a pattern, rhythm or sequence number:", "  send to that number. Click the Out number:",
      "  back to \"Selected\".", nullptr}},
    {"Pattern and rhythm bars",
     QColor(160, 0, 0),
     {"Mouse wheel, left or right click: change a value.", "Ctrl held: values jump (octave).",
      "Shift+drag: paint values (if enabled in Settings).",
      "^ v: move all; with Shift: expand / contract.", "< >: roll; with Ctrl: by 4.", nullptr}},
    {"Rhythm value labels",
     QColor(0, 100, 100),
     {"Click: Rest (0), click again: Tie (128).",
      "Ctrl+click three times: note start, note end, gate.",
      "Gate slider: ties and rests after every note.", nullptr}},
    {"Preset and chord grids",
     QColor(90, 0, 90),
     {"Double click a cell, then pick from the list.", nullptr}},
    {"Share page",
     QColor(60, 60, 60),
     {"Copy button: the file's text to the clipboard.",
      "Ctrl+click: its name. Shift+Ctrl+click: its folder.", nullptr}},
};
// The topic's colour mixed with a lot of white, as the background of its block.
QColor Pastel(const QColor &c) {
    // Moves each channel 85% of the way to 255 in integer maths: 128 becomes 128 + 127 * 85 / 100
    // = 235.
    const auto mix = [](int v) { return v + (255 - v) * 85 / 100; };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}
} // namespace

QPixmap DrawKeyActionsPicture(const QSize &size) {
    QPixmap picture(size);
    picture.fill(QColor(250, 248, 235));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    QFont title = p.font();
    title.setPixelSize(22);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(0, 8, size.width(), 34), Qt::AlignCenter,
               QStringLiteral("Mouse + Key Actions"));

    QFont heading = p.font();
    heading.setPixelSize(15);
    QFont body = heading;
    body.setBold(false);
    body.setPixelSize(12);

    // Two columns with a 16 px margin on each side and a 16 px gap between: at 809 wide, each
    // column is (809 - 48) / 2 = 380.
    const int columnWidth = (size.width() - 48) / 2;
    const int top = 52;
    int x = 16, y = top;
    int index = 0;
    for (const Topic &topic : Topics) {
        int lineCount = 0;
        while (lineCount < 6 && topic.Lines[lineCount])
            ++lineCount;
        // 26 px for the heading, 18 per line and 10 after the block: five lines give 26 + 90 + 10
        // = 126. The box is drawn 6 px shorter, leaving a gap before the next block.
        const int blockHeight = 26 + lineCount * 18 + 10;
        // The fifth topic starts the second column back at the top, so the table's order decides
        // which column each topic goes in.
        if (index == 4) { // second column
            x = 32 + columnWidth;
            y = top;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Pastel(topic.Colour));
        p.drawRoundedRect(QRect(x, y, columnWidth, blockHeight - 6), 6, 6);
        p.setPen(topic.Colour);
        p.setFont(heading);
        p.drawText(QRect(x + 10, y + 4, columnWidth - 20, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(topic.Heading));
        p.setFont(body);
        p.setPen(Qt::black);
        for (int i = 0; i < lineCount; ++i)
            p.drawText(QRect(x + 14, y + 26 + i * 18, columnWidth - 24, 18),
                       Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(topic.Lines[i]));
        y += blockHeight;
        ++index;
    }
    // The painter is ended before the pixmap is returned, so it no longer draws on it.
    p.end();
    return picture;
}

TKeyActionsLabel::TKeyActionsLabel(const QSize &size, QWidget *parent)
    : QLabel(parent), PictureSize(size) {
    // The minimum size equals the picture, so the layout leaves room for it before it is drawn.
    setMinimumSize(size);
}

void TKeyActionsLabel::showEvent(QShowEvent *event) {
    // Drawn only while the label has no pixmap; later shows reuse it.
    if (pixmap().isNull())
        setPixmap(DrawKeyActionsPicture(PictureSize));
    QLabel::showEvent(event);
}
