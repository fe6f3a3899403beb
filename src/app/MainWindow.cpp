#include "MainWindow.h"

#include "AppConstants.h"
#include "ConfigFile.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "HelpPicture.h"
#include "QtSerialTransport.h"
#include "TextFit.h"
#include "UpDown.h"
#include "WarnDialog.h"
#include "WindowDeviceHost.h"
#include "ZyrnLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char *const PCMAIN_HINT = "Click text to display data\nClick the checkbox to select item for "
                                "the drag\nHold down the left mouse button and 'Drag' to\nthe "
                                "starting Editbox on the left.";

template <class W> W *Named(W *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text) {
    return Named(new QLabel(text, parent), name);
}

void SetBackground(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Glyphs of the four large buttons of the Backup page, drawn opaque.
QIcon BackupGlyph(const QString &text, const QColor &colour) {
    QPixmap pm(96, 96);
    pm.fill(QColor(235, 235, 235));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    p.drawRoundedRect(6, 6, 84, 84, 12, 12);
    QFont f = p.font();
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(6, 6, 84, 84), Qt::AlignCenter | Qt::TextWordWrap, text);
    return QIcon(pm);
}

QToolButton *BigButton(QWidget *parent, const char *name, const QString &glyph,
                       const QColor &colour, const QString &hint) {
    auto *b = Named(new QToolButton(parent), name);
    b->setIcon(BackupGlyph(glyph, colour));
    b->setIconSize(QSize(96, 96));
    b->setToolTip(hint);
    b->setAutoRaise(false);
    return b;
}

} // namespace

