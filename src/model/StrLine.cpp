#include "StrLine.h"

#include "ConvertError.h"

#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Strict decimal conversion: optional '-', then ASCII digits, within the signed 32-bit range.
bool ParseDecimal(QStringView token, int &out) {
    qsizetype i = 0;
    const bool negative = !token.isEmpty() && token.front() == QLatin1Char('-');
    if (negative)
        i = 1;
    if (i >= token.size())
        return false;
    // Magnitude limit: 2147483648 for negative values, 2147483647 otherwise.
    const std::int64_t limit =
        static_cast<std::int64_t>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        const char16_t c = token.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit) // stops before the 64-bit accumulator could overflow
            return false;
    }
    out = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

std::out_of_range IndexError(int index, int valNum) {
    return std::out_of_range("TStrLine: value index " + std::to_string(index) + " outside 0.." +
                             std::to_string(valNum - 1));
}

} // namespace

TStrLine::TStrLine(int lineNum, int valNum, int lineStart)
    : Text(QStringLiteral("Line")), LineNum(lineNum), ValNum(std::max(valNum, 0)),
      LineStart(lineStart), Values(static_cast<std::size_t>(this->ValNum), 0) {}

void TStrLine::FitValues() {
    const auto wanted = static_cast<std::size_t>(std::max(ValNum, 0));
    if (Values.size() != wanted)
        Values.resize(wanted, 0);
}

template <class Store> int TStrLine::Parse(Store store) const {
    if (ValNum <= 0)
        return 0; // nothing to read, nothing to fail on

    // The rest starts at LineStart (1-based; positions before 1 count as 1). Its first
    // character is the header's "-" and is skipped whatever it is.
    const QStringView text(Text);
    const qsizetype start = std::max<qsizetype>(LineStart, 1) - 1;
    const QStringView rest = start < text.size() ? text.mid(start) : QStringView();
    const qsizetype close = rest.indexOf(QLatin1Char('>'));

    // Without ">" nothing is retained, and the lone appended comma yields an empty token.
    QStringView body;
    if (close > 0)
        body = rest.mid(1, close - 1);

    qsizetype pos = 0;
    for (int i = 0;; ++i) {
        qsizetype comma = body.indexOf(QLatin1Char(','), pos);
        const bool lastToken = comma < 0; // the token before the appended comma
        if (lastToken)
            comma = body.size();
        const QStringView token = body.mid(pos, comma - pos);
        int value = 0;
        if (!ParseDecimal(token, value))
            throw EConvertError(token.toString());
        store(i, value);
        if (lastToken || i >= ValNum - 1)
            return i + 1;
        pos = comma + 1;
    }
}

int TStrLine::BuildValList() {
    FitValues();
    return Parse([this](int i, int value) { Values[static_cast<std::size_t>(i)] = value; });
}

std::vector<int> TStrLine::TextValues() const {
    std::vector<int> values;
    Parse([&values](int, int value) { values.push_back(value); });
    return values;
}

void TStrLine::BuildValString(const QString &header) {
    FitValues();
    QString out = header;
    out.reserve(header.size() + static_cast<qsizetype>(Values.size()) * 4 + 1);
    for (std::size_t i = 0; i < Values.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += QString::number(Values[i]);
    }
    out += QLatin1Char('>');
    Text = out;
}

int TStrLine::GetVal(int index) const {
    if (index < 0 || index >= ValNum || static_cast<std::size_t>(index) >= Values.size())
        throw IndexError(index, ValNum);
    return Values[static_cast<std::size_t>(index)];
}

int &TStrLine::ValAt(int index) {
    if (index < 0 || index >= ValNum || static_cast<std::size_t>(index) >= Values.size())
        throw IndexError(index, ValNum);
    return Values[static_cast<std::size_t>(index)];
}

void TStrLine::ReHead(const QString &header) {
    const qsizetype dash = Text.indexOf(QLatin1Char('-'));
    Text = header + Text.mid(dash + 1); // dash + 1 is 0 when there is no "-"
}
