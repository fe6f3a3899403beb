// The theory page's controls and the colours its grid draws, also when only part of it is
// drawn.

#include "TheoryPage.h"
#include "QtPrinters.h"
#include "RadioGroup.h"

#include <QComboBox>
#include <QImage>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// None is what InkOf returns when no pixel is either coloured or near black, for example on an
// empty cell.
enum class TInk { None, Black, Green, Red, Blue };

// The colour of the text drawn in image: the most saturated dark pixel decides.
TInk InkOf(const QImage &image) {
    // Set by any near-black pixel, but a pixel that passes the red, green or blue test returns at
    // once, so the first such pixel in row order decides and black is reported only when none
    // passes. For example, (200, 40, 40) gives Red, while (30, 30, 30) only sets this flag.
    bool dark = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int r = c.red(), g = c.green(), b = c.blue();
            if (r > 150 && g < 90 && b < 90)
                return TInk::Red;
            if (g > 80 && r < 60 && b < 60)
                return TInk::Green;
            if (b > 150 && r < 90 && g < 90)
                return TInk::Blue;
            if (r < 70 && g < 70 && b < 70)
                dark = true;
        }
    return dark ? TInk::Black : TInk::None;
}

// Rows are placed relative to the chosen mode. For mode 3, row 5 is green, rows 6 to 8 are red,
// row 9 is blue, and every other row from 2 to 12 is black.
TInk Expected(int row, int mode) {
    if (row == mode + 2)
        return TInk::Green;
    if (row >= mode + 3 && row <= mode + 5)
        return TInk::Red;
    if (row == mode + 6)
        return TInk::Blue;
    return TInk::Black;
}

class TheoryPage : public ::testing::Test {
protected:
    // The page is shown so that its children report isVisible and the view has the geometry that
    // visualRect and grab need.
    void SetUp() override {
        Page.resize(940, 615);
        Page.show();
    }
    // A missing child is recorded as a failure carrying its name, and null is returned to the
    // caller.
    template <class T> T *Find(const char *name) {
        T *w = Page.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Sets the index and then emits Clicked itself, so whatever the page connects to Clicked runs
    // as it would after a user click.
    void Choose(const char *group, int index) {
        auto *g = Find<TRadioGroup>(group);
        g->SetItemIndex(index);
        emit g->Clicked(index);
    }
    // Reads the model's table rather than the drawn view; Cell takes the column first, then the
    // row.
    QStringList Row(int row, int first, int count) {
        QStringList cells;
        for (int c = first; c < first + count; ++c)
            cells << Page.Model().Table().Cell(c, row);
        return cells;
    }

    TTheoryPage Page;
};

} // namespace

TEST_F(TheoryPage, OpensOnTheMajorScaleInC) {
    EXPECT_EQ(Find<QComboBox>("cbScaleSelect")->count(), 15);
    EXPECT_EQ(Find<QComboBox>("cbScaleSelect")->itemText(12), "Leading Whole-tone");
    EXPECT_EQ(Find<TRadioGroup>("rgKey")->ChosenText(), "C");
    EXPECT_EQ(Row(6, 0, 9), QStringList({"Major-Ionian", "C", "D", "E", "F", "G", "A", "B", "C"}));
    // The model's index takes the row first, so (1, 0) is the "Interval" label in column 0 of row
    // 1.
    const QModelIndex interval = Page.Model().index(1, 0);
    EXPECT_EQ(Page.Model().data(interval, Qt::DisplayRole).toString(), "Interval");
    EXPECT_EQ(Page.Model().data(interval, Qt::BackgroundRole).value<QColor>(),
              QColor(194, 219, 245));
    EXPECT_EQ(Page.Model().data(Page.Model().index(0, 3), Qt::BackgroundRole).value<QColor>(),
              QColor(192, 192, 192));
    EXPECT_EQ(Page.View()->columnWidth(0), 150);
    EXPECT_EQ(Page.View()->columnWidth(14), 50);
}

