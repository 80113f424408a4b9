#include "report/ReportFile.h"
#include "report/HtmlText.h"

#include "base/PathTools.h"
#include "base/TextCodec.h"
#include "project/TreeText.h"
#include "report/ReportFacts.h"
#include "report/ReportOutline.h"
#include "report/ReportSource.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <array>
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

// What each character of the Basic Multilingual Plane takes in code page 932 as TextCodec::Encode
// writes it, plus one; 0 until learnt. Learnt a block of 256 characters at a time and kept for the
// run: a character encodes the same wherever it stands.
std::array<std::atomic<std::uint8_t>, 0x10000> gCp932Bytes;

bool IsCp932LeadByte(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Learns the block of 256 characters that c is in (surrogates are never in the table).
void LearnCp932Block(char16_t c)
{
    const char16_t first = c & 0xFF00;
    QString block(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        block[i] = QChar(static_cast<char16_t>(first + i));
    // Each character becomes one character of code page 932 ("?" when it has none), one byte or a
    // lead byte and its trail; when the bytes do not read back as 256 characters, each is encoded
    // alone.
    const QByteArray bytes = TextCodec::Encode(block);
    std::array<std::uint8_t, 256> sizes{};
    qsizetype at = 0;
    for (int i = 0; i < 256 && at < bytes.size(); ++i) {
        sizes[static_cast<std::size_t>(i)] = IsCp932LeadByte(bytes[at]) ? 2 : 1;
        at += sizes[static_cast<std::size_t>(i)];
    }
    const bool readBack = at == bytes.size() && sizes.back() != 0;
    for (int i = 0; i < 256; ++i) {
        const qsizetype size =
            readBack ? sizes[static_cast<std::size_t>(i)] : TextCodec::Encode(QString(block[i])).size();
        gCp932Bytes[first + static_cast<std::size_t>(i)].store(
            static_cast<std::uint8_t>(std::min<qsizetype>(size, 254) + 1), std::memory_order_relaxed);
    }
}

} // namespace

// The bytes text takes in a report's encoding, exactly as Flush writes it, counted without
// encoding it. Texts are counted in the order they are written, as one stream: a surrogate is
// encoded with the unit after it, which may be the next text's first.
class EncodedSize final {
public:
    explicit EncodedSize(ReportFile::Encoding encoding) : mEncoding(encoding) {}

    std::int64_t Of(QStringView text)
    {
        const bool cp932 = mEncoding == ReportFile::Encoding::Cp932;
        std::int64_t bytes = 0;
        for (const QChar unit : text) {
            const char16_t c = unit.unicode();
            if (mHigh != 0) {
                const char16_t high = mHigh;
                mHigh = 0;
                // UTF-8 makes a pair four bytes and a lone surrogate "?"; code page 932 encodes a
                // high surrogate together with the unit after it, whatever that is.
                if (cp932 || QChar::isLowSurrogate(c)) {
                    bytes += cp932 ? Cp932Surrogate(high, c) : 4;
                    continue;
                }
                bytes += 1;
            }
            if (c < 0x80) {
                bytes += 1;
            } else if (QChar::isHighSurrogate(c)) {
                mHigh = c;
            } else if (QChar::isLowSurrogate(c)) {
                bytes += cp932 ? Cp932Surrogate(c, kNone) : 1;
            } else if (!cp932) {
                bytes += c < 0x800 ? 2 : 3;
            } else {
                std::uint8_t known = gCp932Bytes[c].load(std::memory_order_relaxed);
                if (known == 0) {
                    LearnCp932Block(c);
                    known = gCp932Bytes[c].load(std::memory_order_relaxed);
                }
                bytes += known - 1;
            }
        }
        return bytes;
    }

    // Whether the last unit was a high surrogate, counted only with the unit after it.
    bool Waiting() const { return mHigh != 0; }

    // What is still held back at the end of the text.
    std::int64_t Finish()
    {
        const char16_t high = mHigh;
        mHigh = 0;
        if (high == 0)
            return 0;
        return mEncoding == ReportFile::Encoding::Cp932 ? Cp932Surrogate(high, kNone) : 1;
    }

private:
    static constexpr char32_t kNone = 0x10000;

    // A surrogate and the unit after it (kNone: none) as TextCodec encodes them together, which is
    // how a report's text is encoded around them; each answer is kept.
    std::int64_t Cp932Surrogate(char16_t surrogate, char32_t next)
    {
        const std::uint64_t key = (std::uint64_t{surrogate} << 32) | next;
        const auto known = mSurrogates.constFind(key);
        if (known != mSurrogates.cend())
            return *known;
        QString text(1, QChar(surrogate));
        if (next != kNone)
            text += QChar(static_cast<char16_t>(next));
        const std::int64_t bytes = TextCodec::Encode(text).size();
        mSurrogates.insert(key, bytes);
        return bytes;
    }

    ReportFile::Encoding mEncoding;
    char16_t mHigh = 0; // a high surrogate waiting for the unit after it
    QHash<std::uint64_t, std::int64_t> mSurrogates;
};

ReportFile::ReportFile(Encoding encoding)
    : mStop(nullptr), mEncoding(encoding), mProgress(nullptr), mCount(std::make_unique<EncodedSize>(encoding))
{
    if (encoding == Encoding::Utf8WithBom)
        mBytes = 3;
}

ReportFile::~ReportFile() = default;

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

namespace {

// Each project's outline, made once: it gives the size for the progress and the lines. A project
// of a group with nothing ticked is left out. For a project alone the path is empty.
std::vector<std::pair<ReportOutline, QString>> ReportedProjects(const ReportSource &source)
{
    std::vector<std::pair<ReportOutline, QString>> projects;
    if (source.groupProjects.empty())
        projects.emplace_back(ReportOutline(*source.tree, source.tree->Root()), QString());
    for (const ReportSource::Project &project : source.groupProjects) {
        ReportOutline outline(*source.tree, project.root);
        if (outline.IsNodeIncluded(project.root))
            projects.emplace_back(std::move(outline), project.path);
    }
    return projects;
}

std::int64_t EntryCount(const std::vector<std::pair<ReportOutline, QString>> &projects)
{
    std::int64_t entries = 0;
    for (const auto &project : projects)
        entries += project.first.Count();
    return entries;
}

// The report's sections in turn, into file.
void WriteSections(ReportFile &file, const ReportSource &source, const ReportFile::Sections &sections,
                   const std::vector<std::pair<ReportOutline, QString>> &projects)
{
    const ReportFacts facts = ReportFacts::Gather(source);
    const bool group = !source.groupProjects.empty();
    sections.begin(file, group ? QStringLiteral(". ") + facts.fileName : projects.front().first.Line(0));
    for (const auto &[outline, projectPath] : projects)
        sections.project(file, outline, group ? ReportFacts::Gather(source, projectPath) : facts);
    sections.end(file, facts);
}

ReportFile::Encoding EncodingOf(const ReportSource &source)
{
    return source.encoding == ReportEncoding::Utf8 ? ReportFile::Encoding::Utf8 : ReportFile::Encoding::Cp932;
}

} // namespace

ReportResult ReportFile::Save(const QString &path, QStringView extension, const ReportSource &source,
                              const Sections &sections)
{
    if (HasExtension(path, extension) && (!source.tree || source.tree->Count() == 0)) {
        ReportResult result;
        result.file = path;
        result.reason = QStringLiteral("プロジェクトが読み込まれていません");
        return result;
    }
    return SaveText(path, extension, {source.protectedFiles, source.stop, EncodingOf(source), source.progress},
                    [&](ReportFile &file) {
                        const auto projects = ReportedProjects(source);
                        if (source.progress)
                            source.progress->total.store(EntryCount(projects), std::memory_order_relaxed);
                        WriteSections(file, source, sections, projects);
                    });
}

ReportFile::Size ReportFile::Measure(const ReportSource &source, const Sections &sections)
{
    Size size;
    if (!source.tree || source.tree->Count() == 0)
        return size;
    const auto projects = ReportedProjects(source);
    ReportFile file(EncodingOf(source));
    WriteSections(file, source, sections, projects);
    size.entries = EntryCount(projects);
    size.bytes = file.mBytes + file.mCount->Finish();
    return size;
}

std::int64_t ReportFile::MeasureText(Encoding encoding, const WriteText &writeText)
{
    ReportFile file(encoding);
    writeText(file);
    return file.mBytes + file.mCount->Finish();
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
    result.replacedCharacters = file.mReplaced;
    return result;
}

ReportFile &ReportFile::operator<<(QStringView text)
{
    if (mCount)
        mBytes += mCount->Of(text);
    else
        mPending += text;
    return *this;
}

void ReportFile::WriteRepeated(QChar c, qsizetype count)
{
    if (!mCount) {
        mPending.resize(mPending.size() + count, c);
        return;
    }
    const char16_t unit = c.unicode();
    // Only a character that is one of its own (not a surrogate) is counted once for all.
    if (count > 0 && !c.isSurrogate())
        mBytes += mCount->Of(QStringView(&unit, 1)) * count;
    else
        for (qsizetype i = 0; i < count; ++i)
            mBytes += mCount->Of(QStringView(&unit, 1));
}

void ReportFile::WriteEscaped(QStringView text)
{
    if (mCount) {
        // The entities are ASCII in every encoding: each adds its length less the character's byte.
        mBytes += mCount->Of(text);
        for (const QChar c : text) {
            if (const qsizetype length = HtmlEntity(c).size(); length > 0)
                mBytes += length - 1;
        }
        return;
    }
    // Runs without a character to escape are appended whole.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView entity = HtmlEntity(text[i]);
        if (entity.isEmpty())
            continue;
        mPending += text.sliced(start, i - start);
        mPending += entity;
        start = i + 1;
    }
    mPending += text.sliced(start);
}

