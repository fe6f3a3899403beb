/*
 * Shows the ZYRN traffic log in a read-only, unwrapped, fixed-width pane and lets the user send
 * one of six fixed requests or clear the display. The pane starts as a copy of the log's whole
 * text and then follows the log's Appended, Trimmed and Reset signals, so it mirrors the log
 * without re-reading it on every change. The request group and the clear button are enabled from
 * the link's connected and busy state, refreshed whenever either changes.
 */
#include "SerialMonitorTab.h"

#include "ErrorGuard.h"
#include "TrafficLog.h"
#include "Widgets.h"
#include "ZyrnLink.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
// Labels of the request buttons in order. A button's index here becomes its id in the button group
// and is the item passed to MonitorRequest.
const char *const REQUESTS[] = {"Version Info",      "Boot Menu Settings", "Dump All Presets",
                                "Dump All Patterns", "Dump All Rhythms",   "Dump All Chord Seq"};

const char *const SEND_CODES = "Preset                       Data              Save\n"
                               "       Lines 1 to 10 <PreL01-...> \n"
                               "               1 to  8                       <STRPre1>\n"
                               "Pattern   21 to 40 <Patt21-...>   <STRPatt21>\n"
                               "Rhythm  21 to 40 <Rhym21-...> <STRRhy21>\n"
                               "ChordSeq 1 to  5  <CSeq1-...>   <STRCSeq1>";
} // namespace

TSerialMonitorTab::TSerialMonitorTab(TZyrnLink &link, IDialogs &dialogs, QWidget *parent)
    : QWidget(parent), Link(link), Dialogs(dialogs) {
    setObjectName(QStringLiteral("tsCOMView"));
    auto *layout = new QHBoxLayout(this);

    mComIn = Named(new QPlainTextEdit(this), "mComIn");
    mComIn->setReadOnly(true);
    mComIn->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mComIn->setLineWrapMode(QPlainTextEdit::NoWrap);
    mComIn->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mComIn->setToolTip(QStringLiteral("A place to see what is comming from the ZYRN\r\nYou can "
                                      "copy the test for use somewhere else."));
    layout->addWidget(mComIn, 1);

    auto *side = new QVBoxLayout;
    rgComSend = Named(new QGroupBox(QStringLiteral("ZYRN Request"), this), "rgComSend");
    rgComSend->setToolTip(QStringLiteral("Click to send a message to the ZYRN\r\nAlso a place to "
                                         "see what is comming from the ZYRN"));
    auto *items = new QVBoxLayout(rgComSend);
    ComSendItems = new QButtonGroup(this);
    // The count of six matches the size of REQUESTS, and each radio button gets its index as its
    // group id.
    for (int i = 0; i < 6; ++i) {
        auto *item = new QRadioButton(QLatin1String(REQUESTS[i]), rgComSend);
        item->setObjectName(QStringLiteral("rgComSend%1").arg(i));
        ComSendItems->addButton(item, i);
        items->addWidget(item);
    }
    side->addWidget(rgComSend);
    bClearDisp = Named(new QPushButton(QStringLiteral("Clear text"), this), "bClearDisp");
    side->addWidget(bClearDisp);
    side->addSpacing(12);
    auto *lSendCodes = MakeLabel(this, "lSendCodes", QLatin1String(SEND_CODES));
    QPalette red = lSendCodes->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lSendCodes->setPalette(red);
    side->addWidget(lSendCodes);
    side->addStretch(1);
    layout->addLayout(side);

    // Every click sends, also on the item already chosen.
    connect(ComSendItems, &QButtonGroup::idClicked, this,
            [this](int item) { Guarded(this->Dialogs, [&] { rgComSendClick(item); }); });
    OnClick(bClearDisp, dialogs, [this] { bClearDispClick(); });

    TTrafficLog &Log = link.TrafficLog();
    // Seeds the pane with everything logged so far; the signals connected below then carry only
    // what changes.
    mComIn->setPlainText(Log.Text());
    connect(&Log, &TTrafficLog::Appended, mComIn, [this](const QStringList &lines) {
        // The appended lines come as a list and are joined into one append, so "a" and "b" become
        // two new blocks after the last one.
        mComIn->appendPlainText(lines.join(QLatin1Char('\n')));
    });
    connect(&Log, &TTrafficLog::Trimmed, mComIn, [this](int count) {
        // Trimmed drops the oldest count lines: the cursor is anchored at the first block and
        // moved count blocks on, so with count 3 the selection runs from block 0 to the start of
        // block 3 and removing it deletes exactly three lines.
        QTextCursor cursor(mComIn->document()->firstBlock());
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, count);
        cursor.removeSelectedText();
    });
    // Log refers to the link's own log, so Reset reloads the pane from its current text, as the
    // constructor does.
    connect(&Log, &TTrafficLog::Reset, mComIn, [this, &Log] { mComIn->setPlainText(Log.Text()); });

    connect(&link, &TZyrnLink::BusyChanged, this, &TSerialMonitorTab::FollowLinkState);
    connect(&link, &TZyrnLink::ConnectedChanged, this, &TSerialMonitorTab::FollowLinkState);
    // Called once here because the signals fire only on a change, and the controls must start in
    // the link's present state.
    FollowLinkState();
}

void TSerialMonitorTab::FollowLinkState() {
    rgComSend->setEnabled(Link.Connected() && !Link.Busy());
    bClearDisp->setEnabled(!Link.Busy());
}

void TSerialMonitorTab::rgComSendClick(int item) {
    // The check is repeated because the public method can be called while the group is disabled.
    if (!Link.Connected() || Link.Busy())
        return;
    // The reply comes later through this callback. The QPointer turns null if the tab has been
    // destroyed by then, and the notes are then dropped.
    Link.MonitorRequest(item, [self = QPointer<TSerialMonitorTab>(this)](const TLinkNotes &notes) {
        if (!self)
            return;
        // Each text NoteTexts gives for the notes is shown in its own message box.
        for (const QString &text : NoteTexts(notes))
            self->Dialogs.Message(text);
    });
}

void TSerialMonitorTab::bClearDispClick() {
    // The pane is not cleared here; it changes only through the log signals connected in the
    // constructor.
    Link.ClearDisplay();
}
