#pragma once

#include "ModifierKeys.h"
#include "Session.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class IDialogs;
class ISerialTransport;
class QProgressDialog;
class TWindowDeviceHost;
class TZyrnLink;
enum class TElementKind;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QAbstractButton;
class TUpDown;

// Where the main window finds the outside world; tests replace every part of it.
struct TAppEnvironment {
    // The user's Documents folder; empty: ask the system.
    QString DocumentsFolder;
    QString DonationUrl;
    QString ForumUrl;
    // The serial port; empty: the real one.
    std::function<std::unique_ptr<ISerialTransport>()> MakeTransport;
    // How long the device link awaits the first byte of a reply, in ms; 0: the link's default.
    int ReplyTimeoutMs = 0;
};

// The main window: owns both sessions and every setting for the whole run.
class TfMain : public QWidget {
    Q_OBJECT
public:
    TfMain(IDialogs &Dialogs, const TAppEnvironment &Environment, QWidget *parent = nullptr);
    ~TfMain() override;

    // Shared state.
    std::unique_ptr<TSession> DeviceSession;
    std::unique_ptr<TSession> ResourceSession;
    TSession *ShownSession = nullptr;
    QString DataFolder;
    bool Activated = false;
    bool ResourceLoaded = false;
    bool ReadingConfig = false;
    bool TerminationRequested = false;
    int ConfigWrites = 0; // configuration writes this run, for diagnostics
    QString BaseCaption;
    QString ComPort;
    int SleepTimeGet = 20;
    int SleepTimeSend = 40;
    QString LastResourceFile;
    QString SessionFileName;
    QString ResourceFileName;
    TModifierKeys Keys;
    int CurPreset = 0, CurPattern = 0, CurRhythm = 0, CurChordSeq = 0;
    bool EditLocked = false;
    bool FillingSlots = false;
    QLineEdit *LastPresetEdit = nullptr;
    QLineEdit *LastPatternEdit = nullptr;
    QLineEdit *LastRhythmEdit = nullptr;
    QLineEdit *LastChordSeqEdit = nullptr;
    int RhyVelocityEditMode = 0;

    // Start-up and shutdown.
    void FormActivate();
    static QString GetDocumentsDirectory();

    // Links.
    void bReadManualClick();
    void sbDonateClick();
    void bbZYRNForumClick();

    // Configuration.
    void CreateXMLConfig();
    void ReadXMLConfig();
    void cbAutoChange(QObject *Sender);
    void cbHintsOffChange();
    void cbSessionErrorCheckChange();
    void udMouseWheelClick();
    void bSelDirClick();
    int MouseWheelDivisor();

    // Status line and window frame.
    void WriteInfo(const QString &Text);
    void SetKeysInCaption();
    void ClearExtraKeys();
    void HideZYRNLoad(bool Enable);
    void CanIEdit(bool Allow);
    void FillEditSession();
    void FillEditResourceSession();
    void InitEditPages();

    // Session files.
    void SilentFileLoad(const QString &FileName);
    void SilentResourceLoad(const QString &FileName);
    void ZYRNFileLoaded(const QString &Text);
    void ResourceFileLoaded(const QString &Text);
    void bOpenZYRNSessionClick();
    void bSaveZYRNSessionClick();
    void bEditClearZYRNSessionClick(QObject *Sender);
    void bOpenResourceFileClick();
    QString SessionDirectory() const;

    // Share page helpers used by the forum link.
    QString CheckFileType();
    void FileNameToClipboard();

    // The device: port choice, connection, fetch and store (the link does the exchanges).
    std::unique_ptr<TWindowDeviceHost> DeviceHost;
    std::unique_ptr<TZyrnLink> Link;
    bool Connected() const;
    void SyncLinkSettings();
    void TryNewComPort();
    void lbListSerialPortClick();
    void bFetchSessionClick();
    void bSendZYRNSessionClick();
    void bStorePresetsClick();
    void bStoreClick(TElementKind Kind);
    // Progress of a fetch or store run; false once the user pressed Cancel.
    bool ShowProgress(const QString &Element, int Done, int Total);
    QString ProgressText(const QString &Status) const;
    void RequestTermination();

    template <class T> T *Control(const QString &Name) const { return findChild<T *>(Name); }

signals:
    // The start-up found no data folder: the application should end.
    void TerminateRequested();

protected:
    bool event(QEvent *e) override;
    // Sees every key of the window before the focused control does.
    bool eventFilter(QObject *watched, QEvent *e) override;

public:
    void FormKeyDown(int Key, Qt::KeyboardModifiers Mods);
    void FormKeyUp(int Key, Qt::KeyboardModifiers Mods);
    void pcMainChanging(int LeavingIndex);
    void pcMainChange();
    void pcEditChange();
    void bListSerialPortClick();
    void ReleaseListBox();
    void UnfocusListBox();
    void SayClickToEdit(const QString &Kind);
    void SayCantEdit(const QString &Kind);
    bool HintsShown = true;

private:
    void BuildBackupPage(QWidget *Page);
    void BuildEditPage(QWidget *Page);
    void BuildSharePage(QWidget *Page);
    void BuildSetupPage(QWidget *Page);
    void BuildSettingsTab(QWidget *Tab);
    QCheckBox *AddBox(QWidget *Parent, const char *Name, const QString &Caption);
    void Guard(const std::function<void()> &Action);
    // Runs one fetch or store run with the progress dialog shown.
    void RunWithProgress(const QString &Title, const std::function<void()> &Run);
    void ConnectDeviceCommands();
    // Shows what the link reports (status, identity, ports, title) in the window.
    void FollowLink();
    void MirrorTrafficLog();
    // The three session-file labels (Edit, Share, Backup pages).
    void ShowSessionLabels(const QString &Text);
    QString TitleBeforeLooking; // the title while the link looks for the port
    void ApplyBox(QCheckBox *Box, const std::optional<QString> &Text);
    void ShowFileInformation(const struct TSessionFileInfo &Info);
    void ConnectFileCommands();

    IDialogs &Dialogs;
    TAppEnvironment Environment;
    int CurrentMainPage = 0;

public:
    // Controls other parts of the program and the tests reach directly.
    QTabWidget *pcMain = nullptr;
    QTabWidget *pcEdit = nullptr;
    QTabWidget *pgSetupPlus = nullptr;
    QLabel *lInfo2 = nullptr;
    QLabel *stInfo = nullptr;
    QLabel *stInfo2 = nullptr;
    QLabel *lSerialPort = nullptr;
    QLabel *lSessionDir = nullptr;
    QLabel *stMWval = nullptr;
    TUpDown *udMouseWheel = nullptr;
    QCheckBox *cbSessionAutoSave = nullptr;
    QCheckBox *cbReloadFiles = nullptr;
    QCheckBox *cbClkShiftSend = nullptr;
    QCheckBox *cbShowErrors = nullptr;
    QCheckBox *cbBreakOnSendError = nullptr;
    QCheckBox *cbSessionErrorCheck = nullptr;
    QCheckBox *cbRandom = nullptr;
    QCheckBox *cbExtras = nullptr;
    QCheckBox *cbHideWarning = nullptr;
    QCheckBox *cbHintsOff = nullptr;
    QListWidget *lbListSerialPort = nullptr;
    std::array<QPushButton *, 4> StoreButtons{};
    std::array<QListWidget *, 4> ResourceLists{};
    QPlainTextEdit *mComIn = nullptr;
    QRadioButton *rgFileTypeSession = nullptr;
    QRadioButton *rgFileTypeResource = nullptr;
    QLabel *lFileInClip = nullptr;
    QProgressDialog *ProgressDialog = nullptr;
};
