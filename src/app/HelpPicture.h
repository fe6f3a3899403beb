#pragma once

#include <QLabel>
#include <QPixmap>
#include <QSize>

// A picture that summarises the librarian's mouse and key actions (help window, Help tab).
QPixmap DrawKeyActionsPicture(const QSize &size);

// A label that shows that picture, drawn when the label is first shown: the help window and the
// Help tab are mostly never opened, and the picture takes megabytes.
class TKeyActionsLabel : public QLabel {
    Q_OBJECT
public:
    TKeyActionsLabel(const QSize &size, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QSize PictureSize;
};
