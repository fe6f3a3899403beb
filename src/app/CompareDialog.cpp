/*
 * Builds the comparison window in two forms. The first is a modal dialog with a fixed summary and
 * fixed lines; the second is a non-modal window with a side-by-side tab and a text tab, both
 * refilled by ShowTexts each time the compare view reports a changed comparison. BuildSummary and
 * BuildButtons add to layout(), so each constructor creates the layout before calling them.
 * ShowSessionComparison keeps at most one whole-session window per main window. CompareWithFile
 * reads the chosen file, writes the status line and opens that window.
 */
#include "CompareDialog.h"

#include "CompareMap.h"
#include "Dialogs.h"
#include "ElementViews.h"
#include "SessionFile.h"
#include "SessionFiles.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

TfCompare::TfCompare(const QString &title, const QString &summary, const QStringList &lines,
                     QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fCompare"));
    setWindowTitle(title);
    setModal(true);
    resize(720, 480);
    // Created first because BuildSummary and BuildButtons add their widgets through layout().
    auto *layout = new QVBoxLayout(this);
    BuildSummary(summary);
    BuildText(lines);
    // The result is top to bottom: summary, text, OK button.
    layout->addWidget(mCompareText);
    BuildButtons();
}

TfCompare::TfCompare(const QString &title, const TCompareTexts &texts,
                     const TEditorContext &context, TCompareSide a, TCompareSide b, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fCompare"));
    setWindowTitle(title);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    // Starts empty; ShowTexts fills it once the comparison exists.
    BuildSummary(QString());
    pcCompare = Named(new QTabWidget(this), "pcCompare");
    CompareView = new TSessionCompareView(context, pcCompare);
    pcCompare->addTab(CompareView, QStringLiteral("Side by side"));
    BuildText({});
    pcCompare->addTab(mCompareText, QStringLiteral("As text"));
    // Stretch factor 1 lets the tabs take all the spare height.
    layout->addWidget(pcCompare, 1);
    BuildButtons();
    // Connected before SetSides, so a ComparisonChanged raised by setting the sides already
    // reaches ShowTexts. texts is captured as a copy, since the caller's copy may be gone by then.
    connect(CompareView, &TSessionCompareView::ComparisonChanged, this,
            [this, texts] { ShowTexts(texts); });
    CompareView->SetSides(std::move(a), std::move(b));
    // screen() can be null; 1280 by 800 is used instead. A 1920 by 1080 screen gives 1280 by 860,
    // a 1366 by 768 screen gives 1280 by 708.
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    resize(std::min(1280, room.width() - 40), std::min(860, room.height() - 60));
    // Focus given to the dialog goes to the element map.
    setFocusProxy(&CompareView->Map());
}

// The summary is the comparison's own summary with the note appended. The lines name the differing
// columns only when texts.Columns is set, and with no lines the AllEqual text is shown.
void TfCompare::ShowTexts(const TCompareTexts &texts) {
    const TSessionComparison &comparison = CompareView->Comparison();
    lCompareSummary->setText(ComparisonSummary(comparison) + texts.Note);
    QStringList lines =
        ComparisonText(comparison, texts.Labels, false,
                       texts.Columns ? TColumnNames(DifferingColumns) : TColumnNames());
    if (lines.isEmpty())
        lines << texts.AllEqual;
    mCompareText->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfCompare::BuildSummary(const QString &summary) {
    lCompareSummary = MakeLabel(this, "lCompareSummary", summary);
    QFont bold = lCompareSummary->font();
    bold.setBold(true);
    lCompareSummary->setFont(bold);
    lCompareSummary->setWordWrap(true);
    layout()->addWidget(lCompareSummary);
}

void TfCompare::BuildText(const QStringList &lines) {
    mCompareText = Named(new QPlainTextEdit(this), "mCompareText");
    mCompareText->setReadOnly(true);
    mCompareText->setLineWrapMode(QPlainTextEdit::NoWrap);
    mCompareText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mCompareText->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfCompare::BuildButtons() {
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout()->addWidget(buttons);
}

TfCompare *ShowSessionComparison(QWidget &window, const TEditorContext &context,
                                 const QString &title, const TCompareTexts &texts, TCompareSide a,
                                 TCompareSide b) {
    // Only direct children with a compare view are closed, so a modal verification dialog stays
    // open. This runs before the new dialog exists, so it is never closed itself.
    for (TfCompare *open : window.findChildren<TfCompare *>(QString(), Qt::FindDirectChildrenOnly))
        if (open->CompareView)
            open->close();
    auto *dialog = new TfCompare(title, texts, context, std::move(a), std::move(b), &window);
    // The returned pointer is valid only until the user closes the window.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // Set after show(), since a hidden widget cannot take the focus.
    dialog->CompareView->Map().setFocus(Qt::OtherFocusReason);
    return dialog;
}

TCompareSide WorkingSide(TWorkspace &workspace) {
    return {workspace.DeviceSession(), QStringLiteral("the working session"),
            TVersionOrigin::WorkingSession};
}

// Every element that is not Equal counts as a difference. For example, 53 elements with 50 equal
// gives 3. No elements gives 0, which is read as "holds the working session".
QString CompareInfo(const TSessionComparison &comparison, const QString &other) {
    const int differ =
        static_cast<int>(comparison.Elements.size()) - comparison.Count(TElementState::Equal);
    if (differ == 0)
        return QStringLiteral("Compare: %1 holds the working session").arg(other);
    return QStringLiteral("Compare: %1 holds something else in %2 of %3 elements")
        .arg(other)
        .arg(differ)
        .arg(comparison.Elements.size());
}

void CompareWithFile(QWidget &window, const TEditorContext &context, const QString &startDir) {
    // An empty name means the user cancelled; nothing is shown or written.
    const QString file = context.Dialogs.OpenFile(startDir, TSessionFiles::FileFilters());
    if (file.isEmpty())
        return;
    TCompareSide other;
    const TSessionFileRead read = ReadXMLToMemo(file, other.Session);
    // A file that cannot be read is reported in a message, and no window opens.
    if (!read.Ok()) {
        context.Dialogs.Message(read.ErrorText());
        return;
    }
    const QString name = QFileInfo(file).fileName();
    // The side is labelled with the bare file name; the note at 725 uses the full path.
    other.Source = QStringLiteral("\"%1\"").arg(name);
    other.Origin = TVersionOrigin::File;
    // This comparison only feeds the status line; the window builds its own from the two sides.
    const TSessionComparison comparison =
        CompareSessions(context.Workspace.DeviceSession(), other.Session);
    context.Workspace.WriteInfo(CompareInfo(comparison, QStringLiteral("\"%1\"").arg(name)));
    TCompareTexts texts;
    texts.Note = QStringLiteral(" (the working session against \"%1\")").arg(file);
    texts.Labels = {QStringLiteral("session"), QStringLiteral("file")};
    texts.Columns = true;
    texts.AllEqual =
        QStringLiteral("Every element of the working session is in the file as it is here.");
    ShowSessionComparison(window, context, QStringLiteral("Compare with File"), texts,
                          WorkingSide(context.Workspace), std::move(other));
}
