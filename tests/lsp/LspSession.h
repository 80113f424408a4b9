#pragma once

#include "lsp/MessageStream.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

// kestrune-lsp run as an editor runs it: messages written to its standard input, what it writes
// read back and checked to be nothing but framed JSON-RPC messages.
class LspSession final {
public:
    LspSession()
    {
        mProcess.start(QStringLiteral(KESTRUNE_LSP_EXE), QStringList());
        mProcess.waitForStarted();
    }
    ~LspSession()
    {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished();
        }
    }

    static QString Uri(const QString &path) { return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()); }

    void SendRaw(const QByteArray &bytes)
    {
        mProcess.write(bytes);
        mProcess.waitForBytesWritten();
    }
    void Send(const QJsonObject &message)
    {
        QJsonObject whole = message;
        whole.insert(QStringLiteral("jsonrpc"), QStringLiteral("2.0"));
        SendRaw(MessageStream::Frame(QJsonDocument(whole).toJson(QJsonDocument::Compact)));
    }
    int Request(const QString &method, const QJsonObject &params = {})
    {
        const int id = mNextId++;
        Send({{"id", id}, {"method", method}, {"params", params}});
        return id;
    }
    void Notify(const QString &method, const QJsonObject &params = {})
    {
        Send({{"method", method}, {"params", params}});
    }

    // The first message the predicate takes; an empty object when none comes within the time.
    QJsonObject WaitFor(const std::function<bool(const QJsonObject &)> &wanted, int milliseconds = 120000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            while (auto incoming = mStream.Next()) {
                EXPECT_TRUE(incoming->error.isEmpty())
                    << "standard output held more than protocol: " << incoming->error.toStdString();
                const QJsonObject message = incoming->message;
                if (message.value("method").toString() == "textDocument/publishDiagnostics")
                    mDiagnostics.insert(message["params"]["uri"].toString(),
                                        message["params"]["diagnostics"].toArray());
                mSeen.append(message);
                if (wanted(message))
                    return message;
            }
            if (timer.elapsed() > milliseconds || mProcess.state() == QProcess::NotRunning)
                return {};
            mProcess.waitForReadyRead(200);
            mStream.Feed(mProcess.readAllStandardOutput());
        }
    }
    // Reads messages until the condition holds (at once when it holds already).
    bool WaitUntil(const std::function<bool()> &done, int milliseconds = 120000)
    {
        return done() || !WaitFor([&](const QJsonObject &) { return done(); }, milliseconds).isEmpty();
    }
    QJsonObject Answer(int id)
    {
        return WaitFor([id](const QJsonObject &m) { return !m.contains("method") && m.value("id").toInt(-1) == id; });
    }
    QJsonObject ErrorAnswer(const QJsonValue &id)
    {
        return WaitFor([id](const QJsonObject &m) { return !m.contains("method") && m.value("id") == id; });
    }
    QJsonValue Call(const QString &method, const QJsonObject &params = {})
    {
        const QJsonObject answer = Answer(Request(method, params));
        EXPECT_FALSE(answer.contains("error")) << QJsonDocument(answer).toJson().toStdString();
        return answer.value("result");
    }

    QJsonObject Initialize(const QString &root, const QJsonObject &options = {})
    {
        QJsonObject params{{"processId", QJsonValue::Null},
                           {"rootUri", root.isEmpty() ? QJsonValue::Null : QJsonValue(Uri(root))},
                           {"capabilities", QJsonObject{{"window", QJsonObject{{"workDoneProgress", true}}}}}};
        if (!options.isEmpty())
            params.insert("initializationOptions", options);
        const QJsonObject answer = Answer(Request("initialize", params));
        Notify("initialized");
        return answer;
    }
    // Waits until the load has ended: its progress ended, or a request answered after it.
    void WaitForLoad() { Call("workspace/symbol", QJsonObject{{"query", "\x01"}}); }

    // Ends the session as an editor does; the exit status.
    int ShutDown()
    {
        Call("shutdown");
        Notify("exit");
        return Finish();
    }
    int Finish()
    {
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(60000))
            return -1;
        return mProcess.exitStatus() == QProcess::NormalExit ? mProcess.exitCode() : -2;
    }

    const QHash<QString, QJsonArray> &Diagnostics() const { return mDiagnostics; }
    // The last diagnostics of a file, by its path however the server spells its URI: under Wine a
    // test's path has no drive letter, the server's has Z:.
    QJsonArray DiagnosticsOf(const QString &path) const
    {
        const QString wanted = QFileInfo(path).absoluteFilePath();
        for (auto it = mDiagnostics.constBegin(); it != mDiagnostics.constEnd(); ++it) {
            if (QFileInfo(QUrl(it.key()).toLocalFile()).absoluteFilePath().compare(wanted, kPathCase) == 0)
                return it.value();
        }
        return QJsonArray();
    }
    const QList<QJsonObject> &Seen() const { return mSeen; }
    QProcess &Process() { return mProcess; }

private:
#ifdef Q_OS_WIN
    static constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
    static constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif
    QProcess mProcess;
    MessageStream mStream;
    int mNextId = 1;
    QHash<QString, QJsonArray> mDiagnostics; // the last ones per URI
    QList<QJsonObject> mSeen;
};

// Locations as "file line:column-end", file names only, in the order given.
inline QStringList Places(const QJsonValue &locations)
{
    QStringList places;
    for (const QJsonValue location : locations.toArray()) {
        const QJsonObject range = location["range"].toObject();
        places.append(QStringLiteral("%1 %2:%3-%4")
                          .arg(QFileInfo(QUrl(location["uri"].toString()).toLocalFile()).fileName())
                          .arg(range["start"]["line"].toInt())
                          .arg(range["start"]["character"].toInt())
                          .arg(range["end"]["character"].toInt()));
    }
    return places;
}

inline QJsonObject At(const QString &path, int line, int character)
{
    return {{"textDocument", QJsonObject{{"uri", LspSession::Uri(path)}}},
            {"position", QJsonObject{{"line", line}, {"character", character}}}};
}
