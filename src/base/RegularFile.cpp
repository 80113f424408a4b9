/*
 * Turns an empty path or one holding a NUL away as Missing with a translated reason; any other
 * goes to Platform::ReadRegularFile.
 */
#include "base/RegularFile.h"

#include "base/Platform.h"

#include <QCoreApplication>

RegularFile RegularFile::Read(const QString &path, qint64 mostBytes, const Known &known)
{
    if (path.isEmpty() || path.contains(QChar(u'\0'))) {
        RegularFile file;
        file.status = Status::Missing;
        file.reason = QCoreApplication::translate("RegularFile", "ファイル名が正しくありません");
        return file;
    }
    return Platform::ReadRegularFile(path, mostBytes, known);
}
