#include "CompareDialog.h"

#include "Widgets.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfCompare::TfCompare(const QString &title, const QString &summary, const QStringList &lines,
                     QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fCompare"));
    setWindowTitle(title);
    setModal(true);
    resize(720, 480);
    auto *layout = new QVBoxLayout(this);
    lCompareSummary = MakeLabel(this, "lCompareSummary", summary);
    QFont bold = lCompareSummary->font();
    bold.setBold(true);
    lCompareSummary->setFont(bold);
    lCompareSummary->setWordWrap(true);
    layout->addWidget(lCompareSummary);
    mCompareText = Named(new QPlainTextEdit(this), "mCompareText");
    mCompareText->setReadOnly(true);
    mCompareText->setLineWrapMode(QPlainTextEdit::NoWrap);
    mCompareText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mCompareText->setPlainText(lines.join(QLatin1Char('\n')));
    layout->addWidget(mCompareText);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
