/*
 * Builds the firmware warning dialog at a fixed size and kept above other windows. A local table
 * holds each line's text, colour and italic flag, and the constructor turns each entry into one
 * bold label, stacked top to bottom in table order. A default OK button, centred under the labels,
 * closes the dialog as accepted.
 */
#include "WarnDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One warning line: its UTF-8 text, the colour used as the label's WindowText, and whether the
// bold font is also italic.
struct WarnLine {
    const char *Text;
    QColor Colour;
    bool Italic;
};
} // namespace

TfWarn::TfWarn(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fWarn"));
    setWindowTitle(QStringLiteral("Warning"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFixedSize(1045, 271);

    const WarnLine lines[] = {
        {"Warning: there are currently minor firmware issues in the ZYRN that result in error "
         "messages in this program.",
         Qt::red, false},
        {"The Chord Sequence data cannot be saved back into the ZYRN and so the Library program "
         "generates an error message.",
         QColor(0, 0, 128), true},
        {"These things will soon be corrected in new firmware - ", QColor(0, 128, 0), false},
        {"- you will need to load the new firmware update into the ZYRN and do a factory reset.",
         QColor(0, 128, 0), false},
        {"The reset clears all your work in the ZYRN ...", QColor(128, 0, 0), false},
        {"so you should save your current Session into this program before the reset. ",
         QColor(128, 0, 0), false},
        {"After the reset you can load all your work back in to the ZYRN.", QColor(128, 0, 0),
         false},
        {"To remove this message, go to the Settings page and check the  \"Hide the warning "
         "message\".",
         QColor(128, 128, 128), false},
    };

    // The layout is parented to the dialog, so it sizes the labels and button inside the
    // fixed-size window.
    auto *layout = new QVBoxLayout(this);
    int n = 0;
    for (const WarnLine &line : lines) {
        auto *label = new QLabel(QString::fromUtf8(line.Text), this);
        // ++n runs before the name is made, so the labels are named lWarn1, lWarn2 and so on in
        // table order.
        label->setObjectName(QStringLiteral("lWarn%1").arg(++n));
        QFont font = label->font();
        font.setBold(true);
        font.setItalic(line.Italic);
        label->setFont(font);
        // The colour is set on a copy of this label's own palette, so only this label's text
        // changes colour.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, line.Colour);
        label->setPalette(palette);
        layout->addWidget(label);
    }
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("bHideWarning"));
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfWarn::bHideWarningClick);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void TfWarn::bHideWarningClick() {
    accept();
    hide();
}
