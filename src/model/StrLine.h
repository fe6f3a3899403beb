#pragma once

#include <QString>
#include <vector>

// One value line: a header such as "<Patt21-", comma-separated decimal integers and ">".
//
// A token counts as a decimal integer only when it is an optional '-' followed by one or more
// ASCII digits and lies within the signed 32-bit range: no '+', no blanks, no other digit
// scripts. Leading zeros are accepted ("007" is 7, "-0" is 0).
class TStrLine {
public:
    // Create: Text "Line", valNum zeros. A negative valNum counts as 0.
    explicit TStrLine(int lineNum, int valNum, int lineStart);

    QString Text;
    int LineNum;
    int ValNum;
    int LineStart; // 1-based position of the header's closing "-"
    std::vector<int> Values;

    // Parses Text into Values. Throws EConvertError on a malformed token; values converted
    // before it stay. Reads at most ValNum values; fewer leave the remaining entries as they
    // were. Characters before LineStart, the one at LineStart and anything after the first
    // ">" are ignored. A text without ">" after LineStart fails with an empty token. Returns
    // how many values the text carried (ValNum at most).
    int BuildValList();
    // The values Text carries, read exactly as BuildValList reads them (at most ValNum, fewer
    // for a short line); Values is not touched. Throws EConvertError like BuildValList.
    std::vector<int> TextValues() const;
    // Text := header + values joined by "," + ">".
    void BuildValString(const QString &header);
    // Values[index]; throws std::out_of_range outside 0..ValNum-1.
    int GetVal(int index) const;
    // Values[index] for writing; throws std::out_of_range outside 0..ValNum-1.
    int &ValAt(int index);

    // Replaces everything up to and including the first "-" of Text by header. A text without
    // "-" has no header to replace and gets header put in front of it.
    void ReHead(const QString &header);

    // Brings Values to ValNum entries (after ValNum was changed from outside, e.g. by a copy);
    // kept entries stay, new ones are 0.
    void FitValues();

private:
    // The one parser of a line's text: calls Store(index, value) for every value read, in
    // order, and returns their number. Throws EConvertError at the first malformed token.
    template <class Store> int Parse(Store store) const;
};
