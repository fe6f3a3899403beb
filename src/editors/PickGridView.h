#pragma once

#include <QTableView>
#include <vector>

class TPickGridModel;

// A pick-list grid: the model's title row and label columns drawn as fixed cells, rows of
// 20 pixels, the given column widths, no headers and no scroll bars; the widget is exactly as
// large as its cells. A double click (or F2) opens a cell's drop-down. The wheel is passed on,
// so it never scrolls or changes a cell.
class TPickGridView : public QTableView {
    Q_OBJECT
public:
    TPickGridView(TPickGridModel *Model, const std::vector<int> &Widths, const QString &Hint,
                  const char *Name, QWidget *parent);

    static constexpr int RowHeight = 20;

protected:
    void wheelEvent(QWheelEvent *e) override;
};
