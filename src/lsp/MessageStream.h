#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>

// The bytes a language client sends, split into messages: header lines ("Content-Length: N"), an
// empty line, then a body of N bytes holding one JSON-RPC message. Bad framing is told as an error
// and the stream goes on at the next header it finds, so that one bad message costs only itself.
class MessageStream final {
public:
    // A body larger than this is skipped unread.
    static constexpr qint64 kMostBodyBytes = qint64(64) * 1024 * 1024;
    // A header block longer than this is no header.
    static constexpr qsizetype kMostHeaderBytes = 64 * 1024;

    // One message, or why the bytes could not be one. The JSON-RPC error code of a bad message:
    // -32700 when it is no JSON, -32600 when it is JSON but no message object.
    struct Incoming {
        QJsonObject message;
        int errorCode = 0;
        QString error; // empty for a message
    };

    void Feed(QByteArrayView bytes) { mBuffer.append(bytes); }
    // The next message or error the bytes fed so far make; nothing while they are incomplete.
    std::optional<Incoming> Next();
    // Bytes fed and not yet taken (a body waiting for the rest of it).
    qsizetype Pending() const { return mBuffer.size(); }

    // A message body with its header, as it goes out.
    static QByteArray Frame(const QByteArray &body);

private:
    // Drops everything before the next "Content-Length" header at or after from; false when none.
    bool SkipToHeader(qsizetype from);

    QByteArray mBuffer;
    qint64 mSkip = 0; // bytes of an oversized body still to drop
};
