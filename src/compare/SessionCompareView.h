#pragma once

#include "EditorContext.h"
#include "ElementVersion.h"
#include "Session.h"
#include "SessionCompare.h"

#include <QWidget>
#include <array>
#include <optional>

class TElementCompareView;
class TSessionCompareMap;

// One side of a whole-session comparison: the session, what the user is to read as its source,
// and where it comes from.
struct TCompareSide {
    TSession Session;
    QString Source;
    TVersionOrigin Origin = TVersionOrigin::File;
};

// A whole-session comparison: the map of the 53 elements, equal and different at a glance,
// with a legend, and under it the pair chosen in the map side by side (TElementCompareView). A
// side that is the working session follows it: after an edit, an undo or a version brought
// back, the map and the pair show the working session as it is now.
class TSessionCompareView : public QWidget {
    Q_OBJECT
public:
    TSessionCompareView(const TEditorContext &context, QWidget *parent);

    void SetSides(TCompareSide a, TCompareSide b);
    const TSessionComparison &Comparison() const { return Compared; }
    TSessionCompareMap &Map() const { return *MapView; }
    TElementCompareView &Pair() const { return *PairView; }
    // Shows the element's two versions side by side.
    void OpenPair(TElementKind kind, int slot);

signals:
    // A pair was opened from the map.
    void PairOpened(TElementKind kind, int slot);
    // The sides were compared afresh (set, or the working session changed).
    void ComparisonChanged();

private:
    // The working side taken afresh, the comparison and what shows it renewed.
    void FollowWorkingSession();
    void Recompare();

    TEditorContext Context;
    std::array<TCompareSide, 2> Sides;
    TSessionComparison Compared;
    std::optional<std::pair<TElementKind, int>> Open;
    TSessionCompareMap *MapView = nullptr;
    TElementCompareView *PairView = nullptr;
};