TfMain::TfMain(IDialogs &Dialogs, const TAppEnvironment &Environment, QWidget *parent)
    : QWidget(parent), Dialogs(Dialogs), Environment(Environment) {
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(MAIN_TITLE);
    setMinimumSize(990, 650);
    setMaximumSize(990, 665);
    resize(990, 665);
    SetBackground(this, QColor(192, 192, 192));

    Activated = false;
    ResourceLoaded = false;
    DeviceSession = std::make_unique<TSession>();
    ResourceSession = std::make_unique<TSession>();
    ShownSession = DeviceSession.get();
    const TMessageSink showMessage = [this](const QString &text) { this->Dialogs.Message(text); };
    DeviceSession->SetMessageSink(showMessage);
    ResourceSession->SetMessageSink(showMessage);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcMain = Named(new QTabWidget(this), "pcMain");
    pcMain->setToolTip(QLatin1String(PCMAIN_HINT));
    layout->addWidget(pcMain);

    struct PageDef {
        const char *Name;
        const char *Caption;
        void (TfMain::*Build)(QWidget *);
    };
    const PageDef pages[] = {{"tsBUSession", "Backup Session", &TfMain::BuildBackupPage},
                             {"tsECSession", "Edit / Create Session", &TfMain::BuildEditPage},
                             {"tsShareSession", "Share Session", &TfMain::BuildSharePage},
                             {"tsSetup", "Setup", &TfMain::BuildSetupPage}};
    for (const PageDef &page : pages) {
        auto *w = Named(new QWidget(pcMain), page.Name);
        (this->*page.Build)(w);
        pcMain->addTab(w, QLatin1String(page.Caption));
    }
    connect(pcMain, &QTabWidget::currentChanged, this, [this](int index) {
        Guard([&] {
            pcMainChanging(CurrentMainPage);
            CurrentMainPage = index;
            pcMainChange();
        });
    });
    connect(pcEdit, &QTabWidget::currentChanged, this, [this] { Guard([&] { pcEditChange(); }); });
    ConnectFileCommands();

    DeviceHost = std::make_unique<TWindowDeviceHost>(*this);
    Link = std::make_unique<TZyrnLink>(Environment.MakeTransport
                                           ? Environment.MakeTransport()
                                           : std::make_unique<TQtSerialTransport>(),
                                       Dialogs, *DeviceHost);
    if (Environment.ReplyTimeoutMs > 0)
        Link->Settings().ReplyTimeoutMs = Environment.ReplyTimeoutMs;
    // The serial port the component opens until the configuration names one.
    Link->Transport().SetDevice(lSerialPort->text());
    ConnectDeviceCommands();
    FollowLink();
    MirrorTrafficLog();
    setFocusPolicy(Qt::StrongFocus);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

TfMain::~TfMain() = default;

void TfMain::Guard(const std::function<void()> &Action) {
    Guarded(Dialogs, Action);
}

// ---------------------------------------------------------------------------------------------
// Pages

void TfMain::BuildBackupPage(QWidget *Page) {
    auto *layout = new QVBoxLayout(Page);
    auto *image = MakeLabel(Page, "Image1", QString());
    image->setPixmap(
        BackupGlyph(QStringLiteral("ZYRN\nSession\nLibrarian"), QColor(0, 0, 128)).pixmap(96, 96));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *save = BigButton(
        Page, "bSaveZYRNSession", QStringLiteral("Save\nto File"), QColor(0, 110, 0),
        QStringLiteral("Save the complete Session from the \r\nZYRN Session area to disk."));
    auto *open =
        BigButton(Page, "bOpenZYRNSession", QStringLiteral("Open\nFile"), QColor(0, 90, 160),
                  QStringLiteral("Open a file and load it into the ZYRN  Session"));
    auto *send = BigButton(
        Page, "bSendZYRNSession", QStringLiteral("Send\nto ZYRN"), QColor(170, 0, 0),
        QStringLiteral(
            "Send a complete Session and \r\nOVER WRITE all the data currently in the ZYRN "));
    send->setEnabled(false);
    auto *fetch =
        BigButton(Page, "bFetchSession", QStringLiteral("Fetch\nfrom ZYRN"), QColor(128, 0, 128),
                  QStringLiteral("Get all the data (a complete Session) \r\nfrom the ZYRN and put "
                                 "it in the ZYRN Session"));
    for (QToolButton *b : {save, open, send, fetch})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *devicePanel = Named(new QGroupBox(Page), "pZYRNInfo");
    auto *deviceLayout = new QVBoxLayout(devicePanel);
    deviceLayout->addWidget(MakeLabel(devicePanel, "lZYRNver", QStringLiteral("ZYRN Version")));
    deviceLayout->addWidget(MakeLabel(devicePanel, "lZYRNSerial", QStringLiteral("ZYRN Serial")));
    layout->addWidget(devicePanel);

    auto *filePanel = Named(new QGroupBox(Page), "pBackupFile");
    auto *fileLayout = new QVBoxLayout(filePanel);
    auto *backupName =
        MakeLabel(filePanel, "lBackupZYRNFileName", QStringLiteral(" ZYRN File : Not Loaded "));
    backupName->setFixedWidth(900);
    fileLayout->addWidget(backupName);
    lInfo2 = MakeLabel(filePanel, "lInfo2", QString());
    fileLayout->addWidget(lInfo2);
    layout->addWidget(filePanel);
    layout->addStretch();
}

void TfMain::BuildEditPage(QWidget *Page) {
    auto *layout = new QVBoxLayout(Page);
    stInfo = MakeLabel(Page, "stInfo", QString());
    layout->addWidget(stInfo);

    auto *panels = new QHBoxLayout;
    auto *zyrn = Named(new QGroupBox(QStringLiteral("ZYRN"), Page), "pZYRNPanel");
    SetBackground(zyrn, QColor(170, 200, 255));
    auto *zl = new QGridLayout(zyrn);
    auto *sendSession =
        Named(new QPushButton(QStringLiteral("Send Session"), zyrn), "bEditSendZYRN");
    sendSession->setEnabled(false);
    zl->addWidget(sendSession, 0, 0);
    zl->addWidget(
        Named(new QPushButton(QStringLiteral("Save to File"), zyrn), "bEditSaveZYRNSession"), 0, 1);
    zl->addWidget(Named(new QPushButton(QStringLiteral("Open  File"), zyrn), "bEditOpenZYRNFile"),
                  0, 2);
    zl->addWidget(
        Named(new QPushButton(QStringLiteral("Clear Session"), zyrn), "bEditClearZYRNSession"), 0,
        3);
    auto *editName = MakeLabel(zyrn, "lEditZYRNFileName", QStringLiteral("File"));
    editName->setFixedWidth(440);
    zl->addWidget(editName, 1, 0, 1, 4);
    panels->addWidget(zyrn, 1);

    auto *resource = Named(new QGroupBox(QStringLiteral("Resource"), Page), "pResoursePanel");
    SetBackground(resource, QColor(170, 230, 170));
    auto *rl = new QGridLayout(resource);
    rl->addWidget(
        Named(new QPushButton(QStringLiteral("Open File"), resource), "bEditOpenResourceFile"), 0,
        0);
    auto *resourceName = MakeLabel(resource, "lEditResourceFileName", QStringLiteral("File"));
    resourceName->setFixedWidth(340);
    resourceName->setVisible(false);
    rl->addWidget(resourceName, 0, 1);
    stInfo2 = MakeLabel(resource, "stInfo2", QString());
    stInfo2->setAutoFillBackground(true);
    rl->addWidget(stInfo2, 1, 0, 1, 2);
    panels->addWidget(resource, 1);
    layout->addLayout(panels);

    pcEdit = Named(new QTabWidget(Page), "pcEdit");
    struct KindDef {
        const char *Tab, *Caption, *EditPrefix, *List, *ListEntry, *Store;
        int Count, FirstNumber;
    };
    const KindDef kinds[] = {
        {"tsPresets", " Presets ", "lePre", "lbResPresets", "Preset %1", "bStorePresets", 8, 1},
        {"tsPatterns", " Patterns ", "lePat", "lbResPatterns", "Pattern %1", "bStorePatterns", 20,
         21},
        {"tsRhythms", " Rhythms ", "leRhy", "lbResRhythms", "Rhythm %1", "bStoreRhythms", 20, 21},
        {"tsChrdSeq", " Chord Sequences ", "leChd", "lbResChord", "Sequence %1", "bStoreSequences",
         5, 1}};
    const auto captions = Keys.StoreCaptions();
    for (int k = 0; k < 4; ++k) {
        const KindDef &kind = kinds[k];
        auto *tab = Named(new QWidget(pcEdit), kind.Tab);
        auto *tl = new QHBoxLayout(tab);
        auto *slotGrid = new QGridLayout;
        slotGrid->setVerticalSpacing(1);
        for (int i = 0; i < kind.Count; ++i) {
            const QString suffix = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            auto *label = new QLabel(QString::number(kind.FirstNumber + i), tab);
            label->setObjectName(QLatin1String("l") + QLatin1String(kind.EditPrefix).mid(2) +
                                 suffix);
            auto *edit = new QLineEdit(tab);
            edit->setObjectName(QLatin1String(kind.EditPrefix) + suffix);
            edit->setToolTip(QStringLiteral(
                "Click Select Element - Display and edit that element's data and name"));
            edit->setReadOnly(true);
            slotGrid->addWidget(label, i % 10, (i / 10) * 2);
            slotGrid->addWidget(edit, i % 10, (i / 10) * 2 + 1);
        }
        tl->addLayout(slotGrid);
        auto *editor = Named(new QWidget(tab), (QByteArray("pEditor") + kind.Tab + 2).constData());
        tl->addWidget(editor, 1);
        auto *side = new QVBoxLayout;
        auto *list = new QListWidget(tab);
        list->setObjectName(QLatin1String(kind.List));
        for (int i = 0; i < kind.Count; ++i) {
            auto *item = new QListWidgetItem(
                QString::fromLatin1(kind.ListEntry).arg(kind.FirstNumber + i), list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        if (k < 3)
            list->setToolTip(QLatin1String(PCMAIN_HINT));
        ResourceLists[k] = list;
        side->addWidget(list);
        auto *store = new QPushButton(captions[k], tab);
        store->setObjectName(QLatin1String(kind.Store));
        store->setToolTip(QStringLiteral("Use the SHIFT to send the data just to the buffer."));
        StoreButtons[k] = store;
        side->addWidget(store);
        tl->addLayout(side);
        pcEdit->addTab(tab, QLatin1String(kind.Caption));
    }
    layout->addWidget(pcEdit, 1);
}

void TfMain::BuildSharePage(QWidget *Page) {
    auto *layout = new QGridLayout(Page);
    auto *shareName = MakeLabel(Page, "lShareZYRNFileName", QString(65, QLatin1Char('0')));
    shareName->setFixedWidth(900);
    layout->addWidget(shareName, 0, 0, 1, 2);
    auto *shareResource = MakeLabel(Page, "lShareResourceFileName", QStringLiteral("  File  "));
    shareResource->setFixedWidth(900);
    layout->addWidget(shareResource, 1, 0, 1, 2);
    layout->addWidget(Named(new QPushButton(QStringLiteral("Open File - ZYRN Session"), Page),
                            "bShareOpenZYRNSession"),
                      2, 0);
    layout->addWidget(Named(new QPushButton(QStringLiteral("Open File - Resource Session"), Page),
                            "bShareOpenResourceFile"),
                      2, 1);

    auto *group = Named(new QGroupBox(QStringLiteral("Use..."), Page), "rgFileType");
    group->setToolTip(QStringLiteral("Select which Session to use"));
    auto *gl = new QVBoxLayout(group);
    rgFileTypeSession = Named(
        new QRadioButton(QStringLiteral("Current ZYRN Session------>"), group), "rgFileType0");
    rgFileTypeResource =
        Named(new QRadioButton(QStringLiteral("Current Resource Session->"), group), "rgFileType1");
    rgFileTypeSession->setChecked(true);
    gl->addWidget(rgFileTypeSession);
    gl->addWidget(rgFileTypeResource);
    layout->addWidget(group, 3, 0, 2, 1);

    auto *forum = Named(new QToolButton(Page), "bbZYRNForum");
    forum->setIcon(BackupGlyph(QStringLiteral("Forum"), QColor(0, 90, 160)));
    forum->setIconSize(QSize(64, 64));
    connect(forum, &QToolButton::clicked, this, [this] { Guard([&] { bbZYRNForumClick(); }); });
    layout->addWidget(forum, 3, 1);
    auto *forumText = new QVBoxLayout;
    forumText->addWidget(MakeLabel(Page, "lForum", QStringLiteral("ZYRN Forum")));
    forumText->addWidget(
        MakeLabel(Page, "lForumInfo1", QStringLiteral("It also puts the Filename into the")));
    forumText->addWidget(
        MakeLabel(Page, "lForumInfo2", QStringLiteral("clipboard to Paste if you need it. ")));
    layout->addLayout(forumText, 4, 1);

    lFileInClip = MakeLabel(Page, "lFileInClip", QStringLiteral("Filename In Clipboard : No"));
    SetBackground(lFileInClip, Qt::yellow);
    lFileInClip->setVisible(false);
    layout->addWidget(lFileInClip, 5, 0, 1, 2);
    layout->setRowStretch(6, 1);
}

void TfMain::BuildSetupPage(QWidget *Page) {
    auto *layout = new QVBoxLayout(Page);
    pgSetupPlus = Named(new QTabWidget(Page), "pgSetupPlus");
    pgSetupPlus->setTabPosition(QTabWidget::West);
    layout->addWidget(pgSetupPlus);

    auto *settings = Named(new QWidget(pgSetupPlus), "tsSettings");
    BuildSettingsTab(settings);
    pgSetupPlus->addTab(settings, QStringLiteral("   Settings   "));

    auto *comView = Named(new QWidget(pgSetupPlus), "tsCOMView");
    auto *cl = new QVBoxLayout(comView);
    mComIn = Named(new QPlainTextEdit(comView), "mComIn");
    mComIn->setReadOnly(true);
    mComIn->setLineWrapMode(QPlainTextEdit::NoWrap);
    mComIn->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mComIn->setToolTip(QStringLiteral("A place to see what is comming from the ZYRN\r\nYou can "
                                      "copy the test for use somewhere else."));
    cl->addWidget(mComIn);
    pgSetupPlus->addTab(comView, QStringLiteral("    Data Received   "));

    auto *theory = Named(new QWidget(pgSetupPlus), "tsTheory");
    pgSetupPlus->addTab(theory, QStringLiteral("  Scales "));

    auto *help = Named(new QWidget(pgSetupPlus), "tsCmdHelp");
    auto *hl = new QVBoxLayout(help);
    auto *picture = MakeLabel(help, "imgCmdHelp", QString());
    picture->setPixmap(DrawKeyActionsPicture(QSize(809, 540)));
    hl->addWidget(picture);
    auto *manual = Named(new QPushButton(QStringLiteral("Read Manual"), help), "bReadManual");
    connect(manual, &QPushButton::clicked, this, [this] { Guard([&] { bReadManualClick(); }); });
    hl->addWidget(manual, 0, Qt::AlignLeft);
    pgSetupPlus->addTab(help, QStringLiteral("Help"));
}

QCheckBox *TfMain::AddBox(QWidget *Parent, const char *Name, const QString &Caption) {
    return Named(new QCheckBox(Caption, Parent), Name);
}

void TfMain::BuildSettingsTab(QWidget *Tab) {
    auto *layout = new QHBoxLayout(Tab);
    auto *boxes = new QVBoxLayout;
    cbSessionAutoSave = AddBox(Tab, "cbSessionAutoSave",
                               QStringLiteral("When fetching ZYRN session - Auto Save to file?"));
    cbReloadFiles = AddBox(Tab, "cbReloadFiles",
                           QStringLiteral("Reload on startup the last Resource file used"));
    cbClkShiftSend =
        AddBox(Tab, "cbClkShiftSend",
               QStringLiteral("Allow SHIFT+ Click Editbox to Send Element to ZYRN buffer"));
    cbShowErrors = AddBox(Tab, "cbShowErrors",
                          QStringLiteral("Notify if there are errors sending data to ZYRN"));
    cbBreakOnSendError =
        AddBox(Tab, "cbBreakOnSendError", QStringLiteral("Break when a \"Send\" error occurs"));
    cbBreakOnSendError->setToolTip(QStringLiteral(
        "This stops the Message dialog display\r\nafter one error. The rest are ignored."));
    cbSessionErrorCheck =
        AddBox(Tab, "cbSessionErrorCheck", QStringLiteral("Allow Session range error checking"));
    cbRandom = AddBox(Tab, "cbRandom",
                      QStringLiteral("Enable SHIFT + drag (paint) values, randomising values"));
    cbExtras = AddBox(Tab, "cbExtras",
                      QStringLiteral("View and enable extra Pattern or Rhythm editing controls,"));
    cbHideWarning = AddBox(Tab, "cbHideWarning", QStringLiteral("Hide the Warning message"));
    cbHintsOff = AddBox(Tab, "cbHintsOff", QStringLiteral("Turn off Hints"));
    for (QCheckBox *box :
         {cbSessionAutoSave, cbReloadFiles, cbClkShiftSend, cbShowErrors, cbBreakOnSendError,
          cbSessionErrorCheck, cbRandom, cbExtras, cbHideWarning, cbHintsOff})
        boxes->addWidget(box);
    for (QCheckBox *box : {cbSessionAutoSave, cbShowErrors, cbClkShiftSend, cbBreakOnSendError,
                           cbReloadFiles, cbRandom, cbExtras, cbHideWarning})
        connect(box, &QCheckBox::toggled, this, [this, box] { Guard([&] { cbAutoChange(box); }); });
    connect(cbHintsOff, &QCheckBox::toggled, this, [this] { Guard([&] { cbHintsOffChange(); }); });
    connect(cbSessionErrorCheck, &QCheckBox::toggled, this,
            [this] { Guard([&] { cbSessionErrorCheckChange(); }); });

    auto *wheel = new QHBoxLayout;
    wheel->addWidget(MakeLabel(Tab, "lMouseWheel", QStringLiteral("Mouse wheel divisor")));
    stMWval = MakeLabel(Tab, "stMWval", QStringLiteral("120"));
    udMouseWheel = Named(new TUpDown(Tab), "udMouseWheel");
    udMouseWheel->SetRange(MOUSE_WHEEL_MIN, MOUSE_WHEEL_MAX);
    udMouseWheel->SetIncrement(10);
    udMouseWheel->SetAssociate(stMWval);
    udMouseWheel->SetPosition(120);
    connect(udMouseWheel, &TUpDown::Clicked, this, [this] { Guard([&] { udMouseWheelClick(); }); });
    wheel->addWidget(stMWval);
    wheel->addWidget(udMouseWheel);
    wheel->addStretch();
    boxes->addLayout(wheel);

    auto *dir = new QHBoxLayout;
    lSessionDir = MakeLabel(Tab, "lSessionDir", QLatin1String(SESSION_DIR_PLACEHOLDER));
    lSessionDir->setVisible(false);
    auto *browse = Named(new QPushButton(QStringLiteral("Browse"), Tab), "bSelDir");
    browse->setVisible(false);
    connect(browse, &QPushButton::clicked, this, [this] { Guard([&] { bSelDirClick(); }); });
    dir->addWidget(lSessionDir);
    dir->addWidget(browse);
    boxes->addLayout(dir);

    auto *donate = Named(new QToolButton(Tab), "sbDonate");
    donate->setText(QStringLiteral("Donate"));
    connect(donate, &QToolButton::clicked, this, [this] { Guard([&] { sbDonateClick(); }); });
    boxes->addWidget(donate, 0, Qt::AlignLeft);

    auto *fileInfo = new QVBoxLayout;
    for (const auto &[name, text] :
         {std::pair{"lFile", "Last Loaded File:"}, std::pair{"lFileName", ""},
          std::pair{"lFileType", ""}, std::pair{"lFileDate", ""}, std::pair{"lFileZYRNSerial", ""},
          std::pair{"lFileZYRNver", ""}}) {
        auto *label = MakeLabel(Tab, name, QLatin1String(text));
        label->setVisible(false);
        fileInfo->addWidget(label);
    }
    boxes->addLayout(fileInfo);
    boxes->addStretch();
    layout->addLayout(boxes, 2);

    auto *port = new QVBoxLayout;
    port->addWidget(MakeLabel(Tab, "Label28", QStringLiteral("ZYRN Serial Device")));
    lSerialPort = MakeLabel(Tab, "lSerialPort", PLEASE_SELECT);
    port->addWidget(lSerialPort);
    lbListSerialPort = Named(new QListWidget(Tab), "lbListSerialPort");
    lbListSerialPort->setToolTip(QStringLiteral("Cick to select."));
    port->addWidget(lbListSerialPort);
    auto *list =
        Named(new QPushButton(QStringLiteral("List available ports"), Tab), "bListSerialPort");
    list->setToolTip(QStringLiteral("Usually \"/dev/cu.usbmodem111111"));
    connect(list, &QPushButton::clicked, this, [this] { Guard([&] { bListSerialPortClick(); }); });
    port->addWidget(list);
    layout->addLayout(port, 1);
}

// ---------------------------------------------------------------------------------------------
// Start-up

QString TfMain::GetDocumentsDirectory() {
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

bool TfMain::event(QEvent *e) {
    // The first activation runs the start-up; a first show counts too, because without a
    // window manager the window may never be activated.
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && !Activated) {
        // Run the start-up after the activation has been delivered: it may open modal windows.
        QTimer::singleShot(0, this, [this] { Guard([&] { FormActivate(); }); });
    }
    return QWidget::event(e);
}

void TfMain::RequestTermination() {
    TerminationRequested = true;
    emit TerminateRequested();
}

void TfMain::FormActivate() {
    if (Activated)
        return;
    Activated = true;
    qApp->installEventFilter(this);

    SleepTimeGet = 20;
    SleepTimeSend = 40;
    const QString documents = Environment.DocumentsFolder.isEmpty() ? GetDocumentsDirectory()
                                                                    : Environment.DocumentsFolder;
    DataFolder = documents + DATA_FOLDER_NAME;
    if (!QFileInfo(DataFolder).isDir()) {
        Dialogs.Message(QStringLiteral(
            "Error: Please create folder \"/ZYRN_Files\" in your home directory's \"Documents\" "
            "folder\nAdd the \"Config.xml\" file and the \"Sessions\" folder with the "
            "\"Default.ses\" file to that directory.\n\n             Closing application now."));
        RequestTermination();
        return;
    }
    Link->StartupConnect = true;
    BaseCaption = MAIN_TITLE + QStringLiteral(" - ") + PROG_VERSION;
    setWindowTitle(BaseCaption);
    for (QListWidget *list : ResourceLists)
        list->clear();
    pcMain->setCurrentIndex(0);
    pcEdit->setCurrentIndex(0);
    pgSetupPlus->setCurrentIndex(0);

    // A step that fails on a damaged file shows its error; the start-up goes on with the rest.
    // The default session is loaded before the configuration, so its range-check setting does
    // not apply to it yet.
    Guard([&] { bEditClearZYRNSessionClick(this); });
    LastPresetEdit = Control<QLineEdit>(QStringLiteral("lePre01"));
    LastPatternEdit = Control<QLineEdit>(QStringLiteral("lePat01"));
    LastRhythmEdit = Control<QLineEdit>(QStringLiteral("leRhy01"));
    LastChordSeqEdit = Control<QLineEdit>(QStringLiteral("leChd01"));

    Guard([&] {
        if (!QFileInfo::exists(DataFolder + QLatin1String(CONFIG_FILE_NAME)))
            CreateXMLConfig();
        ReadXMLConfig();
    });

    if (!cbHideWarning->isChecked()) {
        TfWarn warning(this);
        Dialogs.ExecModal(warning);
    }
    if (cbReloadFiles->isChecked() && !LastResourceFile.isEmpty() &&
        LastResourceFile != QLatin1String(NO_FILE))
        Guard([&] { SilentResourceLoad(LastResourceFile); });

    ShownSession = DeviceSession.get();
    CanIEdit(false);
    CanIEdit(true);
    InitEditPages();
    RhyVelocityEditMode = 0;
    Keys.Clear();
    CurPreset = CurPattern = CurRhythm = CurChordSeq = 0;
}

// ---------------------------------------------------------------------------------------------
// Links

void TfMain::bReadManualClick() {
    const QString manual = DataFolder + MANUAL_FILE;
    if (!QFileInfo::exists(manual) || !Dialogs.OpenUrl(QUrl::fromLocalFile(manual)))
        Dialogs.Message(QStringLiteral("Could not open help pdf"));
}

void TfMain::sbDonateClick() {
    Dialogs.OpenUrl(QUrl(Environment.DonationUrl));
    Dialogs.Message(QStringLiteral("Thank you.\nPlease wait for donation URL to load"));
}

void TfMain::bbZYRNForumClick() {
    FileNameToClipboard();
    Dialogs.OpenUrl(QUrl(Environment.ForumUrl));
}

QString TfMain::CheckFileType() {
    if (!rgFileTypeSession->isChecked()) {
        if (!ResourceFileName.isEmpty())
            return ResourceFileName;
        Dialogs.Message(QStringLiteral("ERROR: There is no Resource file loaded."));
    } else {
        if (!SessionFileName.isEmpty())
            return SessionFileName;
        Dialogs.Message(QStringLiteral("ERROR: There is no ZYRN file loaded."));
    }
    return QStringLiteral("Error");
}

void TfMain::FileNameToClipboard() {
    const QString file = CheckFileType();
    if (file == QLatin1String("Error"))
        return;
    Dialogs.ClearClipboard();
    Dialogs.SetClipboardText(file);
    SetLabelLength(lFileInClip, file, 960);
    const QString shown = lFileInClip->text();
    lFileInClip->setText(QStringLiteral(" Filename :\n") + shown + QStringLiteral("\n") +
                         QStringLiteral(" is in the clipboard. "));
    lFileInClip->setVisible(true);
}

// ---------------------------------------------------------------------------------------------
// Configuration

void TfMain::CreateXMLConfig() {
    TConfigSettings s;
    s.ComPort = ComPort;
    s.AutoSave = cbSessionAutoSave->isChecked();
    s.StartLoadResource = cbReloadFiles->isChecked();
    s.EditBoxSend = cbClkShiftSend->isChecked();
    s.ErrNote = cbShowErrors->isChecked();
    s.BreakOnSendError = cbBreakOnSendError->isChecked();
    s.SessionRangeCheck = cbSessionErrorCheck->isChecked();
    s.Randomise = cbRandom->isChecked();
    s.Extras = cbExtras->isChecked();
    s.HideWarning = cbHideWarning->isChecked();
    s.Hints = cbHintsOff->isChecked();
    s.SessionDir = lSessionDir->text();
    s.LastResourceFile = LastResourceFile;
    s.MouseWheelDivisor = stMWval->text();
    s.SleepTimeGet = SleepTimeGet;
    s.SleepTimeSend = SleepTimeSend;
    s.DeviceSerial = Link->DeviceSerial;
    s.DeviceVersion = Link->DeviceVersion;
    WriteConfigFile(DataFolder + QLatin1String(CONFIG_FILE_NAME), s);
    ++ConfigWrites;
    LastResourceFile = s.LastResourceFile;
}

void TfMain::ApplyBox(QCheckBox *Box, const std::optional<QString> &Text) {
    if (Text)
        Box->setChecked(ConfigYes(*Text)); // an unchanged box runs no handler
}

void TfMain::ReadXMLConfig() {
    const QString file = DataFolder + QLatin1String(CONFIG_FILE_NAME);
    if (!QFileInfo::exists(file)) {
        Dialogs.Message(QStringLiteral("ERROR: Can not find the \"Config.XML\" file.\nCreating a "
                                       "new one, so go to \"Settings\" to reset things."));
        CreateXMLConfig();
    }
    ReadingConfig = true;
    struct Reset {
        bool &Flag;
        ~Reset() { Flag = false; }
    } reset{ReadingConfig};

    const TConfigFileValues v = ReadConfigFile(file);
    // An empty stored port means none was ever chosen: the label keeps "Please Select" and no
    // connection is tried, so a first start does not greet the user with a port error.
    if (v.ComPort && !v.ComPort->isEmpty()) {
        ComPort = *v.ComPort;
        lSerialPort->setText(*v.ComPort);
        TryNewComPort();
    } else if (v.ComPort) {
        ComPort.clear();
    }
    ApplyBox(cbSessionAutoSave, v.AutoSave);
    ApplyBox(cbReloadFiles, v.StartLoadResource);
    ApplyBox(cbClkShiftSend, v.EditBoxSend);
    ApplyBox(cbShowErrors, v.ErrNote);
    ApplyBox(cbBreakOnSendError, v.BreakOnSendError);
    ApplyBox(cbSessionErrorCheck, v.SessionRangeCheck);
    ApplyBox(cbRandom, v.Randomise);
    ApplyBox(cbExtras, v.Extras);
    ApplyBox(cbHideWarning, v.HideWarning);
    ApplyBox(cbHintsOff, v.Hints);
    lSessionDir->setText(SessionDirAfterRead(lSessionDir->text(), v.SessionDir, DataFolder));
    if (v.LastResourceFile)
        LastResourceFile = LastResourceFromText(*v.LastResourceFile);
    if (v.MouseWheelDivisor) {
        stMWval->setText(*v.MouseWheelDivisor);
        MouseWheelDivisor();
    }
    if (v.SleepTimeGet)
        SleepTimeGet = SleepTimeFromText(*v.SleepTimeGet, SleepTimeGet);
    if (v.SleepTimeSend)
        SleepTimeSend = SleepTimeFromText(*v.SleepTimeSend, SleepTimeSend);
}

int TfMain::MouseWheelDivisor() {
    udMouseWheel->SetPosition(MouseWheelPosition(stMWval->text(), udMouseWheel->Position()), false);
    return udMouseWheel->Position();
}

void TfMain::cbAutoChange(QObject *Sender) {
    if (ReadingConfig)
        return;
    if (Sender == cbReloadFiles && cbReloadFiles->isChecked() &&
        (LastResourceFile == QLatin1String(NO_FILE) || LastResourceFile.isEmpty()))
        LastResourceFile = SessionFileName;
    CreateXMLConfig();
    CanIEdit(ShownSession == DeviceSession.get());
}

void TfMain::cbHintsOffChange() {
    HintsShown = !cbHintsOff->isChecked();
    cbAutoChange(cbHintsOff);
}

void TfMain::cbSessionErrorCheckChange() {
    const bool on = cbSessionErrorCheck->isChecked();
    DeviceSession->SetErrChk(on);
    ResourceSession->SetErrChk(on);
    if (!ReadingConfig)
        CreateXMLConfig();
}

void TfMain::udMouseWheelClick() {
    CreateXMLConfig();
}

void TfMain::bSelDirClick() {
    const QString dir = Dialogs.SelectFolder(lSessionDir->text());
    if (!dir.isEmpty())
        lSessionDir->setText(dir);
    CreateXMLConfig();
}

// ---------------------------------------------------------------------------------------------
// Frame, keys and pages

void TfMain::WriteInfo(const QString &Text) {
    stInfo->setText(Text);
    lInfo2->setText(Text);
    if (ProgressDialog)
        ProgressDialog->setLabelText(ProgressText(Text));
}

QString TfMain::ProgressText(const QString &Status) const {
    if (!ProgressDialog || ProgressDialog->maximum() <= 0)
        return Status;
    return Status + QStringLiteral("\n%1 of %2 done")
                        .arg(ProgressDialog->value())
                        .arg(ProgressDialog->maximum());
}

bool TfMain::eventFilter(QObject *watched, QEvent *e) {
    const auto type = e->type();
    if (type == QEvent::ToolTip && !HintsShown)
        return true;
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(e);
        if (!key->isAutoRepeat()) {
            // A modifier's own press or release may not yet show in the reported state.
            Qt::KeyboardModifiers mods = key->modifiers();
            const std::pair<int, Qt::KeyboardModifier> own[] = {
                {Qt::Key_Shift, Qt::ShiftModifier},
                {Qt::Key_Control, Qt::ControlModifier},
                {Qt::Key_Alt, Qt::AltModifier}};
            for (const auto &[k, m] : own)
                if (key->key() == k)
                    mods.setFlag(m, type == QEvent::KeyPress);
            Guard([&] {
                if (type == QEvent::KeyPress)
                    FormKeyDown(key->key(), mods);
                else
                    FormKeyUp(key->key(), mods);
            });
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TfMain::FormKeyDown(int Key, Qt::KeyboardModifiers Mods) {
    Keys.KeyDown(Mods);
    if (Key == Qt::Key_F1 || Key == Qt::Key_F2)
        Dialogs.Message(QStringLiteral("The Help page has been moved to the Settings Page"));
    SetKeysInCaption();
}

void TfMain::FormKeyUp(int, Qt::KeyboardModifiers Mods) {
    Keys.KeyUp(Mods);
    SetKeysInCaption();
}

void TfMain::SetKeysInCaption() {
    const auto captions = Keys.StoreCaptions();
    for (int k = 0; k < 4; ++k)
        StoreButtons[k]->setText(captions[k]);
    setWindowTitle(Keys.Caption(BaseCaption));
}

void TfMain::ClearExtraKeys() {
    Keys.Clear();
    SetKeysInCaption();
}

void TfMain::pcMainChanging(int LeavingIndex) {
    if (pcMain->widget(LeavingIndex) == Control<QWidget>(QStringLiteral("tsECSession"))) {
        ReleaseListBox();
        UnfocusListBox();
    }
}

void TfMain::pcMainChange() {
    bListSerialPortClick();
}

void TfMain::pcEditChange() {
    ReleaseListBox();
    UnfocusListBox();
}

void TfMain::SayClickToEdit(const QString &Kind) {
    stInfo2->setText(QStringLiteral(" Click any ") + Kind + QStringLiteral(" Editbox to display ") +
                     Kind + QStringLiteral(" data."));
    QFont f = stInfo2->font();
    f.setBold(false);
    stInfo2->setFont(f);
    QPalette p = stInfo2->palette();
    p.setColor(QPalette::WindowText, Qt::yellow);
    p.setColor(QPalette::Window, QColor(170, 230, 170));
    stInfo2->setPalette(p);
}

void TfMain::SayCantEdit(const QString &Kind) {
    stInfo2->setText(QStringLiteral(" Cannot Edit a Resource ") + Kind +
                     QStringLiteral(". Drag and drop ONLY."));
    QFont f = stInfo2->font();
    f.setBold(true);
    stInfo2->setFont(f);
    QPalette p = stInfo2->palette();
    p.setColor(QPalette::WindowText, QColor(192, 192, 192));
    p.setColor(QPalette::Window, Qt::yellow);
    stInfo2->setPalette(p);
}

void TfMain::ReleaseListBox() {
    static const char *const kinds[] = {"Preset", "Pattern", "Rhythm", "Sequence"};
    const int tab = pcEdit->currentIndex();
    if (tab >= 0 && tab < 4)
        SayClickToEdit(QLatin1String(kinds[tab]));
}

void TfMain::UnfocusListBox() {
    const int tab = pcEdit->currentIndex();
    if (tab < 0 || tab >= 4)
        return;
    ResourceLists[tab]->setCurrentRow(-1);
    static const char *const prefixes[] = {"lePre", "lePat", "leRhy", "leChd"};
    const int slotGrid[] = {CurPreset, CurPattern, CurRhythm, CurChordSeq};
    const QString name = QLatin1String(prefixes[tab]) +
                         QStringLiteral("%1").arg(slotGrid[tab] + 1, 2, 10, QLatin1Char('0'));
    if (auto *edit = Control<QLineEdit>(name))
        edit->setFocus();
}

void TfMain::HideZYRNLoad(bool Enable) {
    Control<QWidget>(QStringLiteral("bSendZYRNSession"))->setEnabled(Enable);
    Control<QWidget>(QStringLiteral("bEditSendZYRN"))->setEnabled(Enable);
}

void TfMain::CanIEdit(bool Allow) {
    EditLocked = !Allow;
    if (!Allow) {
        SayCantEdit(QStringLiteral("element"));
    } else {
        stInfo2->setText(QString());
        QPalette p = stInfo2->palette();
        p.setColor(QPalette::Window, QColor(0, 160, 0));
        stInfo2->setPalette(p);
    }
    const bool extras = Allow && cbExtras->isChecked();
    for (const char *tab : {"tsCOMView", "tsTheory"})
        pgSetupPlus->setTabVisible(pgSetupPlus->indexOf(Control<QWidget>(QLatin1String(tab))),
                                   extras);
}

namespace {
template <class Element>
void FillSlots(TfMain &w, std::vector<Element> &elements, const char *prefix) {
    for (size_t i = 0; i < elements.size(); ++i) {
        const QString name =
            QLatin1String(prefix) + QStringLiteral("%1").arg(int(i) + 1, 2, 10, QLatin1Char('0'));
        if (auto *edit = w.Control<QLineEdit>(name))
            edit->setText(elements[i].Name);
        elements[i].ReHeadString();
    }
}

template <class Element> void FillList(QListWidget *list, const std::vector<Element> &elements) {
    list->clear();
    for (const Element &e : elements) {
        auto *item = new QListWidgetItem(e.Name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}
} // namespace

void TfMain::FillEditSession() {
    FillingSlots = true;
    FillSlots(*this, DeviceSession->Presets, "lePre");
    FillSlots(*this, DeviceSession->Patterns, "lePat");
    FillSlots(*this, DeviceSession->Rhythms, "leRhy");
    FillSlots(*this, DeviceSession->ChordSeqs, "leChd");
    FillingSlots = false;
}

void TfMain::FillEditResourceSession() {
    if (!ResourceLoaded)
        return;
    FillList(ResourceLists[0], ResourceSession->Presets);
    FillList(ResourceLists[1], ResourceSession->Patterns);
    FillList(ResourceLists[2], ResourceSession->Rhythms);
    FillList(ResourceLists[3], ResourceSession->ChordSeqs);
}

void TfMain::InitEditPages() {
    CanIEdit(true);
    ShownSession = DeviceSession.get();
    CurPreset = CurPattern = CurRhythm = CurChordSeq = 0;
    LastPresetEdit = Control<QLineEdit>(QStringLiteral("lePre01"));
    LastPatternEdit = Control<QLineEdit>(QStringLiteral("lePat01"));
    LastRhythmEdit = Control<QLineEdit>(QStringLiteral("leRhy01"));
    LastChordSeqEdit = Control<QLineEdit>(QStringLiteral("leChd01"));
}
