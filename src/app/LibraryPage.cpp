#include "LibraryPage.h"

#include "Dialogs.h"
#include "ErrorGuard.h"
#include "LibraryDrag.h"
#include "LibraryIndexer.h"
#include "LibraryPaths.h"
#include "LibraryResults.h"
#include "SessionCompare.h"
#include "SessionFiles.h"
#include "Settings.h"
#include "Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The most results a search shows; the count says how many more there are.
constexpr int SHOWN_RESULTS = 2000;
constexpr int SEARCH_DELAY_MS = 120;

const char *const KIND_FILTERS[] = {"All kinds", "Presets", "Patterns", "Rhythms",
                                    "Chord Sequences"};
const char *const SHOW_FILTERS[] = {"All but hidden", "Favourites", "Hidden", "Everything"};
const char *const ANY_TAG = "Any tag";

} // namespace

TLibraryPage::TLibraryPage(TSettings &settings, TSessionFiles &files, IDialogs &dialogs,
                           const QString &databaseFolder, QWidget *parent)
    : QWidget(parent), Settings(settings), Files(files), Dialogs(dialogs),
      DatabaseFolder(databaseFolder.isEmpty() ? DefaultLibraryFolder() : databaseFolder) {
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
    SearchTimer->setSingleShot(true);
    SearchTimer->setInterval(SEARCH_DELAY_MS);
    connect(SearchTimer, &QTimer::timeout, this, [this] { Guard([this] { Search(); }); });
    connect(leLibrarySearch, &QLineEdit::textChanged, SearchTimer, qOverload<>(&QTimer::start));
    for (QComboBox *box : {cbLibraryKind, cbLibraryShow, cbLibraryTag})
        connect(box, &QComboBox::currentIndexChanged, this,
                [this] { Guard([this] { Search(); }); });
    connect(cbLibraryDuplicates, &QCheckBox::toggled, this,
            [this] { Guard([this] { Search(); }); });

    DragStarter = [](QWidget *source, std::unique_ptr<QMimeData> data) {
        auto *drag = new QDrag(source); // Qt deletes it once the drag is over
        drag->setMimeData(data.release());
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    };
}

// What to look for.
QLayout *TLibraryPage::BuildFilters() {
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
    filters->addWidget(leLibrarySearch, 1);
    filters->addWidget(cbLibraryKind);
    filters->addWidget(cbLibraryShow);
    filters->addWidget(cbLibraryTag);
    filters->addWidget(cbLibraryDuplicates);
    return filters;
}

// What was found.
void TLibraryPage::BuildResults(QBoxLayout *layout) {
    Model = new TLibraryResults(this);
    tvLibrary = Named(new QTableView(this), "tvLibrary");
    tvLibrary->setModel(Model);
    tvLibrary->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvLibrary->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvLibrary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvLibrary->setAlternatingRowColors(true);
    tvLibrary->verticalHeader()->setVisible(false);
    tvLibrary->verticalHeader()->setDefaultSectionSize(20);
    tvLibrary->horizontalHeader()->setStretchLastSection(true);
    tvLibrary->setColumnWidth(TLibraryResults::Mark, 50);
    tvLibrary->setColumnWidth(TLibraryResults::Name, 200);
    tvLibrary->setColumnWidth(TLibraryResults::Description, 160);
    tvLibrary->setColumnWidth(TLibraryResults::Element, 90);
    tvLibrary->setColumnWidth(TLibraryResults::Copies, 55);
    tvLibrary->setColumnWidth(TLibraryResults::Tags, 130);
    tvLibrary->setToolTip(QStringLiteral(
        "Drag one or several results onto a slot of the Edit / Create Session page: they fill "
        "the slots from there on, as ticked Resource entries do.\nDouble-click: open the file."));
    tvLibrary->viewport()->installEventFilter(this);
    layout->addWidget(tvLibrary, 1);
    lLibraryCount = MakeLabel(this, "lLibraryCount", QString());
    layout->addWidget(lLibraryCount);
}

// What to do with the selected results.
QLayout *TLibraryPage::BuildActions() {
    auto *actions = new QHBoxLayout;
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
    actions->addStretch(1);
    button("bLibraryOpen", QStringLiteral("Open File"),
           QStringLiteral("Open the file of the selected element as the working session."),
           [this] { bLibraryOpenClick(); });
    return actions;
}

