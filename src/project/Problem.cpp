#include "project/Problem.h"

#include <QDir>

QString Problem::ToString() const
{
    if (line > 0)
        return QStringLiteral("%1:%2: %3").arg(QDir::toNativeSeparators(file)).arg(line).arg(message);
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), message);
}
