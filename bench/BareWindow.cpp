// The yardstick of bench/startup.sh: a bare Qt window of the librarian's size with its four
// empty tabs.
#include <QApplication>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("The ZYRN Session Librarian"));
    window.resize(990, 665);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *tabs = new QTabWidget(&window);
    for (const char *caption :
         {"Backup Session", "Edit / Create Session", "Share Session", "Setup"})
        tabs->addTab(new QWidget(tabs), QString::fromLatin1(caption));
    layout->addWidget(tabs);
    window.show();
    return app.exec();
}
