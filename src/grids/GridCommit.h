#pragma once

#include <QString>
#include <QStringList>

// What a committed grid cell did.
enum class TCommitResult {
    Stored,    // the value was stored into the element
    Refused,   // the cell may not be edited on this row; Message says why; nothing stored
    NotInList, // the text is none of the cell's list entries; nothing stored
    Ignored    // no working-session element is shown (or the cell is not a data cell)
};

struct TCellCommit {
    TCommitResult Result = TCommitResult::Ignored;
    QString Message; // for Refused: the text to show the user
};

// Position of text in list: whole text, not case-sensitive; -1 when absent.
int PickIndex(const QStringList &list, const QString &text);

// The text of a stored value in a list whose entry k stands for first + k; a value without an
// entry shows as its plain number.
QString PickText(const QStringList &list, int first, int value);

// "From".."To" as plain decimal texts (empty when to < from).
QStringList NumberTexts(int from, int to);
