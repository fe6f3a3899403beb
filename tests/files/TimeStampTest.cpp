/*
 * Checks that TimeStamp renders a date-time as a two-digit day, the full English month name, a
 * four-digit year and hh:mm:ss, and leaves the time out at midnight. It also checks that the call
 * without an argument yields text of the same shape. Every test runs with German as the default
 * locale, and the C locale is restored afterwards, so an English month name can only come from the
 * formatter itself.
 */
#include "TimeStamp.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct TStampCase {
    QDateTime When;
    const char *Expected;
};

class TimeStampTest : public testing::Test {
protected:
    // Month names must not follow the system locale.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Restores the C locale so the German default does not carry into later tests of the same run.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(TimeStampTest, FormatsDayFullEnglishMonthYearAndTime) {
    // The last entry is half a second past midnight and still drops the time, so the midnight rule
    // ignores milliseconds.
    const TStampCase cases[] = {
        {QDateTime(QDate(2021, 3, 7), QTime(14, 5, 9)), "07 March 2021 14:05:09"},
        {QDateTime(QDate(2000, 1, 1), QTime(9, 8, 7)), "01 January 2000 09:08:07"},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), "31 December 1999 23:59:59"},
        {QDateTime(QDate(2024, 5, 20), QTime(0, 0, 1)), "20 May 2024 00:00:01"},
        {QDateTime(QDate(2024, 5, 20), QTime(12, 0, 0)), "20 May 2024 12:00:00"},
        // Midnight: the blank and the time are left out.
        {QDateTime(QDate(2021, 3, 7), QTime(0, 0, 0)), "07 March 2021"},
        {QDateTime(QDate(2021, 3, 7), QTime(0, 0, 0, 500)), "07 March 2021"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TimeStamp(c.When), QString::fromLatin1(c.Expected)) << c.Expected;
}

TEST_F(TimeStampTest, CurrentTimeHasTheSameForm) {
    // Only the shape of this result is checked; the time group is optional because a call at
    // midnight leaves it out.
    const QString now = TimeStamp();
    EXPECT_TRUE(now.contains(QRegularExpression(
        QStringLiteral("^\\d\\d (January|February|March|April|May|June|July|August|September|"
                       "October|November|December) \\d{4}( \\d\\d:\\d\\d:\\d\\d)?$"))))
        << now.toStdString();
}

} // namespace
