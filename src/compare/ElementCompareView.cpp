/*
 * Shows two versions of one element, A and B, in read-only editors side by side or stacked, with a
 * text summary of their differences. Each side offers to bring its version back into the working
 * session or send it to the device. ShowPair stores the versions and their comparison, builds the
 * editors once per kind, arranges the sides and fills each one. UpdateActions runs again whenever
 * the link's connected or busy state changes, and decides which buttons show and which are
 * enabled. Each side's version label is a drag handle: eventFilter tracks mouse presses and moves
 * on it and starts a drag through DragStarter.
 */
#include "ElementCompareView.h"

#include "BringBack.h"
#include "ElementEditorWidget.h"
#include "ElementViews.h"
#include "SlotSend.h"
#include "Widgets.h"
#include "Workspace.h"
#include "ZyrnLink.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

// Index 0 is side A and index 1 is side B; every caller passes one of these two.
const char *const SIDE_NAMES[2] = {"A", "B"};

QString SideName(int side) {
    return QLatin1String(SIDE_NAMES[side]);
}

// "bBringBack" + "A".
QString SideObject(const char *name, int side) {
    return QLatin1String(name) + SideName(side);
}

// A version that came from the working session is already there, so only other origins can be
// brought back.
bool CanBringBack(const TElementVersion &v) {
    return v.Origin != TVersionOrigin::WorkingSession;
}

// A version read from the device is not offered for sending back to it.
bool CanSend(const TElementVersion &v) {
    return v.Origin != TVersionOrigin::Device;
}

// Wraps the name in curly double quotes.
QString Quoted(const QString &name) {
    return QStringLiteral("\u201C%1\u201D").arg(name);
}

} // namespace

