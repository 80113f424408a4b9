#include "load/SourceExcerpt.h"

#include "analysis/DeclarationScanner.h"
#include "base/RegularFile.h"
#include "base/TextCodec.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Notes in the language of the program's texts (the source pane's, and the command line's).
const char *const kChanged = QT_TRANSLATE_NOOP("SourceExcerpt", "読込後に変更されています");
const char *const kMissing = QT_TRANSLATE_NOOP("SourceExcerpt", "ファイルがありません");
const char *const kNotRegular = QT_TRANSLATE_NOOP("SourceExcerpt", "通常のファイルではありません");
const char *const kTooLarge = QT_TRANSLATE_NOOP("SourceExcerpt", "大きすぎます (%1 バイト)");
const char *const kUnreadable = QT_TRANSLATE_NOOP("SourceExcerpt", "ファイルを開けません (%1)");

// Why a member file read again is not shown: it may have become anything since the load.
QString WhyNotRead(const RegularFile &read)
{
    switch (read.status) {
    case RegularFile::Status::Read:
        break;
    case RegularFile::Status::Missing:
        return QCoreApplication::translate("SourceExcerpt", kMissing);
    case RegularFile::Status::Folder:
    case RegularFile::Status::NotRegular:
        return QCoreApplication::translate("SourceExcerpt", kNotRegular);
    case RegularFile::Status::TooLarge:
        return QCoreApplication::translate("SourceExcerpt", kTooLarge).arg(read.size);
    case RegularFile::Status::Unreadable:
        return QCoreApplication::translate("SourceExcerpt", kUnreadable).arg(read.reason);
    }
    return QString();
}

// The word that ends the procedure a declaration text starts ("SUB" for "Private Sub Main"), or
// empty for a declaration that is no procedure.
QString ProcedureWord(const QString &declaration)
{
    for (const QString &word : declaration.split(u' ')) {
        const QString upper = word.toUpper();
        if (upper == QLatin1String("SUB") || upper == QLatin1String("FUNCTION") || upper == QLatin1String("PROPERTY"))
            return upper;
    }
    return QString();
}

} // namespace

MemberFile MemberFile::AsItIsNow(const QString &path)
{
    const QFileInfo info(path);
    return {path, info.lastModified(), info.exists() ? info.size() : -1};
}

bool MemberFile::ChangedSince() const
{
    const MemberFile now = AsItIsNow(path);
    return now.size != size || now.modified != modified;
}

SourceExcerpt SourceExcerpt::Of(const LoadedProject &project, NodeIndex node)
{
    SourceExcerpt excerpt;
    const ProjectTree &tree = project.tree;
    if (!tree.IsValid(node))
        return excerpt;
    node = tree.Target(node);
    const SourceMap &sources = project.sources;
    const int declaration = sources.lines.Of(node);
    const NodeIndex member = declaration == 0 ? node : tree.Parent(node);
    const auto file = sources.members.constFind(member);
    const auto unread = sources.unread.constFind(member);
    const bool wasRead = file != sources.members.constEnd();
    if (!wasRead && unread == sources.unread.constEnd())
        return excerpt;
    // A member the load could not read is shown as its file is now, if it can be read now.
    excerpt.path = wasRead ? file->path : unread->path;

    const RegularFile read = RegularFile::Read(excerpt.path);
    if (!read.IsRead()) {
        excerpt.note = WhyNotRead(read);
        return excerpt;
    }
    if (!wasRead || file->ChangedSince())
        excerpt.note = QCoreApplication::translate("SourceExcerpt", kChanged);
    const QString encoding = wasRead && !file->readAs.isEmpty() ? file->readAs : sources.encoding;
    const QStringList all = TextCodec::SplitLines(TextCodec::Decode(read.bytes, encoding));
    if (declaration == 0) {
        excerpt.lines = all;
        return excerpt;
    }

    excerpt.markedLine = declaration;
    const auto count = static_cast<int>(all.size());
    int first = declaration;
    int last = declaration;
    if (const QString word = ProcedureWord(tree.Text(node)); !word.isEmpty()) {
        // The body ends at the line that ends the procedure, as the load reads it.
        const QByteArray ending = QStringLiteral("end %1").arg(word.toLower()).toLatin1();
        while (last < count && !EndsProcedure(all.at(last), QLatin1StringView(ending)))
            ++last;
        last = std::min(last + 1, count);
    } else {
        first = declaration - kContextLines;
        last = declaration + kContextLines;
    }
    first = std::clamp(first, 1, std::max(1, count));
    last = std::clamp(last, first, count);
    excerpt.firstLine = first;
    excerpt.lines = all.mid(first - 1, last - first + 1);
    return excerpt;
}
