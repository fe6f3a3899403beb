/*
 * Builds the Library page's widgets and binds them to a TLibraryController. The filter controls
 * feed Search, which packs them into a TLibraryQuery. The controller answers through signals that
 * refill the results table, the count, the tag and folder lists, the progress bar and the status
 * line. Typing restarts a short single-shot timer, so a search runs only once typing pauses; combo
 * and checkbox changes search at once. Showing the page opens the library, or scans it once it is
 * open, and ScanAfterOpening makes the Opened handler follow its search with a scan. Marks, tags
 * and drags act on the selected rows, and timer and view handlers run through Guard.
 */
#include "LibraryPage.h"

#include "Dialogs.h"
#include "ErrorGuard.h"
#include "LibraryDrag.h"
#include "LibraryPaths.h"
#include "LibraryResults.h"
#include "LibraryTagDialog.h"
#include "SessionCompare.h"
#include "SessionFiles.h"
#include "Settings.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The most results a search shows; the count says how many more there are.
constexpr int SHOWN_RESULTS = 2000;
// Pause after the last keystroke before searching; each keystroke restarts the timer, so quickly
// typing "bass" gives one search instead of four.
constexpr int SEARCH_DELAY_MS = 120;

// Index 0 means no kind filter; any later index i goes into the query as TElementKind(i - 1), so
// this order must follow that enum's order.
const char *const KIND_FILTERS[] = {"All kinds", "Presets", "Patterns", "Rhythms",
                                    "Chord Sequences"};
// The order must match ShowFilter's switch: index 0 gives NotHidden, 1 Favourites, 2 Hidden, 3
// All.
const char *const SHOW_FILTERS[] = {"All but hidden", "Favourites", "Hidden", "Everything"};
// Always the tag combo's first item: index 0 means no tag filter, and Remove Tag refuses to act on
// it.
const char *const ANY_TAG = "Any tag";

} // namespace

