#include "report/ReportFile.h"

#include "base/PathTools.h"
#include "base/TextCodec.h"
#include "report/ReportFacts.h"
#include "report/ReportOutline.h"
#include "report/ReportSource.h"

#include <QDir>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace {

// Text is encoded in pieces of about this many characters, each ending at a line end.
constexpr qsizetype kFlushSize = 32 * 1024;

// The same file, as far as the file system can tell: both resolved, links and "..", where they exist.
QString ComparablePath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Why a report must not be written to path; empty when it may. target is the file to replace: the
// path itself, or the regular file a symbolic link at path points to (replaced in its own folder,
// so that the link stays a link).
QString CheckTarget(const QString &path, const QStringList &protectedFiles, QString &target)
{
    target = path;
    QFileInfo info(path);
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        info = QFileInfo(target);
        // A link into a loop resolves to itself.
        if (target.isEmpty() || info.isSymLink() || !info.exists())
            return QStringLiteral("リンク先のファイルがありません (壊れたリンクか、リンクの輪です)");
    }
    if (info.exists() && info.isDir())
        return QStringLiteral("同じ名前のフォルダーがあります");
    if (info.exists() && !info.isFile())
        return QStringLiteral("通常のファイルではありません (デバイスやパイプには書きません)");
    const QString comparable = ComparablePath(target);
    for (const QString &source : protectedFiles) {
        if (ComparablePath(source) == comparable)
            return QStringLiteral("読み込んだプロジェクトのファイルです。上書きしません");
    }
    return QString();
}

// Why the report could not be begun, in words that tell the user what to do.
QString OpenFailure(const QString &target, const QString &systemReason)
{
    const QFileInfo info(target);
    const QFileInfo folder(info.absolutePath());
    // The report is written beside its place first and then put there, so a writable file in a
    // folder that cannot be written to cannot be replaced.
    if (folder.isDir() && !folder.isWritable())
        return QStringLiteral("フォルダーに書き込めないため、レポートを置き換えられません: %1").arg(folder.filePath());
    return systemReason;
}

} // namespace

ReportFile::ReportFile(const QString &path, const std::atomic<bool> *stop, Encoding encoding, WriteProgress *progress)
    : mFile(path), mStop(stop), mEncoding(encoding), mProgress(progress)
{
    mPending.reserve(kFlushSize + 1024);
    if (encoding == Encoding::Utf8WithBom)
        mPending += QChar(0xFEFF); // encoded as the byte-order mark EF BB BF
}

bool ReportFile::HasExtension(const QString &path, QStringView extension)
{
    return PathTools::GetExtension(path).compare(extension, Qt::CaseInsensitive) == 0;
}

ReportResult ReportFile::Save(const QString &path, QStringView extension, const ReportSource &source,
                              const Sections &sections)
{
    if (HasExtension(path, extension) && (!source.tree || source.tree->Count() == 0)) {
        ReportResult result;
        result.file = path;
        result.reason = QStringLiteral("プロジェクトが読み込まれていません");
        return result;
    }
    const Encoding encoding = source.encoding == ReportEncoding::Utf8 ? Encoding::Utf8 : Encoding::Cp932;
    return SaveText(
        path, extension, {source.protectedFiles, source.stop, encoding, source.progress}, [&](ReportFile &file) {
            const ReportFacts facts = ReportFacts::Gather(source);
            // Each project's outline, made once: it gives the size for the progress and
            // the lines. A project of a group with nothing ticked is left out.
            const bool group = !source.groupProjects.empty();
            std::vector<std::pair<ReportOutline, QString>> projects;
            if (!group)
                projects.emplace_back(ReportOutline(*source.tree, source.tree->Root()), QString());
            for (const ReportSource::Project &project : source.groupProjects) {
                ReportOutline outline(*source.tree, project.root);
                if (outline.IsNodeIncluded(project.root))
                    projects.emplace_back(std::move(outline), project.path);
            }
            if (source.progress) {
                std::int64_t entries = 0;
                for (const auto &project : projects)
                    entries += project.first.Count();
                source.progress->total.store(entries, std::memory_order_relaxed);
            }
            sections.begin(file, group ? QStringLiteral(". ") + facts.fileName : projects.front().first.Line(0));
            for (const auto &[outline, projectPath] : projects)
                sections.project(file, outline, group ? ReportFacts::Gather(source, projectPath) : facts);
            sections.end(file, facts);
        });
}

