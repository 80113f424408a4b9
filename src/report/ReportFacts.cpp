/*
 * Gathers the texts that reports print about the project file and the run: its name, folder and
 * modified time, the switches shown, the tree kind, the time of writing, the program version, and
 * notes on how the tree was read. The time of writing comes from SOURCE_DATE_EPOCH when that holds
 * a valid count of seconds, and from the local clock otherwise. CheckSourceDateEpoch lets a caller
 * report a value that was set but ignored. For a group, the note listing cut trees names only
 * those under the project being reported.
 */
#include "report/ReportFacts.h"

#include "Version.h"
#include "base/PathTools.h"
#include "report/ReportSource.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

constexpr const char *kSourceDateEpoch = "SOURCE_DATE_EPOCH";

std::optional<qint64> ReadSourceDateEpoch()
{
    if (!qEnvironmentVariableIsSet(kSourceDateEpoch))
        return std::nullopt;
    bool ok = false;
    // Blanks around the value are trimmed. Any other text, such as "12abc", makes ok false, so the
    // clock is used instead.
    const qint64 seconds = qEnvironmentVariable(kSourceDateEpoch).trimmed().toLongLong(&ok);
    // Years beyond 9999 would not fit the four digits of the footer.
    if (!ok || seconds < 0 || seconds > 253402300799LL)
        return std::nullopt;
    return seconds;
}

// The keys of the procedures whose trees the budget cut, among the nodes of the project at
// projectPath (of a group; the whole tree for a project alone); none without the links.
QStringList CutTreeKeys(const ReportSource &source, const QString &projectPath)
{
    QStringList keys;
    if (!source.links || !source.tree)
        return keys;
    const ProjectTree &tree = *source.tree;
    // When no group project matches the path, or there is no group, root stays kNoNode and every
    // cut tree's key is taken.
    NodeIndex root = kNoNode;
    for (const ReportSource::Project &project : source.groupProjects) {
        if (QFileInfo(project.path).absoluteFilePath() == projectPath)
            root = project.root;
    }
    for (const NodeIndex procedure : source.links->CutTrees(tree)) {
        NodeIndex top = procedure;
        // Climbs to the top node of the procedure's tree so that it can be compared with the
        // project's root.
        while (tree.Parent(top) != kNoNode)
            top = tree.Parent(top);
        if (root == kNoNode || top == root)
            keys.append(tree.Key(procedure));
    }
    return keys;
}

} // namespace

ReportFacts ReportFacts::Gather(const ReportSource &source, const QString &projectPath)
{
    const QFileInfo project(projectPath.isEmpty() ? source.projectPath : projectPath);
    const QString path = project.absoluteFilePath();
    ReportFacts facts;
    facts.fileName = PathTools::GetFileName(path);
    facts.folder = QDir::toNativeSeparators(PathTools::GetFolder(path));
    facts.modified = ModifiedTimeText(project.lastModified());
    facts.shown = ShownSwitchesText(source.switches);
    facts.kind = TreeKindText(source.switches);
    // A clock supplied by the source takes precedence over CurrentTime.
    facts.writtenAt = WrittenAtText(source.clock ? source.clock() : CurrentTime());
    // The text reading is the documented default and goes unsaid, so its reports keep their bytes.
    if (source.switches.calls == CallReading::Code)
        facts.notes.append(QStringLiteral("※ 呼出は字句解析で判定しています。"));
    if (source.stopped)
        facts.notes.append(QStringLiteral("※ 読込は中止されました。この報告は一部です。"));
    if (source.cutAtNodes > 0) {
        facts.notes.append(QStringLiteral("※ %1はノード数の上限 %2 で打ち切られています。")
                               .arg(source.switches.Mode() == ViewSwitches::TreeMode::Rev
                                        ? QStringLiteral("逆引きツリー")
                                        : QStringLiteral("呼出ツリー"),
                                    QString::number(source.cutAtNodes)));
        // The second note is added only when the links can say which trees were cut. When none of
        // them belong to this project, it is left out.
        if (const QStringList cut = CutTreeKeys(source, path); !cut.isEmpty())
            facts.notes.append(
                QStringLiteral("※ 打ち切られたツリー (%1 件): %2").arg(cut.size()).arg(cut.join(QStringLiteral(", "))));
    }
    facts.version = QStringLiteral("%1.%2.%3")
                        .arg(kestrune::kVersionMajor)
                        .arg(kestrune::kVersionMinor)
                        .arg(kestrune::kVersionRevision);
    return facts;
}

QString ReportFacts::ModifiedTimeText(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    const QTime clock = time.time();
    // A file changed at exactly 00:00:00 prints only its date. One changed at 9:05:03 prints the
    // time without a leading zero on the hour, as 9:05:03.
    const bool midnight = clock.hour() == 0 && clock.minute() == 0 && clock.second() == 0;
    return time.toString(midnight ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

QString ReportFacts::WrittenAtText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

QString ReportFacts::ShownSwitchesText(const ViewSwitches &switches)
{
    QString text;
    const std::pair<bool, const char16_t *> names[] = {
        {switches.Const, u"定数 "},  {switches.Api, u"API "},  {switches.Type, u"定義型 "},
        {switches.Enum, u"列挙型 "}, {switches.Dim, u"変数 "},
    };
    for (const auto &[on, name] : names) {
        if (on)
            text += QString::fromUtf16(name);
    }
    return text;
}

QString ReportFacts::TreeKindText(const ViewSwitches &switches)
{
    switch (switches.Mode()) {
    case ViewSwitches::TreeMode::Rev:
        return QStringLiteral("逆引");
    case ViewSwitches::TreeMode::Call:
        return QStringLiteral("呼出");
    case ViewSwitches::TreeMode::None:
        break;
    }
    return QString();
}

QDateTime ReportFacts::CurrentTime()
{
    if (const auto seconds = ReadSourceDateEpoch())
        return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
    return QDateTime::currentDateTime();
}

QString ReportFacts::CheckSourceDateEpoch()
{
    // An unset or valid value yields no message. Only a set value that ReadSourceDateEpoch
    // rejects, such as a negative number, is reported.
    if (!qEnvironmentVariableIsSet(kSourceDateEpoch) || ReadSourceDateEpoch())
        return QString();
    return QStringLiteral("SOURCE_DATE_EPOCH is not a number of seconds since 1970 (ignored, the clock is used): %1")
        .arg(qEnvironmentVariable(kSourceDateEpoch));
}
