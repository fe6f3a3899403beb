#include "SerialMonitorTab.h"

#include "TrafficLog.h"
#include "Widgets.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

TSerialMonitorTab::TSerialMonitorTab(TTrafficLog &Log, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsCOMView"));
    auto *layout = new QVBoxLayout(this);
    mComIn = Named(new QPlainTextEdit(this), "mComIn");
    mComIn->setReadOnly(true);
    mComIn->setLineWrapMode(QPlainTextEdit::NoWrap);
    mComIn->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mComIn->setToolTip(QStringLiteral("A place to see what is comming from the ZYRN\r\nYou can "
                                      "copy the test for use somewhere else."));
    layout->addWidget(mComIn);

    connect(&Log, &TTrafficLog::Appended, mComIn, [this](const QStringList &lines) {
        mComIn->appendPlainText(lines.join(QLatin1Char('\n')));
    });
    connect(&Log, &TTrafficLog::Trimmed, mComIn, [this](int count) {
        QTextCursor cursor(mComIn->document()->firstBlock());
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, count);
        cursor.removeSelectedText();
    });
    connect(&Log, &TTrafficLog::Reset, mComIn,
            [this, &Log] { mComIn->setPlainText(Log.Lines().join(QLatin1Char('\n'))); });
}
