// The serial monitor tab against the simulator: requests by hand, what the traffic log shows,
// and that nothing shown there reaches the working session.

#include "AtomicWrite.h"
#include "SessionFile.h"
#include "SimWindowFixture.h"
#include "ZyrnLink.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// The labels of the six round buttons, in the order of rgComSend0 to rgComSend5. The tests index
// both with the same number, so 0 is "Version Info", 3 is "Dump All Patterns" and 5 is "Dump All
// Chord Seq".
const char *const ITEMS[] = {"Version Info",      "Boot Menu Settings", "Dump All Presets",
                             "Dump All Patterns", "Dump All Rhythms",   "Dump All Chord Seq"};

// Each test starts the simulator, when it needs one, and then the window; ShowMonitor must come
// after StartWith, since it works on Window.
class SerialMonitor : public SimWindowFixture {
protected:
    // The window shown on the monitor tab, as a user clicks it.
    TfMain &ShowMonitor() {
        // Extras come first: the tsCOMView tab is one of the Setup page's extra tabs, which stay
        // hidden without it.
        Window->Settings().SetBox(TSetting::Extras, true);
        Window->show();
        auto *pcMain = Control<QTabWidget>("pcMain");
        pcMain->setCurrentWidget(Control<QWidget>("tsSetup"));
        Control<QTabWidget>("pgSetupPlus")->setCurrentWidget(Control<QWidget>("tsCOMView"));
        // Waiting until the window is exposed lets the mouse clicks that follow reach shown
        // widgets.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        // Messages from start-up are dropped, so each test checks only the boxes its own requests
        // bring.
        Dialogs.Clear();
        return *Window;
    }
    QRadioButton *Item(int i) {
        // The name is built from the index, e.g. 3 gives "rgComSend3"; for an index with no button
        // the result is null, which the tests check with ASSERT_NE.
        return Control<QRadioButton>(QStringLiteral("rgComSend%1").arg(i).toLatin1().constData());
    }
    // A click on the item's round button; returns once the request is over.
    void ClickItem(int i) {
        // The click lands 8 pixels from the left edge, halfway down the button, at the round
        // indicator rather than on the text.
        QTest::mouseClick(Item(i), Qt::LeftButton, {}, QPoint(8, Item(i)->height() / 2));
        Settle();
    }
    QPlainTextEdit *Log() { return Control<QPlainTextEdit>("mComIn"); }
    // LogLines reads the link's traffic log itself, while Log is the text box on the tab; the
    // tests compare the two to show that the box follows the log.
    QStringList LogLines() { return Window->Link().TrafficLog().Lines(); }

    // The working session as line texts, and what the slots of the Edit page show.
    QStringList SessionLines() {
        TSession &s = Window->Workspace().DeviceSession();
        // The strings are rebuilt first, so that each Line.Text matches the current values; the
        // fixed order (presets, patterns, rhythms, chord sequences) lets two results be compared
        // line by line.
        s.BuildSessionStrings();
        QStringList lines;
        for (const TPreset &p : s.Presets)
            for (const TStrLine &l : p.Lines)
                lines << l.Text;
        for (const TPattern &p : s.Patterns)
            lines << p.Line.Text;
        for (const TRhythm &r : s.Rhythms)
            lines << r.Line.Text;
        for (const TChordSeq &c : s.ChordSeqs)
            lines << c.Line.Text;
        return lines;
    }
    QStringList SlotTexts() {
        // Only line edits whose object name starts with "le" are taken, as "name=text", and the
        // list is sorted, so the comparison does not depend on the order findChildren returns them
        // in.
        QStringList texts;
        for (QLineEdit *edit : Window->findChildren<QLineEdit *>())
            if (edit->objectName().startsWith("le"))
                texts << edit->objectName() + "=" + edit->text();
        texts.sort();
        return texts;
    }
};

} // namespace

