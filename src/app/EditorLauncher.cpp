/*
 * Turns the user's editor command into a program and its arguments, and starts it. Split tokenises
 * the command, and CheckCommand reports an unclosed quote as a sentence. Arguments splits the
 * command, fills in %f, %l and %%, and appends the file when there is no %f. Open checks and
 * builds the command and starts the process detached, or hands the file to the desktop when there
 * is no command.
 */
#include "app/EditorLauncher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

// Scans once while tracking the quote state. Inside single quotes only the closing quote matters.
// Inside double quotes a backslash before any character other than the four listed is kept, so
// "a\b" gives a\b. For code -g "%f:%l" the words are code, -g and %f:%l.
bool EditorLauncher::Split(const QString &command, QStringList &words, QString *problem)
{
    words.clear();
    enum class Quote { None, Single, Double };
    Quote quote = Quote::None;
    qsizetype opened = 0; // where the open quote stands
    QString word;
    bool inWord = false; // also for a word made only of quotes, such as '' (an empty argument)
    const qsizetype n = command.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = command.at(i);
        if (quote == Quote::Single) {
            if (c == u'\'')
                quote = Quote::None;
            else
                word += c;
            continue;
        }
        if (quote == Quote::Double) {
            if (c == u'"')
                quote = Quote::None;
            else if (c == u'\\' && i + 1 < n && QStringView(u"\"\\$`").contains(command.at(i + 1)))
                word += command.at(++i);
            else
                word += c;
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        // A quote also sets inWord, so '' on its own yields one empty word and a'' yields a. A
        // backslash as the last character fails the i + 1 < n test and is kept as an ordinary
        // character.
        inWord = true;
        if (c == u'\'' || c == u'"') {
            quote = c == u'\'' ? Quote::Single : Quote::Double;
            opened = i;
        } else if (c == u'\\' && i + 1 < n) {
            word += command.at(++i);
        } else {
            word += c;
        }
    }
    // opened + 1 is a 1-based position: for vim 'x, the quote at index 4 is reported as character
    // 5.
    if (quote != Quote::None) {
        // A shell would wait for the rest of the command; guessing where the quote ends could start
        // the editor with a wrong file.
        words.clear();
        if (problem)
            *problem = QCoreApplication::translate("EditorLauncher", "引用符 %1 が閉じていません (%2 文字目)")
                           .arg(command.at(opened))
                           .arg(opened + 1);
        return false;
    }
    if (inWord)
        words.append(word);
    return true;
}

QString EditorLauncher::CheckCommand(const QString &command)
{
    QStringList words;
    QString problem;
    return Split(command, words, &problem) ? QString() : problem;
}

QStringList EditorLauncher::Arguments(const QString &command, const QString &file, int line)
{
    QStringList arguments;
    if (!Split(command, arguments) || arguments.isEmpty())
        return {};
    const QString number = QString::number(std::max(1, line));
    bool fileGiven = false;
    for (QString &argument : arguments) {
        // One pass over the argument, so that a file name holding "%l" stays as it is.
        QString filled;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument.at(i) == u'%' && i + 1 < argument.size()) {
                const QChar what = argument.at(i + 1);
                if (what == u'f' || what == u'l' || what == u'%') {
                    filled += what == u'f' ? file : what == u'l' ? number : QStringLiteral("%");
                    fileGiven = fileGiven || what == u'f';
                    ++i;
                    continue;
                }
            }
            filled += argument.at(i);
        }
        argument = filled;
    }
    // "kate" or "gedit +%l" opens the file as most editors take it: as the last argument.
    if (!fileGiven)
        arguments.append(file);
    return arguments;
}

// CheckCommand runs before Arguments so that an unclosed quote is reported with its position. The
// first word is the program, and the rest are passed to it unchanged, with no shell involved.
QString EditorLauncher::Open(const QString &command, const QString &file, int line)
{
    if (command.trimmed().isEmpty()) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            return QString();
        return QCoreApplication::translate("EditorLauncher", "このファイルを開くプログラムがありません: %1").arg(file);
    }
    if (const QString problem = CheckCommand(command); !problem.isEmpty())
        return QCoreApplication::translate("EditorLauncher", "エディタのコマンドが正しくありません (%1): %2")
            .arg(problem, command);
    QStringList arguments = Arguments(command, file, line);
    // Reached when splitting yields no word at all.
    if (arguments.isEmpty())
        return QCoreApplication::translate("EditorLauncher", "エディタのコマンドが正しくありません: %1").arg(command);
    const QString program = arguments.takeFirst();
    if (!QProcess::startDetached(program, arguments))
        return QCoreApplication::translate("EditorLauncher", "エディタを起動できません: %1").arg(program);
    return QString();
}
