#pragma once

#include "LibraryController.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class IDialogs;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMimeData;
class QProgressBar;
class QPushButton;
class QTimer;
class TLibraryResults;
class TLibraryResultsView;
class TSessionFiles;
class TSettings;

// "Library": every session file the user owns, searched as they type. The results show their
// file and slot, can be marked favourite, hidden or plain, tagged and filtered by tag, shown
// as duplicates only, opened, and dragged into the Edit page's slots. The database opens, and
// the first scan starts, when the page is first shown; every later showing scans again (only
// what changed is read). The page only binds its widgets to a TLibraryController, which does
// the database work off the GUI thread.
class TLibraryPage : public QWidget {
    Q_OBJECT
public:
    // Starts a drag of data from source; the page's own starter runs a QDrag, tests put one
    // that keeps the data (on the offscreen platform a drag ends at once).
    using TDragStarter = std::function<void(QWidget *source, std::unique_ptr<QMimeData> data)>;

    // library: the window's, which outlives the page.
    TLibraryPage(TSettings &settings, TSessionFiles &files, IDialogs &dialogs,
                 TLibraryController &library, QWidget *parent);
    ~TLibraryPage() override;

    // Opens the database when it is not open yet (a message when that fails); a scan follows.
    void OpenLibrary();
    // Starts a scan of the library's folders unless one runs.
    void bLibraryScanClick();
    void bLibraryCancelClick();
    // Runs the search the controls describe; its results follow.
    void Search();
    // The marks and tags of the selected results; Tag asks for the tag's name.
    void SetMark(TElementMark mark);
    void bLibraryTagClick();
    void bLibraryUntagClick();
    // Opens the file of the current result as the working session.
    void bLibraryOpenClick();
    void bLibraryAddFolderClick();
    void bLibraryRemoveFolderClick();
    // Lists the files the library can not read, with their reasons.
    void bLibraryUnreadableClick();
    // Starts a drag of the selected results (of the current one's kind).
    void StartDrag();

    void SetDragStarter(TDragStarter starter) { DragStarter = std::move(starter); }
    // The results shown, in their order.
    const std::vector<TLibraryElement> &Results() const;
    bool Scanning() const;
    TLibraryController &Controller() { return *Library; }

signals:
    // A scan ended (also a cancelled or failed one).
    void ScanFinished(const TScanReport &report);
    // "History...": the history of the current result's slot, on the ZYRN of its file.
    void HistoryWanted(TElementKind kind, int slot, const QString &file);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLayout *BuildFilters();
    void BuildResults(QBoxLayout *layout);
    QLayout *BuildActions();
    QLayout *BuildScanRow();
    std::vector<qint64> SelectedKeys() const;
    void FillTags();
    void FillFolders();
    void ShowResults();
    void FollowProgress(int done, int total);
    void FollowFinished();
    void ShowUnreadable(const std::vector<TIndexedFile> &bad);
    void Say(const QString &text);
    void Guard(const std::function<void()> &action);
    QString DataFolder() const;

    TSettings &Settings;
    TSessionFiles &Files;
    IDialogs &Dialogs;
    TLibraryController *Library = nullptr;
    TLibraryResults *Model = nullptr;
    TDragStarter DragStarter;
    bool ScanAfterOpening = false;

    QLineEdit *leLibrarySearch = nullptr;
    QComboBox *cbLibraryKind = nullptr;
    QComboBox *cbLibraryShow = nullptr;
    QComboBox *cbLibraryTag = nullptr;
    QCheckBox *cbLibraryDuplicates = nullptr;
    QCheckBox *cbLibraryFactory = nullptr;
    TLibraryResultsView *tvLibrary = nullptr;
    QComboBox *cbLibraryFolders = nullptr;
    QPushButton *bLibraryScan = nullptr;
    QPushButton *bLibraryCancel = nullptr;
    QProgressBar *pbLibrary = nullptr;
    QLabel *stLibraryInfo = nullptr;
    QLabel *lLibraryCount = nullptr;
    QTimer *SearchTimer = nullptr;
};