ReportResult ReportFile::SaveText(const QString &path, QStringView extension, const Destination &destination,
                                  const WriteText &writeText)
{
    ReportResult result;
    result.file = path;
    if (!HasExtension(path, extension)) {
        result.status = ReportResult::Status::Refused;
        result.reason = QStringLiteral("拡張子は %1 にしてください").arg(extension);
        return result;
    }

    QString target;
    if (const QString refusal = CheckTarget(path, destination.protectedFiles, target); !refusal.isEmpty()) {
        result.reason = refusal;
        return result;
    }
    ReportFile file(target, destination.stop, destination.encoding, destination.progress);
    // Unbuffered: each piece goes to the disk as it is written, so a failure is seen with the
    // system's reason (a buffered write that fails halfway loses it).
    if (!file.mFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.reason = OpenFailure(target, file.mFile.errorString());
        return result;
    }
    writeText(file);
    file.Flush();
    // Should anything still be buffered, a failure to write it must be seen before the file is
    // put in place: commit() does not report it.
    if (file.mError.isEmpty() && !file.mFile.flush())
        file.mError = file.mFile.errorString();
    if (file.mError.isEmpty() && !file.mFile.commit())
        file.mError = file.mFile.errorString();
    if (!file.mError.isEmpty()) {
        // The temporary file goes; whatever the path held before stays.
        file.mFile.cancelWriting();
        result.reason = file.mError;
        if (file.mStopped)
            result.status = ReportResult::Status::Stopped;
        return result;
    }
    result.status = ReportResult::Status::Written;
    return result;
}

ReportFile &ReportFile::operator<<(QStringView text)
{
    mPending += text;
    return *this;
}

void ReportFile::WriteRepeated(QChar c, qsizetype count)
{
    mPending.resize(mPending.size() + count, c);
}

void ReportFile::WriteEscaped(QStringView text)
{
    // Runs without a character to escape are appended whole.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'&' && c != u'<' && c != u'>')
            continue;
        mPending += text.sliced(start, i - start);
        mPending += c == u'&' ? QStringView(u"&amp;") : c == u'<' ? QStringView(u"&lt;") : QStringView(u"&gt;");
        start = i + 1;
    }
    mPending += text.sliced(start);
}

void ReportFile::EntryWritten()
{
    if (mProgress)
        mProgress->done.fetch_add(1, std::memory_order_relaxed);
}

void ReportFile::EndLine()
{
    mPending += u"\r\n";
    if (mPending.size() >= kFlushSize)
        Flush();
}

void ReportFile::Flush()
{
    if (mError.isEmpty() && mStop && mStop->load(std::memory_order_relaxed)) {
        mStopped = true;
        mError = QStringLiteral("中止しました");
    }
    if (mError.isEmpty() && !mPending.isEmpty()) {
        const QByteArray bytes = mEncoding == Encoding::Cp932 ? TextCodec::Encode(mPending) : mPending.toUtf8();
        // A write that stops short (the disk is full) is tried again for the rest, which then fails
        // with the system's reason.
        for (qsizetype done = 0; done < bytes.size();) {
            const qint64 written = mFile.write(bytes.constData() + done, bytes.size() - done);
            if (written <= 0) {
                mError = mFile.errorString();
                break;
            }
            done += written;
        }
    }
    mPending.resize(0); // keeps the capacity for the next piece
}
