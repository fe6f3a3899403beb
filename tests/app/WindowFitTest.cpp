// The window on small, scaled and large screens: wholly on the screen, every control reachable,
// the design size where it fits, and the room of a larger window used.

#include "AppFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

namespace {

constexpr QSize DESIGN(990, 665);

struct TScreenCase {
    const char *Name;
    int Width, Height; // the screen, in device pixels
    const char *Scale; // QT_SCALE_FACTOR
};

const TScreenCase SCREENS[] = {{"FullHd", 1920, 1080, "1"},
                               {"FullHdAt125", 1920, 1080, "1.25"},
                               {"FullHdAt150", 1920, 1080, "1.5"},
                               {"FullHdAt200", 1920, 1080, "2"},
                               {"Laptop", 1366, 768, "1"},
                               {"LaptopAt125", 1366, 768, "1.25"},
                               {"Hd", 1280, 720, "1"},
                               {"HdAt200", 1280, 720, "2"},
                               {"At150On1400x900", 1400, 900, "1.5"}};

std::string Str(const QSize &s) {
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()).toStdString();
}
std::string Str(const QRect &r) {
    return QStringLiteral("%1,%2 ").arg(r.x()).arg(r.y()).toStdString() + Str(r.size());
}

QRect ParseRect(const QStringList &words) {
    return words.size() == 5
               ? QRect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt())
               : QRect();
}

void PrintTo(const TScreenCase &c, std::ostream *os) {
    *os << c.Width << 'x' << c.Height << " at " << c.Scale;
}

class WindowOnScreen : public ::testing::TestWithParam<TScreenCase> {};

} // namespace

// The probe opens the window in a process of its own, on an offscreen screen of the case's size
// and scale, and lists the window's frame, the available area and whatever can not be reached.
TEST_P(WindowOnScreen, IsWhollyOnTheScreenWithEveryControlReachable) {
    const TScreenCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("{\"screens\":[{\"name\":\"probe\",\"x\":0,\"y\":0,\"width\":%1,"
                              "\"height\":%2,\"logicalDpi\":96,\"logicalBaseDpi\":96,"
                              "\"dpr\":1}]}")
                   .arg(c.Width)
                   .arg(c.Height)
                   .toUtf8());
    file.close();

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QLatin1String(c.Scale));
    env.insert(QStringLiteral("HOME"), dir.path());
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(WINDOW_FIT_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(120000)) << "the probe did not end";
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

    QRect available, frame;
    QSize client;
    QStringList unreachable;
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n')) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.value(0) == QLatin1String("available"))
            available = ParseRect(words);
        else if (words.value(0) == QLatin1String("frame"))
            frame = ParseRect(words);
        else if (words.value(0) == QLatin1String("client") && words.size() == 3)
            client = QSize(words[1].toInt(), words[2].toInt());
        else if (words.value(0) == QLatin1String("unreachable"))
            unreachable << line;
    }
    ASSERT_TRUE(available.isValid() && frame.isValid() && client.isValid());
    // The screen in logical pixels: the scale factor took effect.
    EXPECT_EQ(available.width(), qRound(c.Width / QByteArray(c.Scale).toDouble()));
    EXPECT_TRUE(available.contains(frame)) << "frame " << Str(frame) << " on " << Str(available);
    const QSize chrome = frame.size() - client;
    if (available.width() >= DESIGN.width() + chrome.width() &&
        available.height() >= DESIGN.height() + chrome.height())
        EXPECT_EQ(Str(client), Str(DESIGN));
    else
        EXPECT_EQ(Str(client), Str(DESIGN.boundedTo(available.size() - chrome)));
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowOnScreen, ::testing::ValuesIn(SCREENS),
                         [](const ::testing::TestParamInfo<TScreenCase> &info) {
                             return std::string(info.param.Name);
                         });

namespace {

class WindowRoom : public AppFixture {
protected:
    TfMain &Shown(const QSize &size) {
        MakeDataFolder();
        WriteFile(ConfigPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                                "  <HideWarning>Yes</HideWarning>\n  <Extras>Yes</Extras>\n"
                                "  <Randomise>Yes</Randomise>\n</ZYRN_Config>\n");
        TfMain &w = StartWindow();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::qWait(50); // the window's second look at its frame
        Resize(size);
        return w;
    }
    void Resize(const QSize &size) {
        Window->resize(size);
        ShowEveryTab(Control<QTabWidget>("pcMain"));
    }
    // Every page and tab is laid out (and its editor built) once it has been shown.
    static void ShowEveryTab(QTabWidget *tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            for (QTabWidget *inner : tabs->widget(i)->findChildren<QTabWidget *>())
                ShowEveryTab(inner);
        }
    }
    QSize SizeOf(const char *name) const {
        const QWidget *w = Control<QWidget>(name);
        return w ? w->size() : QSize();
    }
};

// What grows with the window: the slot names, the resource lists, the grids and the bars.
const char *const GROWING[] = {"lePre01",     "lePat20",    "leChd05",  "lbResPatterns",
                               "lbResChord",  "sgPreMotif", "sgPreMod", "sgChordChange",
                               "sgStructure", "pbStep01",   "pbBeat32"};

} // namespace

// At the design size the window looks as it was laid out (the slot edits keep their width) and
// no page needs to scroll, with room left for a menu bar; an enlarged window gives its room to
// the slot names, lists, grids and bars, and they give it back when it shrinks again.
TEST_F(WindowRoom, DesignSizeFitsAndALargerWindowGivesTheRoomToSlotsListsGridsAndBars) {
    TfMain &w = Shown(DESIGN);
    EXPECT_EQ(SizeOf("lePre01").width(), 112);
    EXPECT_EQ(SizeOf("lePat20").width(), 112);
    const int menuBar = w.findChild<QMenuBar *>() ? 0 : 25;
    for (const QScrollArea *area : w.findChildren<QScrollArea *>()) {
        if (!area->widget() || area->widget()->objectName().isEmpty())
            continue;
        const QSize need = area->widget()->minimumSizeHint();
        const QSize room = area->maximumViewportSize();
        EXPECT_LE(need.width(), room.width()) << area->objectName().toStdString();
        EXPECT_LE(need.height() + menuBar, room.height()) << area->objectName().toStdString();
    }

    std::vector<QSize> design;
    for (const char *name : GROWING)
        design.push_back(SizeOf(name));
    Resize(QSize(1600, 1000));
    for (std::size_t i = 0; i < design.size(); ++i) {
        const QSize large = SizeOf(GROWING[i]);
        EXPECT_TRUE(large.width() > design[i].width() || large.height() > design[i].height())
            << GROWING[i] << ' ' << Str(design[i]) << " -> " << Str(large);
        EXPECT_TRUE(large.width() >= design[i].width() && large.height() >= design[i].height())
            << GROWING[i] << ' ' << Str(design[i]) << " -> " << Str(large);
    }
    Resize(DESIGN);
    for (std::size_t i = 0; i < design.size(); ++i)
        EXPECT_EQ(Str(SizeOf(GROWING[i])), Str(design[i])) << GROWING[i];
}
