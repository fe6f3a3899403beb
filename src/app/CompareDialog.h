#pragma once

#include "EditorContext.h"
#include "SessionCompareView.h"

#include <QDialog>
#include <QStringList>

// How a whole-session comparison is told: the note after its summary, what the two sides are
// called in the text, whether the text names the columns that differ, and the text when
// nothing differs.
struct TCompareTexts {
    QString Note;
    TComparisonLabels Labels;
    bool Columns = false;
    QString AllEqual;
};

class QLabel;
class TWorkspace;
class QPlainTextEdit;
class QTabWidget;

// The outcome of a comparison of two sessions: a summary line and the differences, one a line,
// in a text that scrolls. Shows the verification after a send (modal, text only) and the
// whole-session comparisons, "Compare with ZYRN" and "Compare with File": those in a window of
// their own beside the main window, with the map of the elements from which each pair opens side
// by side (TSessionCompareView), the text on a second tab.
class TfCompare : public QDialog {
    Q_OBJECT
public:
    TfCompare(const QString &title, const QString &summary, const QStringList &lines,
              QWidget *parent);
    // The summary and the text follow the comparison as it changes with the working session.
    TfCompare(const QString &title, const TCompareTexts &texts, const TEditorContext &context,
              TCompareSide a, TCompareSide b, QWidget *parent);

    QLabel *lCompareSummary = nullptr;
    QPlainTextEdit *mCompareText = nullptr;
    // Only in a whole-session comparison.
    QTabWidget *pcCompare = nullptr;
    TSessionCompareView *CompareView = nullptr;

private:
    void BuildSummary(const QString &summary);
    void BuildText(const QStringList &lines);
    void BuildButtons();
    void ShowTexts(const TCompareTexts &texts);
};

// Shows a whole-session comparison in its window, beside the main window (a comparison already
// open there is closed first); the map has the focus. The window deletes itself when closed.
TfCompare *ShowSessionComparison(QWidget &window, const TEditorContext &context,
                                 const QString &title, const TCompareTexts &texts, TCompareSide a,
                                 TCompareSide b);

// The working session as a side of a comparison: it follows the working session.
TCompareSide WorkingSide(TWorkspace &workspace);

// The status line after a whole-session comparison with other ("the ZYRN"): "Compare: the ZYRN
// holds the working session", "Compare: the ZYRN holds something else in 3 of 53 elements".
QString CompareInfo(const TSessionComparison &comparison, const QString &other);

// "Compare with File": the working session against a session file the user chooses (a backup,
// a snapshot, any session file). A file that can not be read is named with its reason.
void CompareWithFile(QWidget &window, const TEditorContext &context, const QString &startDir);
