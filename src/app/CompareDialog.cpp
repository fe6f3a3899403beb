#include "CompareDialog.h"

#include "CompareMap.h"
#include "Dialogs.h"
#include "ElementViews.h"
#include "SessionFile.h"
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
    auto *layout = new QVBoxLayout(this);
    BuildSummary(summary);
    BuildText(lines);
    layout->addWidget(mCompareText);
    BuildButtons();
}

TfCompare::TfCompare(const QString &title, const QString &summary, const QStringList &lines,
                     const TEditorContext &context, TCompareSide a, TCompareSide b,
                     QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fCompare"));
    setWindowTitle(title);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    BuildSummary(summary);
    pcCompare = Named(new QTabWidget(this), "pcCompare");
    CompareView = new TSessionCompareView(context, pcCompare);
    pcCompare->addTab(CompareView, QStringLiteral("Side by side"));
    BuildText(lines);
    pcCompare->addTab(mCompareText, QStringLiteral("As text"));
    layout->addWidget(pcCompare, 1);
    BuildButtons();
    CompareView->SetSides(std::move(a), std::move(b));
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    resize(std::min(1280, room.width() - 40), std::min(860, room.height() - 60));
    setFocusProxy(&CompareView->Map());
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
                                 const QString &title, const QString &summary,
                                 const QStringList &lines, TCompareSide a, TCompareSide b) {
    for (TfCompare *open : window.findChildren<TfCompare *>(QString(), Qt::FindDirectChildrenOnly))
        if (open->CompareView)
            open->close();
    auto *dialog =
        new TfCompare(title, summary, lines, context, std::move(a), std::move(b), &window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->CompareView->Map().setFocus(Qt::OtherFocusReason);
    return dialog;
}

void CompareWithFile(QWidget &window, const TEditorContext &context, const QString &startDir) {
    const QString file = context.Dialogs.OpenFile(startDir);
    if (file.isEmpty())
        return;
    TCompareSide other;
    const TSessionFileRead read = ReadXMLToMemo(file, other.Session);
    if (!read.Ok()) {
        context.Dialogs.Message(read.ErrorText());
        return;
    }
    const QString name = QFileInfo(file).fileName();
    other.Source = QStringLiteral("\"%1\"").arg(name);
    other.Origin = TVersionOrigin::File;
    TCompareSide working;
    working.Session.TakeContent(context.Workspace.DeviceSession());
    working.Source = QStringLiteral("the working session");
    working.Origin = TVersionOrigin::WorkingSession;

    const TSessionComparison comparison = CompareSessions(working.Session, other.Session);
    const int differ =
        static_cast<int>(comparison.Elements.size()) - comparison.Count(TElementState::Equal);
    context.Workspace.WriteInfo(
        differ == 0 ? QStringLiteral("Compare: \"%1\" holds the working session").arg(name)
                    : QStringLiteral("Compare: \"%1\" holds something else in %2 of %3 elements")
                          .arg(name)
                          .arg(differ)
                          .arg(comparison.Elements.size()));
    QStringList lines = ComparisonText(comparison, {QStringLiteral("session"), QStringLiteral("file")},
                                       false, DifferingColumns);
    if (lines.isEmpty())
        lines << QStringLiteral("Every element of the working session is in the file as it is "
                                "here.");
    ShowSessionComparison(window, context, QStringLiteral("Compare with File"),
                          ComparisonSummary(comparison) +
                              QStringLiteral(" (the working session against \"%1\")").arg(file),
                          lines, std::move(working), std::move(other));
}