// Builds the rows top to bottom (filters, results with their count, actions, scan row, status
// line); all widgets must exist before the connections below refer to them.
TLibraryPage::TLibraryPage(TSettings &settings, TSessionFiles &files, IDialogs &dialogs,
                           TLibraryController &library, QWidget *parent)
    : QWidget(parent), Settings(settings), Files(files), Dialogs(dialogs), Library(&library) {
    setObjectName(QStringLiteral("tsLibrary"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(BuildFilters());
    BuildResults(layout);
    layout->addLayout(BuildActions());
    layout->addLayout(BuildScanRow());
    stLibraryInfo = MakeLabel(this, "stLibraryInfo", QString());
    stLibraryInfo->setMinimumHeight(22);
    stLibraryInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(stLibraryInfo);

    SearchTimer = Named(new QTimer(this), "tmLibrarySearch");
    // Single-shot, so each textChanged restarts one countdown instead of queueing searches.
    SearchTimer->setSingleShot(true);
    SearchTimer->setInterval(SEARCH_DELAY_MS);
    connect(SearchTimer, &QTimer::timeout, this, [this] { Guard([this] { Search(); }); });
    // qOverload<> picks the argument-less start(), which keeps the interval set above.
    connect(leLibrarySearch, &QLineEdit::textChanged, SearchTimer, qOverload<>(&QTimer::start));
    // Combo and checkbox changes search at once; Search stops the timer, so a typed change that is
    // still pending does not search a second time.
    for (QComboBox *box : {cbLibraryKind, cbLibraryShow, cbLibraryTag})
        connect(box, &QComboBox::currentIndexChanged, this,
                [this] { Guard([this] { Search(); }); });
    for (QCheckBox *box : {cbLibraryDuplicates, cbLibraryFactory})
        connect(box, &QCheckBox::toggled, this, [this] { Guard([this] { Search(); }); });
    // The factory box only matters when duplicates are listed, so it is enabled and disabled
    // together with the duplicates box.
    connect(cbLibraryDuplicates, &QCheckBox::toggled, cbLibraryFactory, &QWidget::setEnabled);

    connect(Library, &TLibraryController::StatusChanged, this, &TLibraryPage::Say);
    connect(Library, &TLibraryController::ResultsChanged, this, &TLibraryPage::ShowResults);
    connect(Library, &TLibraryController::TagsChanged, this, &TLibraryPage::FillTags);
    connect(Library, &TLibraryController::FoldersChanged, this, &TLibraryPage::FillFolders);
    connect(Library, &TLibraryController::ScanStarted, this, [this] {
        bLibraryScan->setEnabled(false);
        bLibraryCancel->setEnabled(true);
        // A 0..0 range shows the bar's busy indicator until the first ScanProgress gives real
        // counts.
        pbLibrary->setRange(0, 0);
        pbLibrary->setVisible(true);
    });
    connect(Library, &TLibraryController::ScanProgress, this,
            [this](int done, int total) { FollowProgress(done, total); });
    connect(Library, &TLibraryController::ScanFinished, this, [this](const TScanReport &report) {
        FollowFinished();
        emit ScanFinished(report);
    });
    connect(Library, &TLibraryController::UnreadableListed, this, &TLibraryPage::ShowUnreadable);
    // A freshly opened library is searched at once so the table fills; a scan follows only when
    // OpenLibrary set ScanAfterOpening.
    connect(Library, &TLibraryController::Opened, this, [this] {
        Search();
        if (ScanAfterOpening)
            bLibraryScanClick();
    });
    connect(Library, &TLibraryController::OpenFailed, this, [this](const QString &text) {
        Dialogs.Message(QStringLiteral("The library can not be opened.\n") + text);
    });

    // Default starter; SetDragStarter replaces it. The unique_ptr's release hands the mime data to
    // the QDrag.
    DragStarter = [](QWidget *source, std::unique_ptr<QMimeData> data) {
        auto *drag = new QDrag(source); // Qt deletes it once the drag is over
        drag->setMimeData(data.release());
        // Offers and requests only a copy; exec runs until the drop or the cancel.
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    };
}

// What to look for.
QLayout *TLibraryPage::BuildFilters() {
    // The search field gets stretch factor 1, so it takes the width the fixed-size controls leave.
    auto *filters = new QHBoxLayout;
    leLibrarySearch = Named(new QLineEdit(this), "leLibrarySearch");
    leLibrarySearch->setPlaceholderText(QStringLiteral("Search names and descriptions"));
    leLibrarySearch->setClearButtonEnabled(true);
    leLibrarySearch->setToolTip(QStringLiteral("Finds the text in any part of a name or of its "
                                               "description (after \"//\"), in any case."));
    cbLibraryKind = Named(new QComboBox(this), "cbLibraryKind");
    for (const char *kind : KIND_FILTERS)
        cbLibraryKind->addItem(QLatin1String(kind));
    cbLibraryShow = Named(new QComboBox(this), "cbLibraryShow");
    for (const char *show : SHOW_FILTERS)
        cbLibraryShow->addItem(QLatin1String(show));
    cbLibraryTag = Named(new QComboBox(this), "cbLibraryTag");
    cbLibraryTag->addItem(QLatin1String(ANY_TAG));
    cbLibraryDuplicates =
        Named(new QCheckBox(QStringLiteral("Show duplicates"), this), "cbLibraryDuplicates");
    cbLibraryDuplicates->setToolTip(QStringLiteral(
        "Only what the library finds in more than one place: in several files, slots or under "
        "several names. The copies of one element are listed together."));
    cbLibraryFactory =
        Named(new QCheckBox(QStringLiteral("Include the factory session's elements"), this),
              "cbLibraryFactory");
    cbLibraryFactory->setToolTip(
        QStringLiteral("Also list the duplicates of the factory session's elements. Every new "
                       "session starts with them, so nearly every file holds copies of them."));
    // Starts disabled because the duplicates box starts unticked; its toggled connection enables
    // it.
    cbLibraryFactory->setEnabled(false);
    filters->addWidget(leLibrarySearch, 1);
    filters->addWidget(cbLibraryKind);
    filters->addWidget(cbLibraryShow);
    filters->addWidget(cbLibraryTag);
    filters->addWidget(cbLibraryDuplicates);
    filters->addWidget(cbLibraryFactory);
    return filters;
}

// What was found.
void TLibraryPage::BuildResults(QBoxLayout *layout) {
    tvLibrary = Named(new TLibraryResultsView(this), "tvLibrary");
    // Model points at the view's own model, so Results() returns exactly the rows the table shows.
    Model = &tvLibrary->Results();
    // The view raises these from its viewport event filter; both run through Guard.
    connect(tvLibrary, &TLibraryResultsView::DragAsked, this,
            [this] { Guard([this] { StartDrag(); }); });
    connect(tvLibrary, &TLibraryResultsView::OpenAsked, this,
            [this] { Guard([this] { bLibraryOpenClick(); }); });
    tvLibrary->setToolTip(QStringLiteral(
        "Drag one or several results onto a slot of the Edit / Create Session page: they fill "
        "the slots from there on, as ticked Resource entries do.\nDouble-click: open the file."));
    layout->addWidget(tvLibrary, 1);
    lLibraryCount = MakeLabel(this, "lLibraryCount", QString());
    layout->addWidget(lLibraryCount);
}

// What to do with the selected results.
QLayout *TLibraryPage::BuildActions() {
    auto *actions = new QHBoxLayout;
    // Makes a button with a tooltip, wires its handler through OnClick with the page's dialogs,
    // and adds it to the row.
    const auto button = [this, actions](const char *name, const QString &caption,
                                        const QString &hint, std::function<void()> handler) {
        auto *b = Named(new QPushButton(caption, this), name);
        b->setToolTip(hint);
        OnClick(b, this->Dialogs, std::move(handler));
        actions->addWidget(b);
        return b;
    };
    button("bLibraryFavourite", QStringLiteral("Favourite"),
           QStringLiteral("Mark the selected elements as favourites (wherever they are found)."),
           [this] { SetMark(TElementMark::Favourite); });
    button("bLibraryHide", QStringLiteral("Hide"),
           QStringLiteral("Hide the selected elements from the results."),
           [this] { SetMark(TElementMark::Hidden); });
    button("bLibraryPlain", QStringLiteral("Plain"),
           QStringLiteral("Neither favourite nor hidden."),
           [this] { SetMark(TElementMark::Plain); });
    button("bLibraryTag", QStringLiteral("Add Tag..."),
           QStringLiteral("Give the selected elements a tag of your own (\"Bass\", \"Live set\")."),
           [this] { bLibraryTagClick(); });
    button("bLibraryUntag", QStringLiteral("Remove Tag"),
           QStringLiteral("Take the tag chosen in the tag filter off the selected elements."),
           [this] { bLibraryUntagClick(); });
    // Pushes History and Open to the right, away from the mark and tag buttons.
    actions->addStretch(1);
    button("bLibraryHistory", QStringLiteral("History..."),
           QStringLiteral("The contents the slot of the selected element held over time, on "
                          "the ZYRN its file came from."),
           [this] {
               // History uses the current row rather than the selection; with no current row
               // nothing is emitted.
               if (const TLibraryElement *current = tvLibrary->Current())
                   emit HistoryWanted(current->Kind, current->Slot, current->File);
           });
    button("bLibraryOpen", QStringLiteral("Open File"),
           QStringLiteral("Open the file of the selected element as the working session."),
           [this] { bLibraryOpenClick(); });
    return actions;
}

// Where the library looks, and its scans.
QLayout *TLibraryPage::BuildScanRow() {
    auto *scan = new QHBoxLayout;
    scan->addWidget(MakeLabel(this, "lLibraryFolders", QStringLiteral("Added folders:")));
    cbLibraryFolders = Named(new QComboBox(this), "cbLibraryFolders");
    cbLibraryFolders->setMinimumWidth(220);
    cbLibraryFolders->setToolTip(QStringLiteral(
        "Folders you added. The library always covers \"Sessions\" and \"Snapshots\" of the "
        "data folder."));
    scan->addWidget(cbLibraryFolders);
    // Same as the action button maker, but without a tooltip; callers set one where needed.
    const auto scanButton = [this, scan](const char *name, const QString &caption,
                                         std::function<void()> handler) {
        auto *b = Named(new QPushButton(caption, this), name);
        OnClick(b, this->Dialogs, std::move(handler));
        scan->addWidget(b);
        return b;
    };
    scanButton("bLibraryAddFolder", QStringLiteral("Add Folder..."),
               [this] { bLibraryAddFolderClick(); });
    scanButton("bLibraryRemoveFolder", QStringLiteral("Remove Folder"),
               [this] { bLibraryRemoveFolderClick(); });
    scanButton("bLibraryUnreadable", QStringLiteral("Unreadable Files"),
               [this] { bLibraryUnreadableClick(); });
    scan->addStretch(1);
    pbLibrary = Named(new QProgressBar(this), "pbLibrary");
    pbLibrary->setFixedWidth(180);
    // Hidden until ScanStarted shows it; FollowFinished hides it again.
    pbLibrary->setVisible(false);
    scan->addWidget(pbLibrary);
    bLibraryScan =
        scanButton("bLibraryScan", QStringLiteral("Scan"), [this] { bLibraryScanClick(); });
    bLibraryScan->setToolTip(QStringLiteral("Read new and changed session files."));
    bLibraryCancel =
        scanButton("bLibraryCancel", QStringLiteral("Cancel"), [this] { bLibraryCancelClick(); });
    // Cancel is enabled only between ScanStarted and FollowFinished.
    bLibraryCancel->setEnabled(false);
    return scan;
}

TLibraryPage::~TLibraryPage() = default;

void TLibraryPage::Guard(const std::function<void()> &action) {
    // Every guarded handler on the page goes through Guarded with the same dialogs.
    Guarded(Dialogs, action);
}

void TLibraryPage::Say(const QString &text) {
    stLibraryInfo->setText(text);
}

const std::vector<TLibraryElement> &TLibraryPage::Results() const {
    return Model->Elements();
}

bool TLibraryPage::Scanning() const {
    return Library->Scanning();
}

QString TLibraryPage::DataFolder() const {
    const QString data = Settings.DataFolder();
    // Ensures one trailing slash: "C:/Data" becomes "C:/Data/", "C:/Data/" stays as it is, and an
    // empty folder stays empty rather than becoming "/".
    return data.isEmpty() || data.endsWith(QLatin1Char('/')) ? data : data + QLatin1Char('/');
}

void TLibraryPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Each showing brings the library up to date; only what changed is read.
    QTimer::singleShot(0, this, [this] {
        Guard([this] {
            if (Library->IsOpen())
                bLibraryScanClick();
            else
                OpenLibrary();
        });
    });
}

void TLibraryPage::OpenLibrary() {
    // Read by the Opened handler, which then starts the scan.
    ScanAfterOpening = true;
    Library->Open();
}

void TLibraryPage::bLibraryScanClick() {
    // With the library not yet open, a scan click opens it instead; the scan then follows from the
    // Opened handler.
    if (!Library->IsOpen())
        return OpenLibrary();
    Library->Scan(DataFolder());
}

void TLibraryPage::bLibraryCancelClick() {
    Library->CancelScan();
}

void TLibraryPage::FollowProgress(int done, int total) {
    // A real range ends the busy indicator: 30 done of 120 shows 25%.
    pbLibrary->setRange(0, total);
    pbLibrary->setValue(done);
}

void TLibraryPage::FollowFinished() {
    // Restores the idle state ScanStarted set up, whatever the scan's outcome.
    bLibraryScan->setEnabled(true);
    bLibraryCancel->setEnabled(false);
    pbLibrary->setVisible(false);
}

namespace {

// Maps the Show combo's index; any other value, such as 0 or -1 on an empty combo, gives
// NotHidden.
TMarkFilter ShowFilter(int index) {
    switch (index) {
    case 1:
        return TMarkFilter::Favourites;
    case 2:
        return TMarkFilter::Hidden;
    case 3:
        return TMarkFilter::All;
    default:
        return TMarkFilter::NotHidden;
    }
}

} // namespace

void TLibraryPage::Search() {
    // Stops a pending typed search, since this search already reads the current text.
    SearchTimer->stop();
    TLibraryQuery query;
    query.Text = leLibrarySearch->text();
    // "All kinds" (index 0) leaves Kind unset; "Patterns" (index 2) becomes kind 1.
    if (cbLibraryKind->currentIndex() > 0)
        query.Kind = static_cast<TElementKind>(cbLibraryKind->currentIndex() - 1);
    query.Marks = ShowFilter(cbLibraryShow->currentIndex());
    // The combo's text is sent as the tag, so it must be the exact name FillTags listed.
    if (cbLibraryTag->currentIndex() > 0)
        query.Tag = cbLibraryTag->currentText();
    query.DuplicatesOnly = cbLibraryDuplicates->isChecked();
    query.FactoryDuplicates = cbLibraryFactory->isChecked();
    // Caps the rows returned; ShowResults reports how many more were found.
    query.Limit = SHOWN_RESULTS;
    Library->Search(query);
}

void TLibraryPage::ShowResults() {
    // Rows are grouped only when the last query listed duplicates.
    tvLibrary->Show(Library->Results(), Library->LastQuery().DuplicatesOnly);
    const int shown = int(Library->Results().size());
    const int total = Library->Total();
    const int countLimit = Library->LastQuery().CountLimit;
    // With a CountLimit of 10000 and 2000 rows shown, a total of 15000 reads "2000 shown of more
    // than 10000 found", a total of 3500 reads "2000 shown of 3500 found", and 40 of 40 reads "40
    // found".
    if (total > countLimit)
        lLibraryCount->setText(
            QStringLiteral("%1 shown of more than %2 found").arg(shown).arg(countLimit));
    else if (total > shown)
        lLibraryCount->setText(QStringLiteral("%1 shown of %2 found").arg(shown).arg(total));
    else
        lLibraryCount->setText(QStringLiteral("%1 found").arg(total));
}

// Keys follow table order; copies of one element share a ContentKey, so a key appears once per
// selected copy.
std::vector<qint64> TLibraryPage::SelectedKeys() const {
    std::vector<qint64> keys;
    for (const TLibraryElement &e : tvLibrary->Selected())
        keys.push_back(e.ContentKey);
    return keys;
}

void TLibraryPage::SetMark(TElementMark mark) {
    // Marks are passed by content key, not by row, so the controller sees the element rather than
    // the one place it was selected in.
    const std::vector<qint64> keys = SelectedKeys();
    if (keys.empty())
        return Say(QStringLiteral("Select the elements to mark first."));
    Library->SetMark(keys, mark);
}

void TLibraryPage::bLibraryTagClick() {
    const std::vector<qint64> keys = SelectedKeys();
    if (keys.empty())
        return Say(QStringLiteral("Select the elements to tag first."));
    TLibraryTagDialog ask(Library->Tags(), this);
    // A cancelled dialog or an empty name adds nothing.
    if (Dialogs.ExecModal(ask) != QDialog::Accepted || ask.Tag().isEmpty())
        return;
    Library->AddTag(keys, ask.Tag());
}

void TLibraryPage::bLibraryUntagClick() {
    const std::vector<qint64> keys = SelectedKeys();
    // Needs both a selection and a real tag in the filter, because the filter's tag is the one
    // removed.
    if (keys.empty() || cbLibraryTag->currentIndex() <= 0)
        return Say(QStringLiteral("Choose the tag in the tag filter and select the elements to "
                                  "take it off."));
    Library->RemoveTag(keys, cbLibraryTag->currentText());
}

void TLibraryPage::FillTags() {
    const QString current = cbLibraryTag->currentText();
    // Blocks currentIndexChanged while the list is rebuilt, which would otherwise start searches
    // midway.
    const QSignalBlocker quiet(cbLibraryTag);
    cbLibraryTag->clear();
    cbLibraryTag->addItem(QLatin1String(ANY_TAG));
    cbLibraryTag->addItems(Library->Tags());
    // Keeps the chosen tag if it is still listed; findText gives -1 when it is gone, and qMax
    // turns that into "Any tag".
    cbLibraryTag->setCurrentIndex(qMax(0, cbLibraryTag->findText(current)));
}

void TLibraryPage::FillFolders() {
    cbLibraryFolders->clear();
    cbLibraryFolders->addItems(Library->Folders());
}

void TLibraryPage::bLibraryOpenClick() {
    const TLibraryElement *current = tvLibrary->Current();
    if (!current)
        return Say(QStringLiteral("Select the element whose file to open."));
    // Shows the loaded file, element label and name in the status line; when SilentFileLoad fails,
    // nothing is said here.
    const TLibraryElement &e = *current;
    if (Files.SilentFileLoad(e.File))
        Say(QStringLiteral("Opened \"%1\": %2 is \"%3\".")
                .arg(QFileInfo(e.File).fileName(), ElementLabel(e.Kind, e.Slot), e.Name));
}

void TLibraryPage::bLibraryAddFolderClick() {
    const QString folder = Dialogs.SelectFolder(Settings.SessionDir());
    // An empty path means the folder dialog was cancelled.
    if (folder.isEmpty())
        return;
    Library->AddFolder(folder);
    // Scans right away so the new folder's files enter the results.
    bLibraryScanClick();
}

void TLibraryPage::bLibraryRemoveFolderClick() {
    // -1 when no folders are listed.
    if (cbLibraryFolders->currentIndex() < 0)
        return;
    const QString folder = cbLibraryFolders->currentText();
    if (!Dialogs.Question(QStringLiteral("Library"),
                          QStringLiteral("Take \"%1\" off the library's folders?\nIts files leave "
                                         "the library at the next scan; they stay on the disk.")
                              .arg(folder)))
        return;
    Library->RemoveFolder(folder);
    // Scans right away so the removed folder's files leave the library.
    bLibraryScanClick();
}

void TLibraryPage::bLibraryUnreadableClick() {
    // The list comes back asynchronously through UnreadableListed and ShowUnreadable.
    Library->ListUnreadable();
}

void TLibraryPage::ShowUnreadable(const std::vector<TIndexedFile> &bad) {
    if (bad.empty())
        return Dialogs.Message(QStringLiteral("The library reads every session file it found."));
    QStringList lines;
    for (const TIndexedFile &f : bad)
        lines << f.Path + QStringLiteral(":\n    ") + f.Problem;
    Dialogs.Message(QStringLiteral("Files the library can not read:\n") +
                    lines.join(QLatin1Char('\n')));
}

void TLibraryPage::StartDrag() {
    const std::vector<TLibraryElement> picked = tvLibrary->Selected();
    if (picked.empty())
        return;
    // CarryElements decides what the drag can take; its problems and the count of elements of
    // other kinds go to the status line, which is cleared when there are none.
    TLibraryCarry carry = CarryElements(picked);
    QStringList notes = carry.Problems;
    if (carry.OtherKinds > 0)
        notes << QStringLiteral("%1 of another kind left out: a slot takes only its own kind.")
                     .arg(carry.OtherKinds);
    Say(notes.join(QLatin1Char(' ')));
    // Drags only when something is left to carry and a starter is set.
    if (carry.Elements.Count() > 0 && DragStarter)
        DragStarter(tvLibrary, MakeCarriedDragData(std::move(carry.Elements)));
}