// Where the library looks, and its scans.
QLayout *TLibraryPage::BuildScanRow() {
    auto *scan = new QHBoxLayout;
    scan->addWidget(MakeLabel(this, "lLibraryFolders", QStringLiteral("Also in:")));
    cbLibraryFolders = Named(new QComboBox(this), "cbLibraryFolders");
    cbLibraryFolders->setMinimumWidth(220);
    cbLibraryFolders->setToolTip(QStringLiteral(
        "Folders you added. The library always covers \"Sessions\" and \"Snapshots\" of the "
        "data folder."));
    scan->addWidget(cbLibraryFolders);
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
    pbLibrary->setVisible(false);
    scan->addWidget(pbLibrary);
    bLibraryScan =
        scanButton("bLibraryScan", QStringLiteral("Scan"), [this] { bLibraryScanClick(); });
    bLibraryScan->setToolTip(QStringLiteral("Read new and changed session files."));
    bLibraryCancel =
        scanButton("bLibraryCancel", QStringLiteral("Cancel"), [this] { bLibraryCancelClick(); });
    bLibraryCancel->setEnabled(false);
    return scan;
}

TLibraryPage::~TLibraryPage() = default;

void TLibraryPage::Guard(const std::function<void()> &action) {
    Guarded(Dialogs, action);
}

void TLibraryPage::Say(const QString &text) {
    stLibraryInfo->setText(text);
}

const std::vector<TLibraryElement> &TLibraryPage::Results() const {
    return Model->Elements();
}

bool TLibraryPage::Scanning() const {
    return Indexer && Indexer->Running();
}

void TLibraryPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Each showing brings the library up to date; only what changed is read.
    QTimer::singleShot(0, this, [this] {
        Guard([this] {
            if (OpenLibrary())
                bLibraryScanClick();
        });
    });
}

bool TLibraryPage::OpenLibrary() {
    if (Db)
        return true;
    try {
        Db = std::make_unique<TLibraryDatabase>(DatabaseFolder);
    } catch (const ELibraryError &e) {
        Say(QString::fromStdString(e.what()));
        Dialogs.Message(QStringLiteral("The library can not be opened.\n") +
                        QString::fromStdString(e.what()));
        return false;
    }
    if (!Db->Opening().MarksRebuilt.isEmpty())
        Dialogs.Message(QStringLiteral("The library's marks, tags and folders could not be "
                                       "read and have been started anew.\n") +
                        Db->Opening().MarksRebuilt);
    if (!Indexer) {
        Indexer = new TLibraryIndexer(DatabaseFolder, this);
        connect(Indexer, &TLibraryIndexer::Progress, this, &TLibraryPage::FollowProgress);
        connect(Indexer, &TLibraryIndexer::Finished, this,
                [this](const TScanReport &report) { Guard([&] { FollowFinished(report); }); });
    }
    FillTags();
    FillFolders();
    Search();
    return true;
}

void TLibraryPage::bLibraryScanClick() {
    if (!OpenLibrary() || Scanning())
        return;
    const QString data = Settings.DataFolder();
    const QStringList folders = LibraryFolders(
        data.isEmpty() || data.endsWith(QLatin1Char('/')) ? data : data + QLatin1Char('/'),
        Db->Folders());
    if (!Indexer->Start(folders))
        return;
    bLibraryScan->setEnabled(false);
    bLibraryCancel->setEnabled(true);
    pbLibrary->setRange(0, 0);
    pbLibrary->setVisible(true);
    Say(QStringLiteral("Looking for new and changed session files..."));
}

void TLibraryPage::bLibraryCancelClick() {
    if (Indexer)
        Indexer->Cancel();
}

void TLibraryPage::FollowProgress(int done, int total, const QString &file, bool filling) {
    Building = filling;
    pbLibrary->setRange(0, total);
    pbLibrary->setValue(done);
    Say((filling ? QStringLiteral("Building the library: %1 of %2 files, %3")
                 : QStringLiteral("Reading %1 of %2: %3"))
            .arg(done)
            .arg(total)
            .arg(QFileInfo(file).fileName()));
}

