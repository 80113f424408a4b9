#include "project/ProjectReader.h"

#include "base/LineWalk.h"
#include "base/MemberPathResolver.h"
#include "base/PathTools.h"
#include "base/Platform.h"
#include "base/RegularFile.h"
#include "base/TextCodec.h"
#include "base/VbText.h"
#include "project/Excerpt.h"
#include "project/MemberKey.h"
#include "project/ProjectProperties.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

// A member file read and decoded, or the reason it could not be. One file listed under several
// names is read once and shared.
struct SourceFile {
    std::shared_ptr<const SourceText> source; // empty when it could not be read
    RegularFile::Status status = RegularFile::Status::Read;
    QString reason; // the system's reason when it could not be opened
    qint64 size = 0;
    QDateTime modified; // when the file read was last written
    bool binary = false;
    bool invalidBytes = false;
    QString decodedAs;        // the encoding it was read in
    char16_t privateUse = 0;  // the first private-use character of the text, 0 when none
    bool beyondAscii = false; // its bytes hold more than ASCII (judged under "auto" only)
    bool tookLeaning = false; // read in the project's leaning (TextCodec::DecodeInProject)
};

namespace {

bool IsMemberKind(const QString &name)
{
    static const QStringList kinds = {"FORM",         "MODULE",   "CLASS",       "USERCONTROL",
                                      "PROPERTYPAGE", "DESIGNER", "USERDOCUMENT"};
    return kinds.contains(name);
}

// The problem that says which encoding a file was read in, when the encoding was judged from its
// bytes and is not code page 932; empty otherwise.
// The first character of the text in the Private Use Area (U+E000 to U+F8FF); 0 when none. Text
// read in the wrong encoding often turns into such characters without any invalid byte.
char16_t FirstPrivateUse(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            return c.unicode();
    }
    return 0;
}

// The problem of a text that holds a private-use character.
QString PrivateUseNote(char16_t first)
{
    return QCoreApplication::translate(
               "ProjectReader", "私用領域の文字 (U+%1) "
                                "があります。文字コードが違うかもしれません。自動判定か別の文字コードを試してください")
        .arg(QString::number(first, 16).toUpper());
}

