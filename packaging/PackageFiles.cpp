// zyrn-package-files: draws the files the package installs besides the programs, at build time.
//   zyrn-package-files icon SIZE FILE   the program's icon as a SIZE x SIZE PNG
//   zyrn-package-files icons FILE.ico   the icon in every size Windows shows, for the installer
//   zyrn-package-files icons FILE.icns  the same for the macOS application bundle
//   zyrn-package-files manual FILE      the user manual as a PDF

#include "Manual.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>

namespace {

// The icon: a dark rounded device face holding a five-pin MIDI socket, with a row of coloured
// steps below it. Drawn in units of the icon's size, so that every size is the same picture.
QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // Small icons keep details of at least this many pixels.
    const auto atLeast = [](qreal value, qreal pixels) { return qMax(value, pixels); };

    const QRectF face(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    QLinearGradient body(face.topLeft(), face.bottomLeft());
    body.setColorAt(0, QColor(0x33, 0x4a, 0x6e));
    body.setColorAt(1, QColor(0x14, 0x1e, 0x30));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(face, s * 0.18, s * 0.18);

    // The socket: a metal ring around a black hole with five pins on its upper half and the
    // key notch at the bottom.
    const QPointF centre(s * 0.5, s * 0.44);
    const qreal ring = s * 0.28;
    QRadialGradient metal(centre - QPointF(ring * 0.4, ring * 0.4), ring * 1.6);
    metal.setColorAt(0, QColor(0xf4, 0xf6, 0xfa));
    metal.setColorAt(1, QColor(0x9a, 0xa4, 0xb4));
    p.setBrush(metal);
    p.drawEllipse(centre, ring, ring);
    const qreal hole = ring - atLeast(s * 0.055, 1.2);
    p.setBrush(QColor(0x0b, 0x0f, 0x18));
    p.drawEllipse(centre, hole, hole);
    const qreal notch = atLeast(s * 0.07, 1.5);
    p.drawRect(QRectF(centre.x() - notch / 2, centre.y() + hole - notch * 0.3, notch,
                      ring - hole + notch * 0.3));
    p.setBrush(QColor(0xff, 0xd2, 0x4a));
    const qreal pinRadius = atLeast(s * 0.032, 0.9);
    const qreal pinCircle = hole * 0.62;
    for (int degrees : {180, 225, 270, 315, 360}) {
        const qreal a = qDegreesToRadians(qreal(degrees));
        p.drawEllipse(centre + QPointF(std::cos(a) * pinCircle, std::sin(a) * pinCircle), pinRadius,
                      pinRadius);
    }

    // Steps of a pattern, as the pattern editor shows them.
    const QColor steps[] = {QColor(0x3f, 0xd0, 0xc9), QColor(0x7b, 0xe0, 0x5a),
                            QColor(0xff, 0xd2, 0x4a), QColor(0xff, 0x8a, 0x3d),
                            QColor(0xf2, 0x4f, 0x6b)};
    const qreal heights[] = {0.35, 0.7, 0.5, 1.0, 0.6};
    const qreal left = s * 0.2, width = s * 0.6, base = s * 0.87, tallest = s * 0.11;
    const qreal slot = width / 5;
    const qreal gap = atLeast(slot * 0.25, 1.0);
    for (int i = 0; i < 5; ++i) {
        const qreal h = atLeast(tallest * heights[i], 1.0);
        p.setBrush(steps[i]);
        p.drawRect(QRectF(left + i * slot + gap / 2, base - h, slot - gap, h));
    }
    p.end();
    return image;
}

QByteArray Png(int size) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    DrawIcon(size).save(&buffer, "PNG");
    return png;
}

void PutLittle(QByteArray &out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

void PutBig(QByteArray &out, quint32 value) {
    for (int i = 3; i >= 0; --i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A Windows icon file: a directory of images, each a whole PNG (Windows Vista and later read
// them in every size).
QByteArray IcoFile() {
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
    const int count = static_cast<int>(std::size(sizes));
    QByteArray head, images;
    PutLittle(head, 0, 2); // reserved
    PutLittle(head, 1, 2); // an icon, not a cursor
    PutLittle(head, static_cast<quint32>(count), 2);
    quint32 offset = 6 + 16 * count;
    for (const int size : sizes) {
        const QByteArray png = Png(size);
        head.append(static_cast<char>(size >= 256 ? 0 : size)); // 0 stands for 256
        head.append(static_cast<char>(size >= 256 ? 0 : size));
        PutLittle(head, 0, 2);  // no palette, reserved
        PutLittle(head, 1, 2);  // colour planes
        PutLittle(head, 32, 2); // bits per pixel
        PutLittle(head, static_cast<quint32>(png.size()), 4);
        PutLittle(head, offset, 4);
        offset += static_cast<quint32>(png.size());
        images += png;
    }
    return head + images;
}

// A macOS icon file: typed PNG images, lengths big-endian and counting their 8-byte headers.
QByteArray IcnsFile() {
    const struct {
        const char *Type;
        int Size;
    } images[] = {{"ic07", 128}, {"ic08", 256}, {"ic09", 512}, {"ic10", 1024},
                  {"ic11", 32},  {"ic12", 64},  {"ic13", 256}, {"ic14", 512}};
    QByteArray body;
    for (const auto &image : images) {
        const QByteArray png = Png(image.Size);
        body.append(image.Type, 4);
        PutBig(body, static_cast<quint32>(png.size() + 8));
        body += png;
    }
    QByteArray file("icns");
    PutBig(file, static_cast<quint32>(body.size() + 8));
    return file + body;
}

bool WriteIcons(const QString &fileName) {
    QFile file(fileName);
    const QByteArray data = fileName.endsWith(QLatin1String(".ico")) ? IcoFile() : IcnsFile();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

int Usage() {
    std::fputs(
        "Usage: zyrn-package-files icon SIZE FILE | icons FILE.ico|FILE.icns | manual FILE\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[]) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        if (args.size() == 4 && args[1] == QLatin1String("icon")) {
            bool ok = false;
            const int size = args[2].toInt(&ok);
            if (!ok || size < 8 || size > 1024)
                return Usage();
            if (!DrawIcon(size).save(args[3], "PNG")) {
                std::fprintf(stderr, "zyrn-package-files: can not write %s\n", qPrintable(args[3]));
                return 1;
            }
            return 0;
        }
        if (args.size() == 3 && args[1] == QLatin1String("icons")) {
            if (!args[2].endsWith(QLatin1String(".ico")) &&
                !args[2].endsWith(QLatin1String(".icns")))
                return Usage();
            if (!WriteIcons(args[2])) {
                std::fprintf(stderr, "zyrn-package-files: can not write %s\n", qPrintable(args[2]));
                return 1;
            }
            return 0;
        }
        if (args.size() == 3 && args[1] == QLatin1String("manual")) {
            // Text needs a QGuiApplication; a file needs no display.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication app(argc, argv);
            WriteManualPdf(args[2]);
            return 0;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zyrn-package-files: %s\n", e.what());
        return 1;
    }
    return Usage();
}