void TLibraryPage::FollowFinished(const TScanReport &report) {
    Building = false;
    // The scan made the index anew in new files: this connection still sees the old ones.
    if (!report.Rebuilt.isEmpty() && Db && report.Rebuilt != Db->Opening().IndexRebuilt) {
        try {
            Db = std::make_unique<TLibraryDatabase>(DatabaseFolder);
        } catch (const ELibraryError &e) {
            Db.reset();
            Say(QString::fromStdString(e.what()));
            return;
        }
    }
    bLibraryScan->setEnabled(true);
    bLibraryCancel->setEnabled(false);
    pbLibrary->setVisible(false);
    QString text = report.Error.isEmpty() ? report.Summary() : report.Error;
    if (!report.MissingFolders.isEmpty())
        text += QStringLiteral(" Not found (kept): ") +
                report.MissingFolders.join(QStringLiteral(", "));
    Say(text);
    Search();
    emit ScanFinished(report);
}

namespace {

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
    SearchTimer->stop();
    if (!Db || Building)
        return;
    TLibraryQuery query;
    query.Text = leLibrarySearch->text();
    if (cbLibraryKind->currentIndex() > 0)
        query.Kind = static_cast<TElementKind>(cbLibraryKind->currentIndex() - 1);
    query.Marks = ShowFilter(cbLibraryShow->currentIndex());
    if (cbLibraryTag->currentIndex() > 0)
        query.Tag = cbLibraryTag->currentText();
    query.DuplicatesOnly = cbLibraryDuplicates->isChecked();
    query.Limit = SHOWN_RESULTS;
    TLibrarySearch found = Db->Search(query);
    const int shown = int(found.Elements.size());
    Model->Show(std::move(found.Elements));
    if (found.Total > query.CountLimit)
        lLibraryCount->setText(
            QStringLiteral("%1 shown of more than %2 found").arg(shown).arg(query.CountLimit));
    else if (found.Total > shown)
        lLibraryCount->setText(QStringLiteral("%1 shown of %2 found").arg(shown).arg(found.Total));
    else
        lLibraryCount->setText(QStringLiteral("%1 found").arg(found.Total));
}

std::vector<TLibraryElement> TLibraryPage::Selected() const {
    std::vector<TLibraryElement> picked;
    const std::vector<TLibraryElement> &rows = Model->Elements();
    QModelIndexList selected = tvLibrary->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &index : selected)
        if (index.row() < int(rows.size()))
            picked.push_back(rows[std::size_t(index.row())]);
    return picked;
}

std::vector<qint64> TLibraryPage::SelectedKeys() const {
    std::vector<qint64> keys;
    for (const TLibraryElement &e : Selected())
        keys.push_back(e.ContentKey);
    return keys;
}

void TLibraryPage::SetMark(TElementMark mark) {
    const std::vector<qint64> keys = SelectedKeys();
    if (!Db || keys.empty())
        return Say(QStringLiteral("Select the elements to mark first."));
    Db->SetMark(keys, mark);
    Search();
}

void TLibraryPage::bLibraryTagClick() {
    const std::vector<qint64> keys = SelectedKeys();
    if (!Db || keys.empty())
        return Say(QStringLiteral("Select the elements to tag first."));
    const QString tag = Dialogs
                            .InputBox(QStringLiteral("Add Tag"),
                                      QStringLiteral("Tag for the selected elements:"), QString())
                            .trimmed();
    if (tag.isEmpty())
        return;
    Db->AddTag(keys, tag);
    FillTags();
    Search();
}

void TLibraryPage::bLibraryUntagClick() {
    const std::vector<qint64> keys = SelectedKeys();
    if (!Db || keys.empty() || cbLibraryTag->currentIndex() <= 0)
        return Say(QStringLiteral("Choose the tag in the tag filter and select the elements to "
                                  "take it off."));
    Db->RemoveTag(keys, cbLibraryTag->currentText());
    FillTags();
    Search();
}

void TLibraryPage::FillTags() {
    const QString current = cbLibraryTag->currentText();
    const QSignalBlocker quiet(cbLibraryTag);
    cbLibraryTag->clear();
    cbLibraryTag->addItem(QLatin1String(ANY_TAG));
    cbLibraryTag->addItems(Db->Tags());
    cbLibraryTag->setCurrentIndex(qMax(0, cbLibraryTag->findText(current)));
}