QString EncodingNote(const QString &chosen, const QString &decodedAs)
{
    if (!TextCodec::IsAuto(chosen) || decodedAs.isEmpty() || TextCodec::IsCodePage932(decodedAs))
        return QString();
    // The names as people write them; the converters' own names differ only in letter case.
    const QString shown = decodedAs.compare(QLatin1String("windows-1252"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("Windows-1252")
                              : decodedAs;
    return QCoreApplication::translate("ProjectReader", "文字コード %1 として読みました").arg(shown);
}

// The problem text for a member file that could not be read, or an empty string; path is the file
// as this member names it.
QString MemberFileProblem(const SourceFile &file, const QString &path)
{
    const QString quoted = PathExcerpt(QDir::toNativeSeparators(path));
    switch (file.status) {
    case RegularFile::Status::Read:
        if (file.binary)
            return QCoreApplication::translate("ProjectReader", "メンバーファイルがテキストではありません: %1")
                .arg(quoted);
        break;
    case RegularFile::Status::Folder:
        return QCoreApplication::translate("ProjectReader", "メンバーファイルがフォルダーです: %1").arg(quoted);
    case RegularFile::Status::NotRegular:
        return QCoreApplication::translate(
                   "ProjectReader", "メンバーファイルが通常のファイルではありません (デバイスやパイプは読みません): %1")
            .arg(quoted);
    case RegularFile::Status::TooLarge:
        return QCoreApplication::translate("ProjectReader",
                                           "メンバーファイルが大きすぎます (%1 バイト、上限 %2 バイト): %3")
            .arg(QString::number(file.size), QString::number(RegularFile::kMostBytes), quoted);
    case RegularFile::Status::Missing:
    case RegularFile::Status::Unreadable:
        return QCoreApplication::translate("ProjectReader", "メンバーファイルを開けません (%1): %2")
            .arg(file.reason, quoted);
    }
    return QString();
}

// table: whether the text's lines are found at once, for readers that come back to its lines;
// leaning: under "auto", the encoding most of the project's files were read in (TextCodec).
SourceFile ReadSourceFile(const RegularFile &file, const QString &encoding,
                          SourceText::LineTable table = SourceText::LineTable::Made, const QString &leaning = QString())
{
    SourceFile source;
    source.status = file.status;
    source.reason = file.reason;
    source.size = file.size;
    source.modified = file.modified;
    if (!file.IsRead())
        return source;
    // Judged once: the decoder is told what the sniff found.
    const TextCodec::Content content = TextCodec::Sniff(file.bytes);
    source.binary = content == TextCodec::Content::Binary;
    if (source.binary)
        return source;
    QString text = TextCodec::DecodeInProject(file.bytes, content, encoding, leaning, &source.decodedAs,
                                              &source.invalidBytes, &source.tookLeaning);
    if (TextCodec::IsAuto(encoding) && content == TextCodec::Content::Text)
        source.beyondAscii = std::any_of(file.bytes.begin(), file.bytes.end(),
                                         [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    source.privateUse = FirstPrivateUse(text);
    source.source = std::make_shared<const SourceText>(std::move(text), table);
    return source;
}

SourceFile ReadSourceFile(const QString &path, const QString &encoding)
{
    return ReadSourceFile(RegularFile::Read(path), encoding);
}

// The member's name from the first "Begin" line or the "Attribute VB_Name" line of its source.
QString MemberNameOfSource(const SourceFile &file, bool beginLine)
{
    static const SourceText kNoText;
    const SourceText &text = file.source ? *file.source : kNoText;
    return beginLine ? ProjectReader::ReadMemberName(text) : ProjectReader::ReadVbName(text);
}

class Reader final {
public:
    Reader(const QString &projectPath, const ProjectReadTarget &target, const ProjectReadHooks &hooks)
        : mTarget(target), mHooks(hooks), mTree(target.tree), mFileName(projectPath),
          mFolder(PathTools::GetFolder(projectPath)), mResolver(mFolder)
    {
    }

    // False when it was stopped.
    bool Run(const QStringList &lines);

private:
    void AddProblem(int line, const QString &message) { mTarget.problems.append({mFileName, line, message}); }
    void HandleLine(const QString &line, int lineNumber);
    void AddReference(const QString &value, int lineNumber);
    void AddControl(const QString &value, int lineNumber);
    void AddMember(const QString &kind, QString value, int lineNumber);
    void AddNode(NodeIndex parent, const QString &key, const QString &text, ImageKey image, int lineNumber);
    // The member file at resolved, read once per load however often it is listed.
    std::shared_ptr<const SourceFile> ReadShared(const QString &resolved);
    std::shared_ptr<const SourceFile> ReadNew(const QString &resolved);

    const ProjectReadTarget &mTarget;
    const ProjectReadHooks &mHooks;
    ProjectTree &mTree;
    QString mFileName;
    QString mFolder;
    NodeIndex mInfo = kNoNode;
    NodeIndex mObject = kNoNode;
    NodeIndex mReference = kNoNode;
    NodeIndex mFile = kNoNode;
    MemberPathResolver mResolver;
    QHash<RegularFile::Identity, std::shared_ptr<const SourceFile>> mRead;
    // Without keepSources: the files read once so far, as long as something else holds them.
    QHash<RegularFile::Identity, std::weak_ptr<const SourceFile>> mReadOnce;
    QSet<QString> mNoted; // the files whose encoding has been said
    // Under "auto": how many of the files with bytes beyond ASCII were read in each encoding, and
    // the encoding most of them were read in, which a file the detector is unsure about takes.
    QHash<QString, int> mReadIn;
    QString mLeaning;
};

bool Reader::Run(const QStringList &lines)
{
    const QString rootText = PathTools::GetFileName(mFileName);
    const QString &prefix = mHooks.keyPrefix;
    // A project of a group comes after the projects before it, as a top-level node of its own.
    const NodeIndex root = mTree.AddTopLevel(prefix + rootText, rootText, ImageKey::Project);
    mInfo = mTree.Add(root, prefix + kInfoKey, "情報", ImageKey::Folder1, ImageKey::Folder2);
    mObject = mTree.Add(root, prefix + kObjectKey, "コントロール", ImageKey::Folder1, ImageKey::Folder2);
    mReference = mTree.Add(root, prefix + kReferenceKey, "参照設定", ImageKey::Folder1, ImageKey::Folder2);
    mFile = mTree.Add(root, prefix + kFileKey, "ファイル", ImageKey::Folder1, ImageKey::Folder2);

    bool stopped = false;
    const auto count = static_cast<std::int64_t>(lines.size());
    for (std::int64_t i = 0; i < count; ++i) {
        if (mHooks.progress)
            mHooks.progress({LoadProgress::Phase::Reading, i + 1, count, &mTree, kNoNode});
        if (mHooks.stop && mHooks.stop->load(std::memory_order_relaxed)) {
            stopped = true;
            break;
        }
        HandleLine(lines.at(i), static_cast<int>(i) + 1);
    }
    mTree.SortChildren(mFile);
    return !stopped;
}

// A project-file line as its name in upper case and its value, quotes removed and blanks trimmed;
// false for a line without "=" (blank lines and section headers).
bool SplitLine(const QString &line, QString &name, QString &value)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return false;
    name = line.left(equals).toUpper();
    // One copy of the value as a rule: a line may be tens of megabytes long.
    value = TrimSpaces(QStringView(line).sliced(equals + 1)).toString();
    if (value.contains(u'"')) {
        value.remove(u'"');
        value = TrimSpaces(value).toString();
    }
    return true;
}

void Reader::HandleLine(const QString &line, int lineNumber)
{
    QString name;
    QString value;
    if (!SplitLine(line, name, value))
        return;

    if (name == QLatin1String("REFERENCE"))
        AddReference(value, lineNumber);
    else if (name == QLatin1String("OBJECT"))
        AddControl(value, lineNumber);
    else if (IsMemberKind(name))
        AddMember(name, std::move(value), lineNumber);
    else if (const QString text = FormatProjectProperty(name, value); !text.isEmpty())
        AddNode(mInfo, name, text, ImageKey::InfoItem, lineNumber);
}

void Reader::AddNode(NodeIndex parent, const QString &key, const QString &text, ImageKey image, int lineNumber)
{
    QString error;
    if (mTree.Add(parent, mHooks.keyPrefix + key, text, image, ImageKey::None, &error) == kNoNode)
        AddProblem(lineNumber, error);
}

// "*\A" followed by a path names another project of a group; it has no "#" fields.
bool IsProjectReference(const QString &value)
{
    return value.startsWith(QLatin1String("*\\A"), Qt::CaseInsensitive);
}

void Reader::AddReference(const QString &value, int lineNumber)
{
    const QStringList fields = value.split(u'#');
    if (fields.size() >= 5) {
        const QString key = TrimSpaces(PathTools::GetFileName(fields.at(3))).toString();
        AddNode(mReference, key, key + u'(' + fields.at(4) + u')', ImageKey::Reference, lineNumber);
    } else if (IsProjectReference(value)) {
        const QString key = TrimSpaces(PathTools::GetFileName(value.mid(3))).toString();
        AddNode(mReference, key, key, ImageKey::Reference, lineNumber);
    } else {
        AddProblem(
            lineNumber,
            QCoreApplication::translate("ProjectReader", "参照設定の形式が正しくありません: %1").arg(Excerpt(value)));
    }
}

void Reader::AddControl(const QString &value, int lineNumber)
{
    QString joined = value;
    joined.replace(u';', u'#');
    const QStringList fields = joined.split(u'#');
    QString key;
    if (fields.size() >= 4)
        key = TrimSpaces(PathTools::GetFileName(fields.at(3))).toString();
    else if (IsProjectReference(value))
        key = TrimSpaces(PathTools::GetFileName(value.mid(3))).toString();
    if (key.isEmpty()) {
        AddProblem(lineNumber, QCoreApplication::translate("ProjectReader", "コントロールの形式が正しくありません: %1")
                                   .arg(Excerpt(value)));
        return;
    }
    AddNode(mObject, key, key, ImageKey::Object, lineNumber);
}

std::shared_ptr<const SourceFile> Reader::ReadShared(const QString &resolved)
{
    if (mHooks.reuse && mHooks.reuse->encoding == mHooks.encoding) {
        if (const auto kept = mHooks.reuse->members.constFind(resolved); kept != mHooks.reuse->members.cend()) {
            if (mHooks.record)
                mHooks.record->members.insert(resolved, kept.value());
            return kept.value();
        }
    }
    std::shared_ptr<const SourceFile> source = ReadNew(resolved);
    if (mHooks.record)
        mHooks.record->members.insert(resolved, source);
    return source;
}

std::shared_ptr<const SourceFile> Reader::ReadNew(const QString &resolved)
{
    // A file read before under another name is recognised after the look at it that comes before
    // its read, and shared.
    std::shared_ptr<const SourceFile> held;
    bool readBefore = false;
    const auto knownAlready = [&](const RegularFile::Identity &identity) {
        if (const auto it = mRead.constFind(identity); it != mRead.constEnd()) {
            held = it.value();
            return true;
        }
        if (const auto it = mReadOnce.constFind(identity); it != mReadOnce.constEnd()) {
            // Named again: kept from now on.
            readBefore = true;
            if ((held = it.value().lock())) {
                mRead.insert(identity, held);
                return true;
            }
        }
        return false;
    };
    const RegularFile file = RegularFile::Read(resolved, RegularFile::kMostBytes, knownAlready);
    if (file.known)
        return held;
    // A text that is only scanned, once, needs no table of its lines.
    auto source = std::make_shared<const SourceFile>(
        ReadSourceFile(file, mHooks.encoding,
                       mHooks.keepSources ? SourceText::LineTable::Made : SourceText::LineTable::Left, mLeaning));
    if (source->beyondAscii && !source->decodedAs.isEmpty()) {
        const int count = ++mReadIn[source->decodedAs];
        if (mLeaning.isEmpty() || (source->decodedAs != mLeaning && count > mReadIn.value(mLeaning)))
            mLeaning = source->decodedAs;
    }
    // Refused files too, once looked at (a folder, a device, too large).
    if (file.identified) {
        if (mHooks.keepSources || readBefore)
            mRead.insert(file.identity, source);
        else
            mReadOnce.insert(file.identity, source);
    }
    return source;
}

void Reader::AddMember(const QString &kind, QString value, int lineNumber)
{
    QString name;
    const qsizetype semicolon = value.indexOf(u';');
    if (semicolon >= 0) {
        name = TrimSpaces(QStringView(value).first(semicolon)).toString();
        value = TrimSpaces(QStringView(value).sliced(semicolon + 1)).toString(); // the line's copy goes
    }
    const QString path = std::move(value);
    if (path.isEmpty()) {
        AddProblem(lineNumber,
                   QCoreApplication::translate("ProjectReader", "メンバーファイルの指定がありません: %1").arg(kind));
        return;
    }
    // A name given on the line is checked before the file is read: a project that lists one name
    // thousands of times costs a lookup a line, not a read.
    if (!name.isEmpty() && mTree.ContainsKey(mHooks.keyPrefix + MemberKeyOf(name))) {
        AddProblem(lineNumber, QCoreApplication::translate("ProjectReader", "キーが重複しています: %1")
                                   .arg(Excerpt(mHooks.keyPrefix + MemberKeyOf(name))));
        return;
    }

    // A NUL cannot be part of a file name; such a path names nothing and is not looked for. Nor is
    // a path from another machine's drive.
    QString resolved;
    QString refusal;
    std::shared_ptr<const SourceFile> source;
    if (path.contains(QChar(u'\0')))
        refusal = QCoreApplication::translate("ProjectReader", "メンバーファイルのパスに NUL 文字があります: %1")
                      .arg(Excerpt(path));
    else if (PathTools::IsAbsoluteMemberPath(path) && !Platform::HasDriveLetters())
        refusal = QCoreApplication::translate("ProjectReader", "絶対パスのメンバーファイルは読めません: %1")
                      .arg(Excerpt(path));
    if (refusal.isEmpty()) {
        resolved = mResolver.Resolve(path);
        source = ReadShared(resolved);
        refusal = MemberFileProblem(*source, resolved);
    } else {
        source = std::make_shared<const SourceFile>();
    }
    if (refusal.isEmpty())
        mTarget.sourceFiles.append(resolved);
    if (semicolon < 0)
        name = MemberNameOfSource(*source, true);
    if (name.isEmpty())
        name = MemberNameOfSource(*source, false);
    if (name.isEmpty())
        name = PathTools::GetBaseName(path.left(path.indexOf(QChar(u'\0'))));

    QString error;
    const NodeIndex member = mTree.Add(mFile, mHooks.keyPrefix + MemberKeyOf(name), path + u'(' + name + u')',
                                       ImageKeyFromName(kind), ImageKey::None, &error);
    if (member == kNoNode) {
        AddProblem(lineNumber, error);
        return;
    }
    if (!refusal.isEmpty()) {
        AddProblem(lineNumber, refusal);
        if (mHooks.onUnreadMember)
            mHooks.onUnreadMember(member, resolved.isEmpty() ? path : resolved, mTarget.problems.constLast());
        return;
    }
    // Said once per file, however many lines name it.
    if (const QString note = EncodingNote(mHooks.encoding, source->decodedAs);
        !note.isEmpty() && !mNoted.contains(resolved)) {
        mNoted.insert(resolved);
        mTarget.problems.append({resolved, 0, note, true});
    }
    if (source->invalidBytes)
        mTarget.problems.append(
            {resolved, 0, QCoreApplication::translate("ProjectReader", "文字コードとして正しくないバイトがあります")});
    if (source->privateUse != 0)
        mTarget.problems.append({resolved, 0, PrivateUseNote(source->privateUse)});
    if (mHooks.onMember)
        mHooks.onMember({member, kind, source->source, resolved, source->modified, source->size,
                         source->tookLeaning ? source->decodedAs : QString()});
}

} // namespace

QString ProjectReader::ReferencedProject(const QString &line)
{
    QString name;
    QString value;
    if (!SplitLine(line, name, value) || (name != QLatin1String("REFERENCE") && name != QLatin1String("OBJECT")) ||
        !IsProjectReference(value))
        return QString();
    return value.mid(3);
}

QString ProjectReader::RemoveQuotes(const QString &path)
{
    QString result = path;
    result.remove(u'"');
    return result;
}

QString ProjectReader::CheckProjectPath(const QString &path)
{
    if (path.isEmpty())
        return QCoreApplication::translate("ProjectReader", "プロジェクトファイルが指定されていません");
    // A path from a group file may be of any length: the problem quotes its start.
    const QString quoted = PathExcerpt(QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("ProjectReader", "プロジェクトファイルがありません: %1").arg(quoted);
    if (info.isDir())
        return QCoreApplication::translate("ProjectReader", "プロジェクトファイルがフォルダーです: %1").arg(quoted);
    if (!info.isFile())
        return QCoreApplication::translate(
                   "ProjectReader",
                   "プロジェクトファイルが通常のファイルではありません (デバイスやパイプは読みません): %1")
            .arg(quoted);
    if (PathTools::GetExtension(path).compare(QLatin1String("vbp"), Qt::CaseInsensitive) != 0)
        return QCoreApplication::translate("ProjectReader", "VBプロジェクトファイル(*.vbp)ではありません: %1")
            .arg(quoted);
    return QString();
}

std::shared_ptr<const SourceText> ReadFiles::MemberText(const QString &path) const
{
    const auto found = members.constFind(path);
    return found == members.cend() || !found.value() ? nullptr : found.value()->source;
}

void ReadFiles::PutMemberText(const QString &path, QString text)
{
    SourceFile file;
    file.source = std::make_shared<const SourceText>(std::move(text));
    file.size = file.source->Text().size();
    file.modified = QDateTime::currentDateTimeUtc();
    members.insert(path, std::make_shared<const SourceFile>(std::move(file)));
}

bool ProjectReader::ReadProjectFile(const QString &path, const QString &givenPath, const QString &encoding,
                                    QStringList &lines, ProblemList &problems, const ReadFiles *reuse,
                                    ReadFiles *record)
{
    if (reuse && reuse->encoding == encoding) {
        if (const auto kept = reuse->projects.constFind(path); kept != reuse->projects.cend()) {
            lines = kept->lines;
            problems.append(kept->problems);
            if (record)
                record->projects.insert(path, kept.value());
            return true;
        }
    }
    ProblemList own;
    const bool read = ReadProjectFile(path, givenPath, encoding, lines, own);
    problems.append(own);
    if (read && record)
        record->projects.insert(path, {lines, own});
    return read;
}

bool ProjectReader::ReadProjectFile(const QString &path, const QString &givenPath, const QString &encoding,
                                    QStringList &lines, ProblemList &problems, FileKind kind)
{
    const bool group = kind == FileKind::Group;
    const RegularFile file = RegularFile::Read(path);
    if (!file.IsRead()) {
        const QString why =
            file.status == RegularFile::Status::TooLarge
                ? QCoreApplication::translate("ProjectReader", "大きすぎます (%1 バイト)").arg(file.size)
                : file.reason;
        problems.append(
            {givenPath, 0,
             (group ? QCoreApplication::translate("ProjectReader", "プロジェクトグループファイルを開けません: %1")
                    : QCoreApplication::translate("ProjectReader", "プロジェクトファイルを開けません: %1"))
                 .arg(why)});
        return false;
    }
    const TextCodec::Content content = TextCodec::Sniff(file.bytes);
    if (content == TextCodec::Content::Binary) {
        problems.append(
            {givenPath, 0,
             group ? QCoreApplication::translate(
                         "ProjectReader", "VBプロジェクトグループファイルではありません (テキストではありません)")
                   : QCoreApplication::translate("ProjectReader",
                                                 "VBプロジェクトファイルではありません (テキストではありません)")});
        return false;
    }
    bool invalidBytes = false;
    QString decodedAs;
    lines = TextCodec::SplitLines(TextCodec::Decode(file.bytes, content, encoding, &decodedAs, &invalidBytes));
    if (const QString note = EncodingNote(encoding, decodedAs); !note.isEmpty())
        problems.append({path, 0, note, true});
    if (invalidBytes)
        problems.append(
            {path, 0, QCoreApplication::translate("ProjectReader", "文字コードとして正しくないバイトがあります")});
    for (const QString &line : lines) {
        if (const char16_t first = FirstPrivateUse(line); first != 0) {
            problems.append({path, 0, PrivateUseNote(first)});
            break;
        }
    }
    return true;
}

bool ProjectReader::ReadProjectLines(const QString &projectPath, const QStringList &lines,
                                     const ProjectReadTarget &target, const ProjectReadHooks &hooks)
{
    return Reader(projectPath, target, hooks).Run(lines);
}

QString ProjectReader::ReadMemberName(const QString &path, const QString &encoding)
{
    const SourceFile file = ReadSourceFile(path, encoding);
    return file.source ? ReadMemberName(*file.source) : QString();
}

QString ProjectReader::ReadMemberName(const QStringList &lines)
{
    return ReadMemberName(SourceText::FromLines(lines));
}

QString ProjectReader::ReadMemberName(const SourceText &source)
{
    for (LineWalk walk(source.Text()); !walk.AtEnd(); walk.Next()) {
        const QStringView trimmed = TrimSpaces(walk.Line());
        if (trimmed.isEmpty())
            continue;
        // Split at single blanks: the first word and the last word are all that count.
        const qsizetype firstBlank = trimmed.indexOf(u' ');
        const QStringView firstWord = firstBlank < 0 ? trimmed : trimmed.first(firstBlank);
        if (firstWord == QLatin1String("Begin"))
            return trimmed.sliced(trimmed.lastIndexOf(u' ') + 1).toString();
    }
    return QString();
}

QString ProjectReader::ReadVbName(const QStringList &lines)
{
    return ReadVbName(SourceText::FromLines(lines));
}

QString ProjectReader::ReadVbName(const SourceText &source)
{
    for (LineWalk walk(source.Text()); !walk.AtEnd(); walk.Next()) {
        const QStringView trimmed = walk.Line().trimmed();
        if (!trimmed.startsWith(QLatin1String("Attribute VB_Name"), Qt::CaseInsensitive))
            continue;
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals < 0)
            continue;
        QString value = trimmed.sliced(equals + 1).toString();
        value.remove(u'"');
        return value.trimmed();
    }
    return QString();
}
