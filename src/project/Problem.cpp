#include "project/Problem.h"

#include <QDir>

QString Problem::ToString() const
{
    if (line > 0)
        return QStringLiteral("%1:%2: %3").arg(QDir::toNativeSeparators(file), QString::number(line), message);
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), message);
}
