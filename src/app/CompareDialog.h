#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;

// The outcome of a comparison of two sessions: a summary line and the differences, one a line,
// in a text that scrolls. Shows the verification after a send and "Compare with ZYRN".
class TfCompare : public QDialog {
    Q_OBJECT
public:
    TfCompare(const QString &title, const QString &summary, const QStringList &lines,
              QWidget *parent);

    QLabel *lCompareSummary = nullptr;
    QPlainTextEdit *mCompareText = nullptr;
};