void TLibraryPage::FillFolders() {
    cbLibraryFolders->clear();
    cbLibraryFolders->addItems(Db->Folders());
}

void TLibraryPage::bLibraryOpenClick() {
    const QModelIndex current = tvLibrary->currentIndex();
    const std::vector<TLibraryElement> &rows = Model->Elements();
    if (!current.isValid() || current.row() >= int(rows.size()))
        return Say(QStringLiteral("Select the element whose file to open."));
    const TLibraryElement &e = rows[std::size_t(current.row())];
    if (Files.SilentFileLoad(e.File))
        Say(QStringLiteral("Opened \"%1\": %2 is \"%3\".")
                .arg(QFileInfo(e.File).fileName(), ElementLabel(e.Kind, e.Slot), e.Name));
}

void TLibraryPage::bLibraryAddFolderClick() {
    if (!OpenLibrary())
        return;
    const QString folder = Dialogs.SelectFolder(Settings.SessionDir());
    if (folder.isEmpty())
        return;
    Db->AddFolder(folder);
    FillFolders();
    bLibraryScanClick();
}

void TLibraryPage::bLibraryRemoveFolderClick() {
    if (!Db || cbLibraryFolders->currentIndex() < 0)
        return;
    const QString folder = cbLibraryFolders->currentText();
    if (!Dialogs.Question(QStringLiteral("Library"),
                          QStringLiteral("Take \"%1\" off the library's folders?\nIts files leave "
                                         "the library at the next scan; they stay on the disk.")
                              .arg(folder)))
        return;
    Db->RemoveFolder(folder);
    FillFolders();
    bLibraryScanClick();
}

void TLibraryPage::bLibraryUnreadableClick() {
    if (!OpenLibrary())
        return;
    const std::vector<TIndexedFile> bad = Db->Unreadable();
    if (bad.empty())
        return Dialogs.Message(QStringLiteral("The library reads every session file it found."));
    QStringList lines;
    for (const TIndexedFile &f : bad)
        lines << f.Path + QStringLiteral(":\n    ") + f.Problem;
    Dialogs.Message(QStringLiteral("Files the library can not read:\n") +
                    lines.join(QLatin1Char('\n')));
}

void TLibraryPage::StartDrag() {
    const std::vector<TLibraryElement> picked = Selected();
    if (picked.empty())
        return;
    TLibraryCarry carry = CarryElements(picked);
    QStringList notes = carry.Problems;
    if (carry.OtherKinds > 0)
        notes << QStringLiteral("%1 of another kind left out: a slot takes only its own kind.")
                     .arg(carry.OtherKinds);
    Say(notes.join(QLatin1Char(' ')));
    if (carry.Elements.Count() > 0 && DragStarter)
        DragStarter(tvLibrary, MakeCarriedDragData(std::move(carry.Elements)));
}

bool TLibraryPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched != tvLibrary->viewport())
        return QWidget::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press on a selected row may start a drag of the selection; elsewhere it selects.
        Pressed = mouse->button() == Qt::LeftButton &&
                  tvLibrary->selectionModel()->isRowSelected(
                      tvLibrary->indexAt(mouse->position().toPoint()).row(), QModelIndex()) &&
                  mouse->modifiers() == Qt::NoModifier;
        PressedAt = mouse->position().toPoint();
        return Pressed; // keep the selection as it is
    case QEvent::MouseMove:
        if (Pressed && mouse->buttons().testFlag(Qt::LeftButton) &&
            (mouse->position().toPoint() - PressedAt).manhattanLength() >=
                QApplication::startDragDistance()) {
            Pressed = false;
            Guard([this] { StartDrag(); });
            return true;
        }
        return Pressed;
    case QEvent::MouseButtonDblClick: {
        const QModelIndex index = tvLibrary->indexAt(mouse->position().toPoint());
        Pressed = false;
        if (index.isValid() && mouse->button() == Qt::LeftButton) {
            tvLibrary->setCurrentIndex(index);
            Guard([this] { bLibraryOpenClick(); });
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (Pressed) {
            // A click on a selected row without a drag selects that row alone.
            Pressed = false;
            tvLibrary->setCurrentIndex(tvLibrary->indexAt(mouse->position().toPoint()));
            return true;
        }
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
