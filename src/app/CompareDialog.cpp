#include "CompareDialog.h"

#include "Widgets.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfCompare::TfCompare(const QString &Title, const QString &Summary, const QStringList &Lines,
                     QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fCompare"));
    setWindowTitle(Title);
    setModal(true);
    resize(720, 480);
    auto *layout = new QVBoxLayout(this);
    lCompareSummary = MakeLabel(this, "lCompareSummary", Summary);
    QFont bold = lCompareSummary->font();
    bold.setBold(true);
    lCompareSummary->setFont(bold);
    lCompareSummary->setWordWrap(true);
    layout->addWidget(lCompareSummary);
    mCompareText = Named(new QPlainTextEdit(this), "mCompareText");
    mCompareText->setReadOnly(true);
    mCompareText->setLineWrapMode(QPlainTextEdit::NoWrap);
    mCompareText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mCompareText->setPlainText(Lines.join(QLatin1Char('\n')));
    layout->addWidget(mCompareText);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
