/*
 * Cuts one fuzzer input into files at each "\n#FILE#\n" and writes them into one temporary folder
 * kept for the whole process; input with no separator, empty input included, gives one part.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

QList<QByteArray> SplitIntoFiles(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QList<QByteArray> files;
    qsizetype start = 0;
    for (qsizetype at = input.indexOf("\n#FILE#\n"); at >= 0; at = input.indexOf("\n#FILE#\n", start)) {
        files.append(input.mid(start, at - start));
        // 8 is the separator's length, so the next part starts after its second newline.
        start = at + 8;
    }
    files.append(input.mid(start));
    return files;
}

QString FuzzFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

void WriteFuzzFile(const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(FuzzFolder()).filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}
