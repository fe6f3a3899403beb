#pragma once

#include <QTableView>
#include <vector>

class TPickGridModel;

// A pick-list grid: the model's title row and label columns drawn as fixed cells, rows of
// 20 pixels, the given column widths, no headers and no scroll bars; the widget is as large as
// its cells, and where a layout gives it more width its columns widen in proportion. A double
// click, or Space on the current cell, opens a cell's drop-down. From the keyboard the grid is one
// stop of the Tab chain: the arrow keys, Home, End and the page keys move between its data cells
// only (the title row and the label columns are never current), and only the grid that has the
// focus shows its current cell. The wheel is passed on, so it never scrolls or changes a cell.
class TPickGridView : public QTableView {
    Q_OBJECT
public:
    TPickGridView(TPickGridModel *model, const std::vector<int> &widths, const QString &hint,
                  const char *name, QWidget *parent);

    static constexpr int RowHeight = 20;

    // A data cell, one that offers a drop-down (not the title row or a label column).
    bool IsPickCell(const QModelIndex &index) const;

    QSize sizeHint() const override { return Design; }
    QSize minimumSizeHint() const override { return Design; }

protected:
    void resizeEvent(QResizeEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    // The first data cell (the top left one below the title row).
    QModelIndex FirstPickCell() const;

    std::vector<int> DesignWidths; // the columns' widths as given
    QSize Design;                  // the widget's size with them
};
