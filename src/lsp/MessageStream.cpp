#include "lsp/MessageStream.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace {

constexpr QByteArrayView kLengthHeader("content-length:");

MessageStream::Incoming Error(int code, QString message)
{
    return {QJsonObject(), code, std::move(message)};
}

// Where the header block ends (the index after its empty line) and where its empty line begins;
// -1 when it has not come yet. Lines may end in CR LF or LF.
std::pair<qsizetype, qsizetype> HeaderEnd(const QByteArray &buffer)
{
    const qsizetype crlf = buffer.indexOf("\r\n\r\n");
    const qsizetype lf = buffer.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        return {crlf + 4, crlf};
    if (lf >= 0)
        return {lf + 2, lf};
    return {-1, -1};
}

qsizetype IndexOfHeader(const QByteArray &buffer, qsizetype from)
{
    const QByteArray lower = buffer.toLower();
    return lower.indexOf(kLengthHeader, from);
}

} // namespace

QByteArray MessageStream::Frame(const QByteArray &body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

bool MessageStream::SkipToHeader(qsizetype from)
{
    const qsizetype header = IndexOfHeader(mBuffer, from);
    if (header < 0)
        return false;
    mBuffer.remove(0, header);
    return true;
}

std::optional<MessageStream::Incoming> MessageStream::Next()
{
    if (mSkip > 0) {
        const qsizetype dropped = static_cast<qsizetype>(std::min<qint64>(mSkip, mBuffer.size()));
        mBuffer.remove(0, dropped);
        mSkip -= dropped;
        if (mSkip > 0)
            return std::nullopt;
    }
    const auto [end, blank] = HeaderEnd(mBuffer);
    if (end < 0) {
        if (mBuffer.size() <= kMostHeaderBytes)
            return std::nullopt;
        // No header ends within the bound: whatever this is, it is no header.
        if (!SkipToHeader(1))
            mBuffer.clear();
        return Error(-32700, QStringLiteral("a header of more than %1 bytes").arg(kMostHeaderBytes));
    }
    // Bytes before the header (the rest of a body shorter than its Content-Length said) are
    // dropped with an error; the header after them is read next.
    if (!mBuffer.toLower().startsWith(kLengthHeader) && !mBuffer.startsWith("Content-Type")) {
        const qsizetype header = IndexOfHeader(mBuffer, 0);
        if (header > 0 && header < blank) {
            mBuffer.remove(0, header);
            return Error(-32700, QStringLiteral("bytes before a message header were dropped"));
        }
    }
    qint64 length = -1;
    bool lengthRead = false;
    const QList<QByteArray> lines = mBuffer.left(blank).split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        if (line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const QByteArray value = line.mid(colon + 1).trimmed();
        length = value.toLongLong(&ok);
        lengthRead = ok && length >= 0 && !value.startsWith('+');
    }
    if (!lengthRead) {
        mBuffer.remove(0, end);
        return Error(-32700, QStringLiteral("a message header without a valid Content-Length"));
    }
    if (length > kMostBodyBytes) {
        mBuffer.remove(0, end);
        mSkip = length;
        return Error(
            -32700,
            QStringLiteral("a message of %1 bytes, more than the %2 bytes allowed").arg(length).arg(kMostBodyBytes));
    }
    if (mBuffer.size() - end < length)
        return std::nullopt;
    const QByteArray body = mBuffer.mid(end, static_cast<qsizetype>(length));
    mBuffer.remove(0, end + static_cast<qsizetype>(length));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // A Content-Length longer than the body swallows the next message's header: the stream
        // goes on from the header inside the body.
        if (const qsizetype inner = IndexOfHeader(body, 1); inner > 0)
            mBuffer.prepend(body.mid(inner));
        return Error(-32700, QStringLiteral("the message is no JSON: %1 at byte %2")
                                 .arg(parseError.errorString())
                                 .arg(parseError.offset));
    }
    if (!document.isObject())
        return Error(-32600, QStringLiteral("the message is no JSON object"));
    return Incoming{document.object(), 0, QString()};
}
