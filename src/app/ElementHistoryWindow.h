#pragma once

#include "EditorContext.h"
#include "LibraryHistory.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTreeWidget;
class TElementCompareView;
class TLibraryController;

// "History of Pattern 25": the contents a slot of the working session held in the library's
// files, newest first, each with the first and last date it was seen, its files and where else
// it is. The first row is the working session's slot as it is now. Choosing one version shows
// it side by side with the working session's slot, choosing two (Shift or Ctrl with the arrows
// or the mouse) shows those two; from there a version is brought back into the slot (one undo
// step) or sent to the ZYRN. Enter goes to the pair's buttons. The library answers on its own
// thread; the window lists what it says and asks again when the library changed.
class TfElementHistory : public QWidget {
    Q_OBJECT
public:
    TfElementHistory(const TEditorContext &context, TLibraryController &library, QWidget *parent);

    // Shows the history of slot of kind: of the ZYRN serial (empty: of every ZYRN); with a file
    // instead, of the ZYRN that file came from.
    void ShowSlot(TElementKind kind, int slot, const QString &serial, const QString &file = {});
    const TElementHistory &History() const { return Shown; }
    bool Waiting() const { return Ticket != 0; }

    QComboBox *cbHistorySerial = nullptr;
    QTreeWidget *tvHistory = nullptr;
    QLabel *lHistoryInfo = nullptr;
    QLabel *lHistoryPlaces = nullptr;
    TElementCompareView *CompareView = nullptr;

signals:
    // An answer of the library is listed.
    void HistoryListed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Ask();
    void Take(quint64 ticket, const TElementHistory &history);
    void FillSerials();
    void FillRows();
    void ShowSelected();
    TElementVersion Working() const;

    TEditorContext Context;
    TLibraryController &Library;
    THistoryQuery Query;
    QString PreferredFile; // its ZYRN is chosen once the answer names it
    bool FallBack = false; // no version of the ZYRN asked for: every ZYRN, once
    QString Note;          // said before the count: why the ZYRN chosen changed
    quint64 Ticket = 0;
    TElementHistory Shown;
};
