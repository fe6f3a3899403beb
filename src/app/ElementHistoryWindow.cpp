/*
 * Lists, in a top-level window, the versions that the library's files held for one slot of the
 * working session, and shows any two of them (or one and the working slot) in TElementCompareView.
 * ShowSlot sets the query and calls Ask, which stores the ticket that the library returns. Take
 * drops any answer with another ticket, may ask again once with a serial found through the
 * preferred file or once for every ZYRN, and then fills the serial combo and the rows. FillRows
 * rebuilds the list with the working row first; ShowSelected turns the selection into the pair
 * shown.
 */
#include "ElementHistoryWindow.h"

#include "ElementCompareView.h"
#include "LibraryController.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

namespace {

// The row of the working session's slot; the versions follow from row 1 on.
constexpr int WORKING_ROW = 0;

} // namespace

// Qt::Window makes the widget its own top-level window even though it has a parent.
TfElementHistory::TfElementHistory(const TEditorContext &context, TLibraryController &library,
                                   QWidget *parent)
    : QWidget(parent, Qt::Window), Context(context), Library(library) {
    setObjectName(QStringLiteral("fElementHistory"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    QLabel *serialLabel = MakeLabel(this, "lHistorySerial", QStringLiteral("&ZYRN:"));
    cbHistorySerial = Named(new QComboBox(this), "cbHistorySerial");
    cbHistorySerial->setToolTip(
        QStringLiteral("Whose history: the files of one ZYRN (by its serial number) or of all."));
    serialLabel->setBuddy(cbHistorySerial);
    top->addWidget(serialLabel);
    top->addWidget(cbHistorySerial);
    top->addStretch(1);
    layout->addLayout(top);

    auto *split = Named(new QSplitter(Qt::Vertical, this), "spHistory");
    auto *upper = new QWidget(split);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    tvHistory = Named(new QTreeWidget(upper), "tvHistory");
    tvHistory->setRootIsDecorated(false);
    tvHistory->setUniformRowHeights(true);
    tvHistory->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvHistory->setHeaderLabels({QStringLiteral("Version"), QStringLiteral("Name"),
                                QStringLiteral("First seen"), QStringLiteral("Last seen"),
                                QStringLiteral("Files"), QStringLiteral("Also in")});
    tvHistory->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvHistory->setToolTip(QStringLiteral(
        "One version: side by side with the working session's slot. Two (Shift or Ctrl): those "
        "two side by side. Enter: to the buttons of the pair."));
    // The filter lets Enter move to the compare view's buttons instead of the tree handling it.
    tvHistory->installEventFilter(this);
    upperLayout->addWidget(tvHistory, 1);
    lHistoryPlaces = MakeLabel(upper, "lHistoryPlaces", QString());
    lHistoryPlaces->setWordWrap(true);
    lHistoryPlaces->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
    lHistoryPlaces->setAccessibleName(QStringLiteral("Files and other places"));
    upperLayout->addWidget(lHistoryPlaces);
    split->addWidget(upper);
    auto *scroll = Named(new QScrollArea(split), "saHistoryCompare");
    scroll->setWidgetResizable(true);
    CompareView = new TElementCompareView(context, scroll);
    scroll->setWidget(CompareView);
    split->addWidget(scroll);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    // The list starts at 220 px above the 560 px pair, and the 1:3 stretch shares out later
    // resizes in the same spirit.
    split->setSizes({220, 560});
    layout->addWidget(split, 1);
    lHistoryInfo = MakeLabel(this, "lHistoryInfo", QString());
    lHistoryInfo->setWordWrap(true);
    layout->addWidget(lHistoryInfo);
    setTabOrder(cbHistorySerial, tvHistory);
    setTabOrder(tvHistory, CompareView);

    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    // Choosing a ZYRN by hand drops the preferred file and the fallback, so the answer is listed
    // as it comes; activated fires only on a user's choice, and FillSerials blocks the combo's
    // signals anyway.
    connect(cbHistorySerial, &QComboBox::activated, this, [this] {
        Query.Serial = cbHistorySerial->currentData().toString();
        PreferredFile.clear();
        FallBack = false;
        Note.clear();
        Ask();
    });
    // Both signals lead to ShowSelected, because the pair and the places line depend on the
    // selection and on the current row.
    connect(tvHistory, &QTreeWidget::itemSelectionChanged, this, [this] { ShowSelected(); });
    connect(tvHistory, &QTreeWidget::currentItemChanged, this, [this] { ShowSelected(); });
    connect(&Library, &TLibraryController::HistoryFound, this, &TfElementHistory::Take);
    // The library changed (a scan, a file written): the history may have too.
    connect(&Library, &TLibraryController::ScanFinished, this, [this] { Ask(); });
    connect(&Library, &TLibraryController::FileIndexed, this, [this] { Ask(); });
    // The working session's slot changed (an edit, a bring back, an undo): its row and the pair.
    connect(&Context.Workspace, &TWorkspace::ElementChanged, this,
            [this](TElementKind kind, int slot) {
                // Only edits to the slot being shown refill the list.
                if (kind == Query.Kind && slot == Query.Slot)
                    FillRows();
            });
    connect(&Context.Workspace, &TWorkspace::SessionReplaced, this, [this](TSessionRole role) {
        // Only a replaced device session changes the working row.
        if (role == TSessionRole::Device)
            FillRows();
    });
    connect(CompareView, &TElementCompareView::BroughtBack, this, [this] {
        lHistoryInfo->setText(QStringLiteral("%1 brought back into the working session. Undo "
                                             "(Ctrl+Z) takes it back.")
                                  .arg(ElementLabel(Query.Kind, Query.Slot)));
    });
    // Wide enough for the two versions side by side where the screen allows.
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 900);
    // Example: a 1366 by 768 screen gives min(1240, 1326) = 1240 by min(900, 708) = 708; with no
    // screen, 1280 by 900 is assumed.
    resize(std::min(1240, room.width() - 40), std::min(900, room.height() - 60));
}

void TfElementHistory::ShowSlot(TElementKind kind, int slot, const QString &serial,
                                const QString &file) {
    // With a file, the serial stays empty until Take finds that file's ZYRN.
    Query = {kind, slot, file.isEmpty() ? serial : QString()};
    PreferredFile = file;
    // The fallback to every ZYRN is armed only when a serial was asked for.
    FallBack = !Query.Serial.isEmpty();
    Note.clear();
    // Drops the old answer but keeps the new query, so FillRows shows only the working row until
    // the library answers.
    Shown = TElementHistory{};
    Shown.Query = Query;
    setWindowTitle(QStringLiteral("History of %1").arg(ElementLabel(kind, slot)));
    FillSerials();
    FillRows();
    Ask();
}

void TfElementHistory::Ask() {
    // A negative slot asks nothing.
    if (Query.Slot < 0)
        return;
    lHistoryInfo->setText(QStringLiteral("Looking through the library..."));
    // Each new ask replaces the ticket, so Take drops an answer to an earlier ask.
    Ticket = Library.History(Query);
}

void TfElementHistory::Take(quint64 ticket, const TElementHistory &history) {
    // Stale or unasked-for answers are ignored.
    if (ticket != Ticket)
        return;
    Ticket = 0;
    // The ZYRN of the file the history was asked from, once the library names it.
    if (!PreferredFile.isEmpty()) {
        // std::exchange clears the preferred file, so this search runs at most once per ShowSlot.
        const QString file = std::exchange(PreferredFile, QString());
        for (const THistoryVersion &v : history.Versions)
            for (const THistoryPlace &p : v.Files)
                if (p.File == file && !p.Serial.isEmpty()) {
                    Query.Serial = p.Serial;
                    FallBack = false;
                    Ask();
                    return;
                }
    }
    // Nothing of the ZYRN asked for: every ZYRN's files, said so.
    const bool fellBack = FallBack && history.Versions.empty() && !history.Serials.isEmpty();
    // Reset before the branch, so the second answer is listed even if it is empty too.
    FallBack = false;
    if (fellBack) {
        Note = QStringLiteral("No file of the %1 holds it: every ZYRN's files. ")
                   .arg(HistoryZyrn(Query.Serial));
        Query.Serial.clear();
        Ask();
        return;
    }
    // Note stays in front of the info text until the user picks a ZYRN or ShowSlot runs again.
    Shown = history;
    FillSerials();
    FillRows();
    lHistoryInfo->setText(Note + HistoryInfoText(history));
    emit HistoryListed();
}

void TfElementHistory::FillSerials() {
    // The blocker keeps clear, addItem and setCurrentIndex from emitting index signals during the
    // refill.
    const QSignalBlocker quiet(cbHistorySerial);
    cbHistorySerial->clear();
    cbHistorySerial->addItem(QStringLiteral("Every ZYRN"), QString());
    QStringList serials = Shown.Serials;
    // The serial asked for is added even when the answer does not list it, so the combo can still
    // show it.
    if (!Query.Serial.isEmpty() && !serials.contains(Query.Serial))
        serials << Query.Serial;
    for (const QString &serial : std::as_const(serials))
        if (!serial.isEmpty())
            cbHistorySerial->addItem(HistoryZyrn(serial), serial);
    // findData gives -1 for a serial that is not listed, and std::max turns that into the Every
    // ZYRN item; an empty serial matches that item's empty data directly.
    cbHistorySerial->setCurrentIndex(std::max(0, cbHistorySerial->findData(Query.Serial)));
}

TElementVersion TfElementHistory::Working() const {
    // Built from the device session on each call, so it reflects edits made after the list was
    // filled.
    return VersionOf(Context.Workspace.DeviceSession(), Query.Kind, Query.Slot,
                     QStringLiteral("the working session"), TVersionOrigin::WorkingSession);
}

void TfElementHistory::FillRows() {
    // The rows chosen stay chosen when the list is filled again.
    QList<int> chosen;
    for (QTreeWidgetItem *item : tvHistory->selectedItems())
        chosen << tvHistory->indexOfTopLevelItem(item);
    const int current =
        tvHistory->currentItem() ? tvHistory->indexOfTopLevelItem(tvHistory->currentItem()) : -1;
    // Only when the row count matches (the versions plus the working row) are the old row numbers
    // taken to mean the same rows.
    const bool sameList = tvHistory->topLevelItemCount() == int(Shown.Versions.size()) + 1;
    {
        // Blocked so that clearing and refilling does not call ShowSelected for each change; it is
        // called once at the end.
        const QSignalBlocker quiet(tvHistory);
        tvHistory->clear();
        const TElementVersion working = Working();
        auto *now = new QTreeWidgetItem(tvHistory,
                                        {QStringLiteral("Now"), working.Name, QString(), QString(),
                                         QStringLiteral("the working session"), QString()});
        now->setToolTip(0, QStringLiteral("The working session's %1 as it is now.")
                               .arg(ElementLabel(Query.Kind, Query.Slot)));
        const int count = int(Shown.Versions.size());
        for (int i = 0; i < count; ++i) {
            auto *item = new QTreeWidgetItem(tvHistory, HistoryRowTexts(Shown, std::size_t(i)));
            // Column 5 ("Also in") gets the full places text as its tooltip.
            item->setToolTip(5, HistoryPlacesText(Shown.Versions[std::size_t(i)]));
        }
        if (sameList && current >= 0) {
            for (int row : std::as_const(chosen))
                if (QTreeWidgetItem *item = tvHistory->topLevelItem(row))
                    item->setSelected(true);
            // NoUpdate restores the current row without replacing the selection just restored.
            tvHistory->setCurrentItem(tvHistory->topLevelItem(current), 0,
                                      QItemSelectionModel::NoUpdate);
        } else if (QTreeWidgetItem *first = tvHistory->topLevelItem(count > 0 ? 1 : 0)) {
            // The newest version against the working session.
            tvHistory->setCurrentItem(first);
        }
    }
    ShowSelected();
}

void TfElementHistory::ShowSelected() {
    QList<int> rows;
    for (QTreeWidgetItem *item : tvHistory->selectedItems())
        rows << tvHistory->indexOfTopLevelItem(item);
    // After sorting, the working row comes first when chosen, and a lower row (a newer version)
    // comes before a higher one.
    std::sort(rows.begin(), rows.end());
    const int count = int(Shown.Versions.size());
    const auto version = [&](int row) {
        // Row 1 maps to Shown.Versions[0].
        return row == WORKING_ROW ? Working() : HistoryVersion(Shown, std::size_t(row - 1));
    };
    QTreeWidgetItem *current = tvHistory->currentItem();
    const int currentRow = current ? tvHistory->indexOfTopLevelItem(current) : -1;
    // A few places on the line, every place (up to the library's limit) in its tooltip: the
    // line keeps its height on a small screen.
    const bool placed = currentRow > WORKING_ROW && currentRow <= count;
    const THistoryVersion *chosen = placed ? &Shown.Versions[std::size_t(currentRow - 1)] : nullptr;
    lHistoryPlaces->setText(chosen ? HistoryPlacesText(*chosen, 3) : QString());
    lHistoryPlaces->setToolTip(chosen ? HistoryPlacesText(*chosen, HISTORY_PLACES) : QString());
    // With no versions or no selection there is nothing to pair, and the compare view keeps what
    // it showed before.
    if (count == 0 || rows.isEmpty())
        return;
    // One row: against the working session (the working row alone: against the newest).
    if (rows.size() == 1)
        rows << (rows[0] == WORKING_ROW ? 1 : WORKING_ROW);
    // The working session on the right; otherwise the newer on the left.
    int a = rows[0];
    int b = rows[1];
    if (a == WORKING_ROW)
        std::swap(a, b);
    CompareView->ShowPair(version(a), version(b), Query.Slot);
}

bool TfElementHistory::eventFilter(QObject *watched, QEvent *event) {
    // Only Enter keys on the tree are taken; returning true stops the tree from handling them as
    // well.
    if (watched == tvHistory && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CompareView->FocusFirstAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
