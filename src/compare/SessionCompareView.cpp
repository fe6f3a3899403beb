/*
 * Builds a whole-session comparison screen: the element map, a colour legend under it, and a
 * scrollable pair view that fills the rest. SetSides stores both sides, forgets the open pair and
 * calls Recompare, which compares the sessions, hands the result to the map and reopens any open
 * pair. Sides whose origin is the working session are refreshed from the workspace's device
 * session on every element change or device-session replacement, and then compared again. Choosing
 * a pair in the map goes through OpenPair, which builds each side's version of that element for
 * the pair view.
 */
#include "SessionCompareView.h"

#include "CompareMap.h"
#include "ElementCompareView.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A swatch of each state's colour with its name.
QWidget *Legend(QWidget *parent) {
    auto *legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("pCompareLegend"));
    auto *row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    // The states run in a fixed order, and each swatch takes the map model's own colour, so the
    // legend matches the map cells.
    for (const TElementState state : {TElementState::Equal, TElementState::Renamed,
                                      TElementState::Different, TElementState::Missing}) {
        auto *swatch = new QLabel(StateText(state), legend);
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setMinimumWidth(70);
        swatch->setAutoFillBackground(true);
        SetBackground(swatch, TCompareMapModel::StateColour(state));
        row->addWidget(swatch);
    }
    row->addStretch(1);
    return legend;
}

} // namespace

TSessionCompareView::TSessionCompareView(const TEditorContext &context, QWidget *parent)
    : QWidget(parent), Context(context) {
    setObjectName(QStringLiteral("pSessionCompare"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MapView = new TSessionCompareMap(this);
    layout->addWidget(MapView);
    layout->addWidget(Legend(this));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbComparePair"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // the Tab key goes from the map to the pair's buttons
    PairView = new TElementCompareView(context, scroll);
    scroll->setWidget(PairView);
    layout->addWidget(scroll, 1);

    connect(MapView, &TSessionCompareMap::PairChosen, this,
            [this](TElementKind kind, int slot) { OpenPair(kind, slot); });
    TWorkspace &ws = context.Workspace;
    connect(&ws, &TWorkspace::ElementChanged, this, [this] { FollowWorkingSession(); });
    // Only a replaced Device session is followed, because the working-session sides copy
    // DeviceSession(); replacing a session of any other role leaves the sides as they are.
    connect(&ws, &TWorkspace::SessionReplaced, this, [this](TSessionRole role) {
        if (role == TSessionRole::Device)
            FollowWorkingSession();
    });
}

void TSessionCompareView::SetSides(TCompareSide a, TCompareSide b) {
    Sides = {std::move(a), std::move(b)};
    // The open pair is dropped first so that Recompare does not reopen an element chosen under the
    // previous sides.
    Open.reset();
    Recompare();
}

void TSessionCompareView::Recompare() {
    // The third argument is true only when neither side's origin is Device.
    Compared = CompareSessions(Sides[0].Session, Sides[1].Session,
                               Sides[0].Origin != TVersionOrigin::Device &&
                                   Sides[1].Origin != TVersionOrigin::Device);
    MapView->SetComparison(Compared);
    // Reopening shows the same element with versions built from the fresh sides, so an edit
    // appears in the pair at once.
    if (Open)
        OpenPair(Open->first, Open->second);
    emit ComparisonChanged();
}

void TSessionCompareView::FollowWorkingSession() {
    bool changed = false;
    for (TCompareSide &side : Sides)
        if (side.Origin == TVersionOrigin::WorkingSession) {
            // Only the session content is replaced; the side's Source and Origin stay, so it keeps
            // following.
            side.Session.TakeContent(Context.Workspace.DeviceSession());
            changed = true;
        }
    // When no side is the working session, an edit leaves the comparison and the pair untouched.
    if (changed)
        Recompare();
}

void TSessionCompareView::OpenPair(TElementKind kind, int slot) {
    Open = std::make_pair(kind, slot);
    const auto version = [&](const TCompareSide &side) {
        return VersionOf(side.Session, kind, slot, side.Source, side.Origin);
    };
    // No slot is passed, so the pair view targets A's slot for bringing back and sending.
    PairView->ShowPair(version(Sides[0]), version(Sides[1]));
    MapView->SelectElement(kind, slot);
    emit PairOpened(kind, slot);
}
