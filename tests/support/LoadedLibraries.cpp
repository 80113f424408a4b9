#include "support/LoadedLibraries.h"

#include <QFile>
#include <QFileInfo>

std::optional<bool> IsLibraryLoaded(const QString &prefix)
{
#ifdef Q_OS_LINUX
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read to the end in one go: the file is made as it is read.
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0 && QFileInfo(QString::fromLocal8Bit(line.mid(slash))).fileName().startsWith(prefix))
            return true;
    }
    return false;
#else
    // Elsewhere (Wine among them: it shows a Windows program the maps of its own Linux process) the
    // answer would not be the program's.
    Q_UNUSED(prefix);
    return std::nullopt;
#endif
}
