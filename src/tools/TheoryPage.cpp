#include "TheoryPage.h"

TTheoryPage::TTheoryPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsTheory"));
}
