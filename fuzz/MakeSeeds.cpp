// zyrn-fuzz-seeds DIR: writes the seed corpus of each fuzz target into DIR/<target>, from the
// program's own writers and the device simulator: the factory session and a session with every
// element changed, "Config.xml" as written at start-up and with every setting used, every
// value line of the factory session, and the simulator's replies to the commands of a fetch.

#include "ConfigFile.h"
#include "SessionFile.h"
#include "SimDevice.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

const QDateTime SAVED(QDate(2021, 3, 7), QTime(14, 5, 9));

bool Write(const QString &dir, const QString &name, const QByteArray &data) {
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

TSession Changed() {
    TSession s;
    for (std::size_t i = 0; i < s.Presets.size(); ++i)
        s.Presets[i].Name = QStringLiteral("Lead & <pad> %1").arg(i);
    for (TPattern &p : s.Patterns)
        p.Steps[3] = 5;
    for (TRhythm &r : s.Rhythms)
        r.Beats[0] = 64;
    s.BuildSessionStrings();
    s.ChordSeqs[4].Name = QStringLiteral("  spaced  ");
    return s;
}

QByteArray Reply(TSimDevice &device, const QByteArray &command) {
    QByteArray out;
    for (const TSimReply &reply : device.Feed(command))
        for (const QString &line : reply.Lines)
            out += line.toUtf8() + "\r\n";
    return out;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: zyrn-fuzz-seeds DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bool ok = true;

    TSession factory;
    factory.BuildSessionStrings();
    ok &= Write(dir + "/session_reader", "factory.ses", SessionDocument(factory, {}, {}, SAVED));
    ok &= Write(dir + "/session_reader", "changed.ses",
                SessionDocument(Changed(), QStringLiteral("ZYRN ver 1.0.3"),
                                QStringLiteral("The ZYRN serial# = ZYRN-00012345"), SAVED));

    TConfigSettings config;
    ok &= Write(dir + "/config_reader", "fresh.xml", ConfigDocument(config, SAVED));
    config.ComPort = QStringLiteral("/dev/ttyACM0");
    config.AutoSave = config.HintsOff = config.Randomise = true;
    config.SessionDir = QStringLiteral("/home/user/Documents/ZYRN_Files/Sessions");
    config.LastResourceFile = QStringLiteral("/home/user/Resource.ses");
    config.MouseWheelDivisor = QStringLiteral("400");
    config.SleepTimeGet = 60;
    config.DeviceSerial = QStringLiteral("The ZYRN serial# = ZYRN-00012345");
    config.DeviceVersion = QStringLiteral("ZYRN ver 1.0.3 firmware");
    ok &= Write(dir + "/config_reader", "used.xml", ConfigDocument(config, SAVED));

    // Value lines: kind byte, count or slot byte, header-length or line byte, then the text.
    int n = 0;
    const auto line = [&](char kind, char a, char b, const QString &text) {
        ok &= Write(dir + "/value_line", QStringLiteral("line%1").arg(n++),
                    QByteArray() + kind + a + b + text.toUtf8());
    };
    for (int k = 0; k < 10; ++k)
        line(1, 2, char(k), factory.Presets[2].Lines[k].Text);
    line(0, 17, 8, factory.Patterns[0].Line.Text);
    line(2, 3, 0, factory.Patterns[3].Line.Text);
    line(3, 4, 0, factory.Rhythms[4].Line.Text);
    line(4, 1, 0, factory.ChordSeqs[1].Line.Text);

    // Replies, as the link's commands would be answered.
    TSimDevice device;
    QByteArray replies(1, char(7));
    for (const char *command : {"a", "<n>", "<a>", "<b>", "<c>", "<d>"})
        replies += Reply(device, command) + '\0';
    replies += Reply(device, "<Patt21-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0>");
    ok &= Write(dir + "/reply", "fetch", replies);
    ok &= Write(dir + "/reply", "refused", QByteArray(1, char(0)) + "ERR\r\n" + '\0' + "ERR\r\n");

    if (!ok)
        std::fprintf(stderr, "zyrn-fuzz-seeds: could not write the seeds into %s\n", argv[1]);
    return ok ? 0 : 1;
}
