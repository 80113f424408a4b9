/*
 * Writes text to a C stream. A console receives characters through Platform::WriteToConsole, and
 * anything else receives UTF-8 or TextCodec::Encode bytes. UTF-8 to a non-console goes straight
 * out, while other text waits in a buffer until it reaches kPieceSize characters or Flush is
 * called. Each flush also flushes the C stream.
 */
#include "cli/OutputStream.h"

#include "base/Platform.h"
#include "base/TextCodec.h"

namespace {

// Characters gathered before they are written.
constexpr qsizetype kPieceSize = 1 << 16;

} // namespace

OutputStream::OutputStream(std::FILE *stream, bool gathered)
    : mStream(stream), mGathered(gathered), mConsole(Platform::IsConsole(stream))
{
}

void OutputStream::SetEncoding(Encoding encoding)
{
    // Pending text is written before the switch, so it goes out in the encoding that was in force
    // when it was written.
    Flush();
    mEncoding = encoding;
}

void OutputStream::Write(QStringView text)
{
    if (!mConsole && mEncoding == Encoding::Utf8) {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), mStream);
        return;
    }
    mPending += text;
    // Without gathering, every Write flushes at once, so messages appear as they happen.
    if (!mGathered || mPending.size() >= kPieceSize)
        Flush();
}

void OutputStream::Flush()
{
    if (mPending.isEmpty())
        return;
    // A surrogate pair is never cut: its first half waits for its second.
    QString rest;
    // Only a gathered stream keeps a final high surrogate back until its low half arrives in a
    // later Write.
    if (mGathered && mPending.back().isHighSurrogate()) {
        rest = mPending.back();
        mPending.chop(1);
    }
    if (mConsole) {
        Platform::WriteToConsole(mStream, mPending);
    } else {
        const QByteArray bytes = TextCodec::Encode(mPending);
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), mStream);
    }
    std::fflush(mStream);
    mPending = rest;
}