TEST_F(TheoryPage, SharpSpellingScaleChoiceAndIntervalDisplay) {
    // With sharps chosen, key item 1 reads "C#" and item 0 reads "C " with a blank.
    Choose("rgSharp_Flat", 1);
    auto *key = Find<TRadioGroup>("rgKey");
    EXPECT_EQ(key->ItemText(1), "C#");
    EXPECT_EQ(key->ItemText(0), "C ");
    Choose("rgKey", 1);
    EXPECT_EQ(Row(6, 1, 8), QStringList({"C#", "D#", "E#", "F#", "G#", "A#", "B#", "C#"}));
    Choose("rgSharp_Flat", 0);
    // Going back to flats keeps index 1, which now reads "Db".
    EXPECT_EQ(key->ChosenText(), "Db") << "the chosen key keeps its place";
    EXPECT_EQ(Row(6, 1, 8), QStringList({"Db", "Eb", "F", "Gb", "Ab", "Bb", "C", "Db"}));

    Find<QComboBox>("cbScaleSelect")->setCurrentIndex(1);
    EXPECT_EQ(Page.Model().Table().Cell(0, 6), "Harmonic Minor");
    EXPECT_EQ(Row(1, 1, 7), QStringList({"0", "2", "3", "5", "7", "8", "11"}));

    // Index 1 switches to intervals, which hides the key and spelling groups; row 6 then reads
    // numbers ending on 12.
    Choose("rgNoteInt", 1);
    EXPECT_FALSE(key->isVisible());
    EXPECT_FALSE(Find<TRadioGroup>("rgSharp_Flat")->isVisible());
    EXPECT_EQ(Row(6, 1, 8), QStringList({"0", "2", "3", "5", "7", "8", "11", "12"}));
    Choose("rgNoteInt", 0);
    EXPECT_TRUE(key->isVisible());
}

// Each row of the grid drawn on its own, the chord block's rows included, takes the colour of
// its place relative to the chosen mode, whatever was drawn before.
TEST_F(TheoryPage, ColoursHoldWhenOnlyPartOfTheGridIsDrawn) {
    QTableView *view = Page.View();
    for (int mode : {0, 3, 6}) {
        Choose("rgModeChord", mode);
        // Rows from the bottom up, one at a time, each in the first column that holds a text.
        for (int row = 12; row >= 2; --row) {
            // Column 0 holds the mode names, so the search starts at 1. A mode's notes begin
            // further right for later modes, so the first non-blank cell is taken.
            int column = 1;
            while (column < 15 && Page.Model().Table().Cell(column, row).trimmed().isEmpty())
                ++column;
            ASSERT_LT(column, 15) << row;
            const QRect cell = view->visualRect(Page.Model().index(row, column));
            // Trimming 2 pixels from each side keeps the cell borders out of the grabbed image, so
            // only the cell's text decides the ink.
            const QImage image = view->viewport()->grab(cell.adjusted(2, 2, -2, -2)).toImage();
            EXPECT_EQ(InkOf(image), Expected(row, mode)) << "mode " << mode << " row " << row;
        }
    }
}

// The two scales whose rows were once mistyped, chosen on the page as a user would.
TEST_F(TheoryPage, DFlatDoubleHarmonicAndFSharpMajorLocrianAreSpelledRight) {
    auto *scale = Find<QComboBox>("cbScaleSelect");
    // The scale is chosen by its text, so this test does not depend on the list's order.
    scale->setCurrentIndex(scale->findText("Double Harmonic"));
    Choose("rgKey", 1);
    ASSERT_EQ(Find<TRadioGroup>("rgKey")->ChosenText(), "Db");
    EXPECT_EQ(Row(1, 1, 7), QStringList({"0", "1", "4", "5", "7", "8", "11"}));
    EXPECT_EQ(Row(6, 0, 9),
              QStringList({"Double Harmonic", "Db", "Ebb", "F", "Gb", "Ab", "Bbb", "C", "Db"}));

    scale->setCurrentIndex(scale->findText("Major Locrian"));
    Choose("rgSharp_Flat", 1);
    // With sharps, key item 6 is F#; the assert below confirms it before the rows are checked.
    Choose("rgKey", 6);
    ASSERT_EQ(Find<TRadioGroup>("rgKey")->ChosenText(), "F#");
    EXPECT_EQ(Row(1, 1, 7), QStringList({"0", "2", "4", "5", "6", "8", "10"}));
    EXPECT_EQ(Row(6, 0, 9),
              QStringList({"Major Locrian", "F#", "G#", "A#", "B", "C", "D", "E", "F#"}));
    EXPECT_EQ(Row(2, 1, 1), QStringList({"b5b7"})) << "the chord on F#";
}
