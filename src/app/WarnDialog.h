#pragma once

#include <QDialog>

// The firmware warning shown at start-up unless the user hid it in the settings.
class TfWarn : public QDialog {
    Q_OBJECT
public:
    explicit TfWarn(QWidget *parent = nullptr);

    void bHideWarningClick();
};
