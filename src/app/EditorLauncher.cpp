#include "app/EditorLauncher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

QStringList EditorLauncher::Arguments(const QString &command, const QString &file, int line)
{
    QStringList arguments = QProcess::splitCommand(command);
    const QString number = QString::number(std::max(1, line));
    for (QString &argument : arguments) {
        // One pass over the argument, so that a file name holding "%l" stays as it is.
        QString filled;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument.at(i) == u'%' && i + 1 < argument.size()) {
                const QChar what = argument.at(i + 1);
                if (what == u'f' || what == u'l') {
                    filled += what == u'f' ? file : number;
                    ++i;
                    continue;
                }
            }
            filled += argument.at(i);
        }
        argument = filled;
    }
    return arguments;
}

QString EditorLauncher::Open(const QString &command, const QString &file, int line)
{
    if (command.trimmed().isEmpty()) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            return QString();
        return QCoreApplication::translate("EditorLauncher", "このファイルを開くプログラムがありません: %1").arg(file);
    }
    QStringList arguments = Arguments(command, file, line);
    if (arguments.isEmpty())
        return QCoreApplication::translate("EditorLauncher", "エディタのコマンドが正しくありません: %1").arg(command);
    const QString program = arguments.takeFirst();
    if (!QProcess::startDetached(program, arguments))
        return QCoreApplication::translate("EditorLauncher", "エディタを起動できません: %1").arg(program);
    return QString();
}
