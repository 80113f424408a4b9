#include "report/ReportFile.h"

#include "report/ReportFacts.h"
#include "report/ReportOutline.h"
#include "report/ReportSource.h"
#include "services/PathTools.h"
#include "services/TextCodec.h"

namespace {

// Text is encoded in pieces of about this many characters, each ending at a line end.
constexpr qsizetype kFlushSize = 32 * 1024;

} // namespace

ReportFile::ReportFile(const QString &path) : mFile(path)
{
    mPending.reserve(kFlushSize + 1024);
}

bool ReportFile::HasExtension(const QString &path, QStringView extension)
{
    return PathTools::GetExtension(path).compare(extension, Qt::CaseInsensitive) == 0;
}

ReportResult ReportFile::Save(const QString &path, QStringView extension, const ReportSource &source,
                              const WriteBody &writeBody)
{
    ReportResult result;
    result.file = path;
    if (!HasExtension(path, extension)) {
        result.status = ReportResult::Status::Refused;
        result.reason = QStringLiteral("拡張子は %1 にしてください").arg(extension);
        return result;
    }
    if (!source.tree || source.tree->Count() == 0) {
        result.reason = QStringLiteral("プロジェクトが読み込まれていません");
        return result;
    }

    ReportFile file(path);
    if (!file.mFile.open(QIODevice::WriteOnly)) {
        result.reason = file.mFile.errorString();
        return result;
    }
    const ReportOutline outline(*source.tree);
    writeBody(file, outline, ReportFacts::Gather(source));
    file.Flush();
    if (file.mError.isEmpty() && !file.mFile.commit())
        file.mError = file.mFile.errorString();
    if (!file.mError.isEmpty()) {
        // The temporary file goes; whatever the path held before stays.
        file.mFile.cancelWriting();
        result.reason = file.mError;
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

void ReportFile::EndLine()
{
    mPending += u"\r\n";
    if (mPending.size() >= kFlushSize)
        Flush();
}

void ReportFile::Flush()
{
    if (mError.isEmpty() && !mPending.isEmpty()) {
        const QByteArray bytes = TextCodec::Encode(mPending);
        if (mFile.write(bytes) != bytes.size())
            mError = mFile.errorString();
    }
    mPending.resize(0); // keeps the capacity for the next piece
}