TEST_F(SerialMonitor, TheTabHoldsItsControls) {
    // Only the window is built, without a simulator, since these checks read properties fixed at
    // start.
    MakeWindow();
    auto *log = Log();
    ASSERT_NE(log, nullptr);
    // The log is read-only, yet text in it can be selected by mouse and keyboard, so a user can
    // copy from it.
    EXPECT_TRUE(log->isReadOnly());
    EXPECT_EQ(log->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(QFontInfo(log->font()).fixedPitch());
    EXPECT_TRUE(log->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(log->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    EXPECT_EQ(log->toolTip(), "A place to see what is comming from the ZYRN\r\nYou can copy the "
                              "test for use somewhere else.");
    auto *group = Control<QGroupBox>("rgComSend");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "ZYRN Request");
    EXPECT_EQ(group->toolTip(), "Click to send a message to the ZYRN\r\nAlso a place to see what "
                                "is comming from the ZYRN");
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(Item(i), nullptr) << i;
        EXPECT_EQ(Item(i)->text(), ITEMS[i]);
        EXPECT_FALSE(Item(i)->isChecked()) << "none chosen at start";
    }
    // Exactly six round buttons in the group: none beyond the six named ones.
    EXPECT_EQ(group->findChildren<QRadioButton *>().size(), 6);
    EXPECT_EQ(Button("bClearDisp")->text(), "Clear text");
    // The label is compared whole, spaces included, since the spaces lay it out as a table.
    EXPECT_EQ(Control<QLabel>("lSendCodes")->text(),
              "Preset                       Data              Save\n       Lines 1 to 10 "
              "<PreL01-...> \n               1 to  8                       <STRPre1>\nPattern   "
              "21 to 40 <Patt21-...>   <STRPatt21>\nRhythm  21 to 40 <Rhym21-...> "
              "<STRRhy21>\nChordSeq 1 to  5  <CSeq1-...>   <STRCSeq1>");
}

TEST_F(SerialMonitor, ADumpIsShownButNeverTakenIntoTheSession) {
    TSession device;
    // The 20 patterns get first steps 3 to 22, so the device's lines differ from each other and
    // from the working session's.
    for (int i = 0; i < 20; ++i)
        device.Patterns[i].Steps[0] = 3 + i;
    device.BuildSessionStrings();
    const QString source = Documents.path() + "/device.ses";
    // The simulator is started with this session, so its pattern dump answers with these lines.
    WriteFileAtomically(source, SessionDocument(device, {}, {}, QDateTime::currentDateTime()));
    StartSim({"--session", source});
    StartWith(SimPort());
    TfMain &w = ShowMonitor();
    // The working session and the slot texts are taken before the request, to be compared after
    // it.
    const QStringList session = SessionLines();
    const QStringList slotTexts = SlotTexts();

    ClickItem(3);
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
    // Only lines that begin with "<Patt", two digits and a dash are counted, one for each of the
    // 20 patterns, in order.
    const QStringList patterns = LogLines().filter(QRegularExpression("^<Patt\\d\\d-"));
    ASSERT_EQ(patterns.size(), 20) << LogLines().join('\n').toStdString();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(patterns[i].trimmed(), device.Patterns[i].Line.Text) << i;
    EXPECT_EQ(Log()->toPlainText(), w.Link().TrafficLog().Text());
    EXPECT_TRUE(Item(3)->isChecked());

    EXPECT_EQ(SessionLines(), session) << "the dump stays in the log";
    EXPECT_EQ(SlotTexts(), slotTexts);
    // This check makes the two equalities above meaningful: had the dump been taken in, the
    // session would have changed.
    EXPECT_NE(session.filter("<Patt21-"), patterns.filter("<Patt21-"))
        << "the device's patterns differ from the working session's";
}

// Clicking the chosen item again sends again; "Clear text" empties the log and the buffer.
TEST_F(SerialMonitor, RepeatingAChoiceSendsAgainAndClearEmptiesTheLog) {
    StartSim();
    StartWith(SimPort());
    TfMain &w = ShowMonitor();
    // Bytes written are counted from here, so that each later request can be measured against this
    // same baseline.
    const qint64 before = w.Link().BytesWritten();
    ClickItem(5);
    EXPECT_EQ(w.Link().BytesWritten() - before, 3) << "<d>";
    // Five chord sequences come back for one request.
    EXPECT_EQ(LogLines().filter("<CSeq").size(), 5);

    Button("bClearDisp")->click();
    // Clear empties the traffic log, the text box and the link's receive buffer.
    EXPECT_TRUE(LogLines().isEmpty());
    EXPECT_TRUE(Log()->toPlainText().isEmpty());
    EXPECT_TRUE(w.Link().ReceiveBuffer().isEmpty());

    ClickItem(5);
    // Measured from the same baseline, 6 means a second 3-byte request went out, even though item
    // 5 was already checked.
    EXPECT_EQ(w.Link().BytesWritten() - before, 6) << "sent again";
    EXPECT_EQ(LogLines().filter("<CSeq").size(), 5);
    EXPECT_EQ(Log()->toPlainText(), w.Link().TrafficLog().Text());

    ClickItem(1);
    EXPECT_TRUE(Item(1)->isChecked());
    // Item 1 asks for the boot settings; the chord sequences are gone, because each request starts
    // a new log.
    EXPECT_FALSE(LogLines().filter("<CSeq").size()) << "a request replaces the log";
    EXPECT_FALSE(LogLines().isEmpty()) << "the boot settings";
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
}

// A device that answers nothing: the message names what was asked for and the log keeps what
// it showed.
TEST_F(SerialMonitor, ASilentDeviceIsReportedWithTheNameOfTheRequest) {
    StartSim({"--silent-after", "2"}); // the identity check at start-up: "a" and "<n>"
    StartWith(SimPort());
    TfMain &w = ShowMonitor();
    ASSERT_TRUE(w.Link().Connected());
    // The log as start-up left it; every failed request must leave it unchanged.
    const QStringList log = LogLines();
    // Indexed like ITEMS; item 0 has a message of its own, so its entry is never read.
    const char *const names[] = {nullptr,          " ZYRN Boot status", " ZYRN Presets",
                                 " ZYRN Patterns", " ZYRN Rhythms",     " ZYRN Chord Sequences"};
    for (int i = 0; i < 6; ++i) {
        Dialogs.Clear();
        ClickItem(i);
        // For i = 2 the expected text is "There has been an error trying to get the  ZYRN
        // Presets", with two spaces, since each name begins with one.
        const QString expected =
            i == 0
                ? QStringLiteral(
                      "SERIAL PORT ERROR: There has been an error trying to get the Version Info")
                : "There has been an error trying to get the " + QLatin1String(names[i]);
        EXPECT_EQ(Dialogs.Messages, QStringList{expected}) << ITEMS[i];
        EXPECT_EQ(LogLines(), log) << ITEMS[i];
        // A device that says nothing does not close the port.
        EXPECT_TRUE(w.Link().Connected()) << ITEMS[i];
    }
}

// "Version Info" where the maker's other device answers: its message, and the port stays open.
TEST_F(SerialMonitor, TheOtherDeviceIsNamedAndThePortStaysOpen) {
    StartSim({"--identity", "hxrt"});
    StartWith(SimPort());
    // Start-up finds the other device and closes the port; Connect with MAKE_ZYRN opens it again,
    // so the request reaches that device.
    ASSERT_FALSE(Window->Link().Connected()) << "start-up closes it";
    Window->Link().Connect(MAKE_ZYRN);
    ASSERT_TRUE(Window->Link().Connected());
    TfMain &w = ShowMonitor();
    ClickItem(0);
    EXPECT_EQ(Dialogs.Messages,
              QStringList{"SERIAL PORT ERROR:\nLooks like you are connected to the HXRT on serial "
                          "port " +
                          SimPort() + "\nTry selecting another serial port."});
    EXPECT_TRUE(w.Link().Connected());
    // The request group stays on, since the port is still open.
    EXPECT_TRUE(Control<QWidget>("rgComSend")->isEnabled());
}

TEST_F(SerialMonitor, VersionInfoShowsTheReplyAndRefreshesTheBackupPage) {
    // A version text different from the default makes the labels below prove that they came from
    // this request.
    StartSim({"--version-text", "ZYRN ver 2.0.0"});
    // No port is chosen at start-up; the port is set and the link connected by hand before the
    // request.
    StartWith(QString());
    Window->Settings().SetComPort(SimPort());
    Window->Link().Connect(MAKE_ZYRN);
    TfMain &w = ShowMonitor();
    ClickItem(0);
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
    EXPECT_TRUE(LogLines().contains("ZYRN ver 2.0.0")) << LogLines().join('\n').toStdString();
    // The monitor's Version Info request also updates the version and serial labels on the Backup
    // page.
    EXPECT_EQ(Control<QLabel>("lZYRNver")->text(), "ZYRN ver 2.0.0");
    EXPECT_TRUE(Control<QLabel>("lZYRNSerial")->text().startsWith("The ZYRN serial# = "));
    EXPECT_TRUE(w.Link().Connected());
}

// The requests wait for a connection and for the exchange in flight; clearing waits only for
// the exchange.
TEST_F(SerialMonitor, TheControlsAreDisabledWhileNotConnectedOrBusy) {
    // 200 ms of latency makes the exchange long enough for the 50 ms timer below to fire inside
    // it.
    StartSim({"--latency", "200"});
    StartWith(QString());
    TfMain &w = ShowMonitor();
    auto *group = Control<QWidget>("rgComSend");
    auto *clear = Control<QWidget>("bClearDisp");
    // Before any connection the requests are off, while Clear text stays on.
    EXPECT_FALSE(group->isEnabled()) << "not connected";
    EXPECT_TRUE(clear->isEnabled());
    w.Settings().SetComPort(SimPort());
    w.Link().Connect(MAKE_ZYRN);
    ASSERT_TRUE(w.Link().Connected());
    EXPECT_TRUE(group->isEnabled());

    bool checked = false;
    bool busy = false;
    bool groupEnabled = true;
    bool clearEnabled = true;
    // The timer fires while Settle runs the event loop during the pattern dump. It records the
    // state of the link and the controls, then tries a request click and a Clear text click.
    QTimer::singleShot(50, this->Window.get(), [&] {
        checked = true;
        busy = w.Link().Busy();
        groupEnabled = group->isEnabled();
        clearEnabled = clear->isEnabled();
        // A user clicking meanwhile sends nothing and clears nothing.
        QTest::mouseClick(Item(4), Qt::LeftButton, {}, QPoint(8, Item(4)->height() / 2));
        QTest::mouseClick(Button("bClearDisp"), Qt::LeftButton);
    });
    const qint64 before = w.Link().BytesWritten();
    // click() starts the dump without waiting; Settle then runs it to the end, with the timer
    // firing along the way.
    Item(3)->click();
    Settle();
    ASSERT_TRUE(checked);
    EXPECT_TRUE(busy) << "the check ran inside the exchange";
    EXPECT_FALSE(groupEnabled);
    EXPECT_FALSE(clearEnabled);
    EXPECT_EQ(w.Link().BytesWritten() - before, 3) << "only <b> went out";
    // All 20 patterns are still there, so the Clear text click made during the exchange did
    // nothing.
    EXPECT_EQ(LogLines().filter("<Patt").size(), 20) << "not cleared";
    // The click on item 4 during the exchange did not even check the button.
    EXPECT_FALSE(Item(4)->isChecked());
    EXPECT_TRUE(group->isEnabled());
    EXPECT_TRUE(clear->isEnabled());

    // Once the connection is broken, the requests are off again, while Clear text stays on, as it
    // was before connecting.
    w.Link().Connect(BREAK_ZYRN);
    EXPECT_FALSE(group->isEnabled());
    EXPECT_TRUE(clear->isEnabled());
}
