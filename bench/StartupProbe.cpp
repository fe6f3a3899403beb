// Loaded into a Qt program with LD_PRELOAD by bench/startup.sh, so that any build of the
// librarian, an old one too, is measured the same way as the bare window. When the application
// object is made, it watches for the first paint of a top-level window, lets the events queued
// until then run (the librarian's start-up sequence among them), prints
//     first-paint-us <microseconds since the epoch> peak-rss-kb <peak resident memory>
// to standard output and ends the application.
#include "MachineLoad.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

class TFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!Seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            Seen = true;
            const long long paintedUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count();
            QTimer::singleShot(0, this, [paintedUs] {
                std::printf("first-paint-us %lld peak-rss-kb %ld\n", paintedUs, PeakResidentKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool Seen = false;
};

void WatchFirstPaint() {
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new TFirstPaint(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFirstPaint)
