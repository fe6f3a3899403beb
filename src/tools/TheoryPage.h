#pragma once

#include <QWidget>

// The scale and chord reference, the "  Scales " tab of the Setup page. It works only on the
// musical tables and its own controls. For now an empty tab.
class TTheoryPage : public QWidget {
    Q_OBJECT
public:
    explicit TTheoryPage(QWidget *parent = nullptr);
};
