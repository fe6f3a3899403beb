#pragma once

#include <QString>
#include <vector>

// One value line: a header such as "<Patt21-", comma-separated decimal integers and ">".
class TStrLine {
public:
    // Create: Text "Line", ValNum zeros.
    TStrLine(int LineNum, int ValNum, int LineStart);

    QString Text;
    int LineNum;
    int ValNum;
    int LineStart; // 1-based position of the header's closing "-"
    std::vector<int> Values;

    // Parses Text into Values. Throws EConvertError on a malformed token; values converted
    // before it stay.
    void BuildValList();
    // Text := Header + values joined by "," + ">".
    void BuildValString(const QString &Header);
    // Values[Index]; throws std::out_of_range outside 0..ValNum-1.
    int GetVal(int Index) const;
};