// Builds both sides hidden, with an empty difference text. The first UpdateActions call hides
// every button because no pair is shown yet.
TElementCompareView::TElementCompareView(const TEditorContext &context, QWidget *parent)
    : QWidget(parent), Context(context) {
    setObjectName(QStringLiteral("pElementCompare"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lPairTitle = MakeLabel(this, "lPairTitle", QStringLiteral("Choose an element in the map."));
    QFont bold = lPairTitle->font();
    bold.setBold(true);
    lPairTitle->setFont(bold);
    layout->addWidget(lPairTitle);
    lDiffColumns = MakeLabel(this, "lDiffColumns", QString());
    lDiffColumns->setWordWrap(true);
    // The difference list can be selected, so it can be copied with the mouse or keyboard.
    lDiffColumns->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lDiffColumns->setAccessibleName(QStringLiteral("Differences"));
    layout->addWidget(lDiffColumns);
    SidesLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    for (int side = 0; side < 2; ++side)
        BuildSide(side);
    layout->addLayout(SidesLayout);
    lCompareInfo = MakeLabel(this, "lCompareInfo", QString());
    lCompareInfo->setWordWrap(true);
    layout->addWidget(lCompareInfo);
    layout->addStretch(1);

    // The default drag blocks in exec until the drop ends and offers only a copy. The mime data
    // passes its ownership to the QDrag.
    DragStarter = [](QWidget *source, std::unique_ptr<QMimeData> data) {
        auto *drag = new QDrag(source); // Qt deletes it once the drag is over
        drag->setMimeData(data.release());
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    };
    connect(&context.Link, &TZyrnLink::ConnectedChanged, this, [this] { UpdateActions(); });
    connect(&context.Link, &TZyrnLink::BusyChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

// Builds side A or B: a group box holding the drag-handle label, an empty holder that MakeEditors
// fills, and the two action buttons. All of them are stored in arrays indexed by side.
void TElementCompareView::BuildSide(int side) {
    auto *box = new QGroupBox(SideName(side), this);
    box->setObjectName(SideObject("gVersion", side));
    auto *column = new QVBoxLayout(box);
    auto *handle = new QLabel(box);
    handle->setObjectName(SideObject("lVersion", side));
    // The view filters the label's mouse events so that pressing and moving on the label can start
    // a drag.
    handle->installEventFilter(this);
    column->addWidget(handle);
    auto *holder = new QWidget(box);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder, 1);
    auto *row = new QHBoxLayout;
    auto *bringBack = new QPushButton(box);
    bringBack->setObjectName(SideObject("bBringBack", side));
    auto *send = new QPushButton(box);
    send->setObjectName(SideObject("bSendVersion", side));
    row->addWidget(bringBack);
    row->addWidget(send);
    row->addStretch(1);
    column->addLayout(row);
    SidesLayout->addWidget(box);
    box->hide(); // until a pair is shown
    OnClick(bringBack, Context.Dialogs, [this, side] { BringBack(side); });
    OnClick(send, Context.Dialogs, [this, side] { SendToDevice(side); });
    Boxes[std::size_t(side)] = box;
    Handles[std::size_t(side)] = handle;
    EditorHolders[std::size_t(side)] = holder;
    BringBackButtons[std::size_t(side)] = bringBack;
    SendButtons[std::size_t(side)] = send;
}

// Editors are rebuilt only when the kind changes. Each old editor is deleted first, and on the
// first call that pointer is null.
void TElementCompareView::MakeEditors(TElementKind kind) {
    if (EditorKind == kind)
        return;
    EditorKind = kind;
    for (int side = 0; side < 2; ++side) {
        delete Editors[std::size_t(side)];
        QWidget *holder = EditorHolders[std::size_t(side)];
        TElementEditorWidget *editor = MakeElementEditor(kind, Context, holder);
        // Shown as the Edit page shows a resource element: nothing in it can be changed.
        editor->AllowEditing(false);
        editor->EnsureBuilt();
        holder->layout()->addWidget(editor);
        editor->show();
        Editors[std::size_t(side)] = editor;
    }
}

// Only the first editor is measured, since both sides always show the same kind.
void TElementCompareView::ArrangeSides() {
    // Side by side where the window has room for both, else one above the other.
    const QWidget *editor = Editors[0];
    const int width = std::max(editor->sizeHint().width(), editor->minimumWidth());
    // While the window is hidden, its width says nothing, so the available width of the view's
    // screen is used instead. With no screen at all the room is 0 and the sides stack.
    int room = window()->isVisible() ? window()->width() : 0;
    if (room == 0) {
        const QScreen *screen = this->screen() ? this->screen() : QApplication::primaryScreen();
        room = screen ? screen->availableGeometry().width() : 0;
    }
    constexpr int BoxMargins = 30;    // of a side's box
    constexpr int WindowMargins = 50; // of the window and the scroll bar around the view
    // For example, a 400-pixel editor needs 2 × (400 + 30) = 860 pixels, so the sides sit side by
    // side only when the room is at least 910.
    SidesLayout->setDirection(2 * (width + BoxMargins) <= room - WindowMargins
                                  ? QBoxLayout::LeftToRight
                                  : QBoxLayout::TopToBottom);
}

void TElementCompareView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Only after a pair has been shown, because ArrangeSides reads Editors[0], which does not
    // exist before then.
    if (Shown)
        ArrangeSides();
}

// A negative slot means the pair is shown for A's own slot. Shown is set before anything else,
// because DifferenceText, ShowSide and UpdateActions all depend on it.
void TElementCompareView::ShowPair(const TElementVersion &a, const TElementVersion &b, int slot) {
    Versions = {a, b};
    TargetSlot = slot >= 0 ? slot : a.Slot;
    Compared = CompareVersions(a, b);
    Shown = true;
    MakeEditors(a.Kind);
    ArrangeSides();
    for (int side = 0; side < 2; ++side) {
        ShowSide(side);
        Boxes[std::size_t(side)]->show();
    }
    QString title = ElementLabel(a.Kind, TargetSlot);
    // When either version came from another slot, the title names both origins, for example "(A
    // from …, B from …)".
    if (a.Slot != TargetSlot || b.Slot != TargetSlot)
        title += QStringLiteral(" (A from %1, B from %2)").arg(a.Label(), b.Label());
    lPairTitle->setText(title);
    const QString differences = DifferenceText();
    lDiffColumns->setText(differences);
    // Status text from the previous pair would be misleading, so it is cleared.
    lCompareInfo->clear();
    UpdateActions();
}

// The version is put into this side's own session at its own slot, because the editor shows
// elements by their slot in a session. Both sides mark the same differing places.
void TElementCompareView::ShowSide(int side) {
    const TElementVersion &version = Versions[std::size_t(side)];
    TSession &holder = Holders[std::size_t(side)];
    PutVersion(holder, version.Slot, version);
    const QString name =
        version.NameKnown() ? Quoted(version.Name) : QStringLiteral("(the ZYRN keeps no names)");
    Boxes[std::size_t(side)]->setTitle(SideName(side) + QStringLiteral(": ") + version.Source);
    QLabel *handle = Handles[std::size_t(side)];
    if (CanBringBack(version)) {
        handle->setText(name + QStringLiteral(" \u2014 drag onto a slot of the Edit page"));
        handle->setCursor(Qt::OpenHandCursor);
    } else {
        handle->setText(name);
        handle->unsetCursor();
    }
    TElementEditorWidget *editor = Editors[std::size_t(side)];
    editor->ShowElement(version.Slot, holder);
    editor->MarkPlaces(DifferingPlaces(Compared));
    editor->setAccessibleName(QStringLiteral("Version %1: %2").arg(SideName(side), version.Source));
    editor->setAccessibleDescription(DifferenceText());
}

// Builds one text from the state's sentence plus a sentence for differing names. For example, two
// differing columns read "Differs in 2 columns: Step 5, Step 9." Each unparsed problem is
// capitalised and ends with a full stop. Returns empty while no pair is shown.
QString TElementCompareView::DifferenceText() const {
    if (!Shown)
        return QString();
    const TElementComparison &c = Compared;
    QStringList parts;
    switch (c.State) {
    case TElementState::Equal:
        parts << QStringLiteral("The two versions are equal.");
        break;
    case TElementState::Renamed:
        parts << QStringLiteral("The same values under another name.");
        break;
    case TElementState::Missing:
        for (int side = 0; side < 2; ++side)
            if (side == 0 ? c.MissingA : c.MissingB)
                parts << QStringLiteral("%1 holds no text for it.").arg(SideName(side));
        break;
    case TElementState::Different: {
        const QStringList columns = DifferingColumns(c);
        if (!columns.isEmpty())
            parts << QStringLiteral("Differs in %1 %2: %3.")
                         .arg(columns.size())
                         .arg(columns.size() == 1 ? QStringLiteral("column")
                                                  : QStringLiteral("columns"))
                         .arg(columns.join(QStringLiteral(", ")));
        for (const QString &problem : c.Unparsed)
            parts << problem.left(1).toUpper() + problem.mid(1) + QLatin1Char('.');
        break;
    }
    }
    if (c.NameDiffers)
        parts << QStringLiteral("Names: A %1, B %2.").arg(Quoted(c.NameA), Quoted(c.NameB));
    return parts.join(QLatin1Char(' '));
}

void TElementCompareView::UpdateActions() {
    // Nothing changes the working session or talks to the ZYRN while an exchange runs: a send
    // in progress reads the working session as it goes.
    const bool idle = !Context.Link.Busy();
    // Sending also needs a connection, while bringing back needs only an idle link.
    const bool connected = Context.Link.Connected();
    // Button texts name the target slot, which can differ from the slot either version came from.
    const QString target = ElementLabel(Versions[0].Kind, TargetSlot);
    for (int side = 0; side < 2; ++side) {
        const TElementVersion &v = Versions[std::size_t(side)];
        QPushButton *bringBack = BringBackButtons[std::size_t(side)];
        bringBack->setText(QStringLiteral("Bring back %1 into %2").arg(SideName(side), target));
        bringBack->setToolTip(QStringLiteral("Put this version into %1 of the working session "
                                             "(Undo takes it back).")
                                  .arg(target));
        bringBack->setVisible(Shown && CanBringBack(v));
        bringBack->setEnabled(idle);
        QPushButton *send = SendButtons[std::size_t(side)];
        send->setText(QStringLiteral("Send %1 to ZYRN %2").arg(SideName(side), target));
        send->setToolTip(QStringLiteral("Store this version in %1 of the ZYRN.").arg(target));
        send->setVisible(Shown && CanSend(v));
        send->setEnabled(idle && connected);
    }
}

void TElementCompareView::ShowInfo(const QString &text) {
    lCompareInfo->setText(text);
}

// Does nothing while the link is busy or when the side's version came from the working session.
// When BringBackVersion reports that nothing was done, nothing is reported either.
void TElementCompareView::BringBack(int side) {
    if (!Shown || Context.Link.Busy() || !CanBringBack(Versions[std::size_t(side)]))
        return;
    const TElementVersion version = Versions[std::size_t(side)];
    const TDropResult result = BringBackVersion(Context.Workspace, TargetSlot, version);
    if (!result.Done)
        return;
    const QString text = QStringLiteral("%1 brought back from %2. Undo takes it back.")
                             .arg(ElementLabel(version.Kind, TargetSlot), version.Source);
    Context.Workspace.WriteInfo(text);
    // The same text goes to the workspace's info line and to this view, and BroughtBack tells
    // listeners which side was used.
    ShowInfo(text);
    emit BroughtBack(side);
}

void TElementCompareView::SendToDevice(int side) {
    if (!Shown || !CanSend(Versions[std::size_t(side)]))
        return;
    // The result arrives later through the callback, and the view may be gone by then. The
    // QPointer becomes null in that case, so the status is dropped instead of written to a deleted
    // view.
    const QPointer<TElementCompareView> self(this);
    SendVersionByClick(Context, Versions[std::size_t(side)], TargetSlot, 500,
                       [self](const TClickSend &sent) {
                           if (self)
                               self->ShowInfo(sent.Status);
                       });
    // Refreshes the buttons right after the send starts.
    UpdateActions();
}

// The drag carries the side's version as drag data for a slot of the Edit page. Versions from the
// working session cannot be dragged.
void TElementCompareView::StartDrag(int side) {
    if (!Shown || !CanBringBack(Versions[std::size_t(side)]) || !DragStarter)
        return;
    DragStarter(Handles[std::size_t(side)],
                MakeCarriedDragData(CarriedVersion(Versions[std::size_t(side)])));
}

// Tries the buttons in the order A bring-back, A send, B bring-back, B send. isVisibleTo asks
// relative to this view, so the search works even while the view itself is hidden.
void TElementCompareView::FocusFirstAction() {
    for (int side = 0; side < 2; ++side)
        for (QPushButton *b : {BringBackButtons[std::size_t(side)], SendButtons[std::size_t(side)]})
            if (b->isVisibleTo(this) && b->isEnabled()) {
                b->setFocus(Qt::OtherFocusReason);
                return;
            }
}

// A left press records where it happened. A move with the left button held that covers the system
// drag distance, measured as Manhattan length, starts the drag and consumes the event. A release
// forgets the press, so a later move cannot start a drag. Events on other objects go to the base
// class.
bool TElementCompareView::eventFilter(QObject *watched, QEvent *event) {
    for (int side = 0; side < 2; ++side) {
        if (watched != Handles[std::size_t(side)])
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() == Qt::LeftButton)
                PressedAt = press->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            const auto *move = static_cast<QMouseEvent *>(event);
            if (move->buttons().testFlag(Qt::LeftButton) && PressedAt &&
                (move->position().toPoint() - *PressedAt).manhattanLength() >=
                    QApplication::startDragDistance()) {
                PressedAt.reset();
                StartDrag(side);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            PressedAt.reset();
        }
    }
    return QWidget::eventFilter(watched, event);
}
