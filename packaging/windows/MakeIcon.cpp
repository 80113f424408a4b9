// kestrune-icon SVG ICO: draws the program's SVG icon at the sizes Windows asks for and writes them
// as one .ico file, each size a PNG image (which Windows reads in .ico files since Vista). Built
// for the build machine, it makes the icon of the Windows executables at build time.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 32, 48, 256};

void AppendLittleEndian16(QByteArray &out, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void AppendLittleEndian32(QByteArray &out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

int Fail(const char *what, const char *path)
{
    std::fprintf(stderr, "kestrune-icon: %s: %s\n", what, path);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kestrune-icon ICON.svg OUT.ico\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid())
        return Fail("not a readable SVG image", argv[1]);

    QList<QByteArray> images;
    for (int size : kSizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return Fail("the image could not be encoded as PNG", argv[1]);
        images.append(png);
    }

    // The icon directory (reserved, type 1 = icon, count), one 16-byte entry per image, the images.
    QByteArray ico;
    AppendLittleEndian16(ico, 0);
    AppendLittleEndian16(ico, 1);
    AppendLittleEndian16(ico, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = kSizes[i];
        ico.append(static_cast<char>(size >= 256 ? 0 : size)); // 0 stands for 256
        ico.append(static_cast<char>(size >= 256 ? 0 : size));
        ico.append('\0'); // no palette
        ico.append('\0');
        AppendLittleEndian16(ico, 1);  // colour planes
        AppendLittleEndian16(ico, 32); // bits per pixel
        AppendLittleEndian32(ico, static_cast<quint32>(images.at(i).size()));
        AppendLittleEndian32(ico, offset);
        offset += static_cast<quint32>(images.at(i).size());
    }
    for (const QByteArray &png : images)
        ico.append(png);

    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() || !out.commit())
        return Fail("could not be written", argv[2]);
    return 0;
}
