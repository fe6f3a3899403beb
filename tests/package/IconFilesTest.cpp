// The icon files that zyrn-package-files draws for the macOS bundle (.icns) and the Windows
// program and installer (.ico): containers of PNG images, read back here entry by entry.

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Runs the packaging tool's icons command on a file inside dir and returns the bytes it wrote. The
// checks are EXPECT, not ASSERT, so the helper still returns on failure, with empty bytes when the
// file cannot be opened, and the caller's size ASSERT then stops the test. A tool still running
// after 120 s fails the first check.
QByteArray DrawIcons(const QTemporaryDir &dir, const QString &name) {
    const QString path = dir.filePath(name);
    QProcess tool;
    tool.start(QStringLiteral(ZYRN_PACKAGE_FILES), {QStringLiteral("icons"), path});
    EXPECT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

// The side of the square PNG in bytes, or -1 when they are no PNG image or not square.
int PngSide(const QByteArray &bytes) {
    const QImage image = QImage::fromData(bytes, "PNG");
    return !image.isNull() && image.width() == image.height() ? image.width() : -1;
}

// Reads `bytes` bytes starting at `at` as a little-endian unsigned number, shifting in from the
// last byte down to the first: the bytes 0x10 0x00 give 16.
quint32 Little(const QByteArray &data, qsizetype at, int bytes) {
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(data[at + i]);
    return value;
}

TEST(IconFiles, TheIcoHoldsEverySizeWindowsShowsEachAWholePng) {
    QTemporaryDir dir;
    const QByteArray ico = DrawIcons(dir, QStringLiteral("zyrn.ico"));
    // An ICO file starts with a six-byte header: a zero word, the type word and the image count,
    // each little-endian.
    ASSERT_GE(ico.size(), 6);
    EXPECT_EQ(Little(ico, 0, 2), 0u);
    EXPECT_EQ(Little(ico, 2, 2), 1u); // an icon
    const int count = static_cast<int>(Little(ico, 4, 2));
    // Each image has a sixteen-byte directory entry right after the header, so the file must be at
    // least this long before any entry is read.
    ASSERT_GE(ico.size(), 6 + 16 * count);
    std::vector<int> sides;
    qsizetype end = 6 + 16 * count; // the images follow the directory without gaps
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * i;
        // A width byte of 0 stands for 256 pixels, because one byte cannot hold 256.
        const int side = Little(ico, entry, 1) == 0 ? 256 : static_cast<int>(Little(ico, entry, 1));
        // Bytes 8 and 12 of an entry hold the image's length and its offset from the start of the
        // file.
        const quint32 size = Little(ico, entry + 8, 4);
        const quint32 offset = Little(ico, entry + 12, 4);
        EXPECT_EQ(offset, static_cast<quint32>(end)) << "image " << i;
        ASSERT_LE(offset + size, static_cast<quint32>(ico.size())) << "image " << i;
        EXPECT_EQ(PngSide(ico.mid(offset, size)), side) << "image " << i;
        // The height byte must equal the width byte, since every image is square.
        EXPECT_EQ(Little(ico, entry + 1, 1), Little(ico, entry, 1)) << "square";
        sides.push_back(side);
        end = offset + size;
    }
    // No bytes may follow the last image, and the sizes must come in this ascending order.
    EXPECT_EQ(end, ico.size());
    EXPECT_EQ(sides, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 128, 256}));
}

TEST(IconFiles, TheIcnsHoldsTheRetinaAndPlainSizesEachAWholePng) {
    QTemporaryDir dir;
    const QByteArray icns = DrawIcons(dir, QStringLiteral("zyrn.icns"));
    ASSERT_GE(icns.size(), 8);
    EXPECT_EQ(icns.left(4), QByteArray("icns"));
    // After the magic comes a big-endian length that covers the whole file, header included.
    EXPECT_EQ(qFromBigEndian<quint32>(icns.constData() + 4), static_cast<quint32>(icns.size()));
    // Each type stands for one size in pixels.
    const std::map<QByteArray, int> sides = {{"ic07", 128},  {"ic08", 256}, {"ic09", 512},
                                             {"ic10", 1024}, {"ic11", 32},  {"ic12", 64},
                                             {"ic13", 256},  {"ic14", 512}};
    std::vector<QByteArray> types;
    qsizetype at = 8;
    // Each element is a four-byte type, then a big-endian length that counts its own eight header
    // bytes, then the PNG data. Requiring a length above 8 keeps the loop advancing and the
    // payload non-empty.
    while (at + 8 <= icns.size()) {
        const QByteArray type = icns.mid(at, 4);
        const quint32 length = qFromBigEndian<quint32>(icns.constData() + at + 4);
        ASSERT_GT(length, 8u) << type.constData();
        ASSERT_LE(at + length, icns.size()) << type.constData();
        ASSERT_TRUE(sides.count(type)) << type.constData();
        EXPECT_EQ(PngSide(icns.mid(at + 8, length - 8)), sides.at(type)) << type.constData();
        types.push_back(type);
        at += length;
    }
    // The elements must end exactly at the end of the file, and their count must equal the eight
    // types in the map.
    EXPECT_EQ(at, icns.size());
    EXPECT_EQ(types.size(), sides.size());
}

TEST(IconFiles, AnotherFormatIsRefused) {
    QTemporaryDir dir;
    QProcess tool;
    tool.start(QStringLiteral(ZYRN_PACKAGE_FILES),
               {QStringLiteral("icons"), dir.filePath(QStringLiteral("zyrn.png"))});
    ASSERT_TRUE(tool.waitForFinished(60000));
    // An unsupported extension makes the tool exit with code 2 and write no file.
    EXPECT_EQ(tool.exitCode(), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("zyrn.png"))));
}

} // namespace
