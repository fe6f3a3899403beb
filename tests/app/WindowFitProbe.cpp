// Opens the main window on whatever screen the Qt platform gives (its size and scale come from
// the environment) and prints what a user could not reach: the window's frame against the
// screen's available area, then every tab, slot and button that lies outside the window or is
// cut by a parent, and cannot be scrolled to. One fact a line:
//   available X Y W H / frame X Y W H / client W H / unreachable WHAT
// The window tests run it as a child process, one per screen size and scale factor.

#include "GuardedApplication.h"
#include "MainWindow.h"
#include "ScriptedDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>

namespace {

QTextStream &Out() {
    static QTextStream out(stdout);
    return out;
}

QString Rect(const QRect &r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString Describe(const QWidget *w) {
    QString text = w->objectName();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && text.isEmpty())
        text = b->text();
    return QStringLiteral("%1 '%2'").arg(QLatin1String(w->metaObject()->className()), text);
}

// Whether every part of w can be seen: inside each parent up to the window, where the parent
// that is a scroll area's content counts whole (the user scrolls to it) and the scroll area's
// viewport must then itself be seen.
bool Reachable(const QWidget *w, const QRect &rect) {
    QRect r = rect;
    const QWidget *child = w;
    for (const QWidget *p = w->parentWidget(); p && !child->isWindow();
         child = p, p = p->parentWidget()) {
        if (const auto *area = qobject_cast<const QScrollArea *>(p->parentWidget());
            area && area->widget() == child) {
            // Scrolled content: the user scrolls to r, if the viewport can be seen at all.
            const QWidget *viewport = area->viewport();
            return !viewport->rect().isEmpty() && Reachable(viewport, viewport->rect());
        }
        r.translate(child->pos());
        if (!p->rect().contains(r))
            return false;
    }
    return true;
}

// Tabs hidden behind a tab bar's edge are reached with its scroll arrows, when it shows them.
bool TabReachable(const QTabBar *bar, int index) {
    const QRect tab = bar->tabRect(index);
    bool arrows = false;
    for (const QToolButton *b : bar->findChildren<QToolButton *>())
        arrows = arrows || b->isVisible();
    return (arrows || bar->rect().contains(tab)) && Reachable(bar, bar->rect());
}

bool IsControl(const QWidget *w) {
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w);
}

// Whether w belongs to the inside of another control (an item view's editor, a combo box's
// line edit, a tab bar's arrows): those are reached through their control.
bool InsideControl(const QWidget *w, const QWidget *window) {
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QTabBar *>(p) || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    return false;
}

void ReportPage(QWidget *window) {
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || InsideControl(w, window))
            continue;
        if (const auto *bar = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i) && !TabReachable(bar, i))
                    Out() << "unreachable tab '" << bar->tabText(i) << "'\n";
        } else if (IsControl(w) && !Reachable(w, w->rect())) {
            Out() << "unreachable " << Describe(w) << ' ' << Rect(w->geometry()) << '\n';
        }
    }
}

// Lets a page that was just shown (and built) lay itself out, and every layout around it follow,
// however slowly the machine runs.
void Settle() {
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

// Shows every tab of tabs in turn (and the tabs of the tab widgets on it), reporting each.
void VisitTabs(QTabWidget *tabs, QWidget *window) {
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        tabs->setCurrentIndex(i);
        Settle();
        const auto inner = tabs->widget(i)->findChildren<QTabWidget *>();
        if (inner.isEmpty())
            ReportPage(window);
        for (QTabWidget *t : inner)
            VisitTabs(t, window);
    }
}

} // namespace

int main(int argc, char **argv) {
    QStandardPaths::setTestModeEnabled(true);
    TGuardedApplication app(argc, argv);
    QTemporaryDir documents;
    const QString data = documents.path() + QStringLiteral("/ZYRN_Files/");
    QDir().mkpath(data + QStringLiteral("Sessions"));
    QFile config(data + QStringLiteral("Config.xml"));
    // Every control that can be shown is shown: the extra tools, the randomisers and tabs.
    if (!config.open(QIODevice::WriteOnly) ||
        config.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                     "  <HideWarning>Yes</HideWarning>\n  <Extras>Yes</Extras>\n"
                     "  <Randomise>Yes</Randomise>\n</ZYRN_Config>\n") < 0)
        return 2;
    config.close();

    TScriptedDialogs dialogs;
    TAppEnvironment environment;
    environment.DocumentsFolder = documents.path();
    environment.QtSettingsFile = documents.path() + QStringLiteral("/settings.conf");
    environment.LibraryFolder = documents.path() + QStringLiteral("/.library");
    TfMain window(dialogs, environment);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    QTest::qWait(100); // the start-up and the second look at the frame

    Out() << "available " << Rect(window.screen()->availableGeometry()) << '\n';
    Out() << "frame " << Rect(window.frameGeometry()) << '\n';
    Out() << "client " << window.width() << ' ' << window.height() << '\n';
    VisitTabs(window.findChild<QTabWidget *>(QStringLiteral("pcMain")), &window);
    Out().flush();
    return 0;
}