void ReportFile::WriteEntryText(const ReportOutline &outline, int entry, bool escaped)
{
    const auto write = [this, escaped](QStringView piece) {
        if (escaped)
            WriteEscaped(piece);
        else
            *this << piece;
    };
    const ProjectTree &tree = outline.Tree();
    const NodeIndex node = outline.Node(entry);
    if (!mCount || !tree.IsCallNode(node)) {
        outline.ForEachTextPiece(entry, write);
        return;
    }
    // A call entry's text is its target's, with or without the member: measured once each. One
    // that ends in a high surrogate is counted with what follows it, each time (-2).
    const std::size_t slot = static_cast<std::size_t>(tree.Target(node)) * 2 + (tree.ShowsMember(node) ? 1 : 0);
    if (slot >= mCallTextBytes.size())
        mCallTextBytes.resize(slot + 2, -1);
    std::int64_t &bytes = mCallTextBytes[slot];
    if (bytes >= 0 && !mCount->Waiting()) {
        mBytes += bytes;
        return;
    }
    const std::int64_t before = mBytes;
    const bool waitingBefore = mCount->Waiting();
    outline.ForEachTextPiece(entry, write);
    if (bytes == -1 && !waitingBefore)
        bytes = mCount->Waiting() ? -2 : mBytes - before;
}

void ReportFile::EntryWritten()
{
    if (mProgress)
        mProgress->done.fetch_add(1, std::memory_order_relaxed);
}

void ReportFile::EndLine()
{
    if (mCount) {
        mBytes += mCount->Of(u"\r\n");
        return;
    }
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
        // Code page 932 never uses the byte of "?" inside a double-byte character, so each "?"
        // beyond those of the text stands for a character it could not hold.
        if (mEncoding == Encoding::Cp932)
            mReplaced += bytes.count('?') - mPending.count(u'?');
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
