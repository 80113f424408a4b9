#pragma once

#include "load/LoadedProject.h"
#include "lsp/MessageStream.h"
#include "lsp/ProjectIndex.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <thread>

// The language server: JSON-RPC messages in, answers and notifications out, all on the thread it
// lives on; loads of the project run on a thread of their own and hand back a ProjectIndex. Every
// answer comes from the load's one code model. A request that needs the project waits while a
// load runs (the first, or one after an edit), so that its answer is the edited text's.
class LanguageServer final : public QObject {
    Q_OBJECT
public:
    // Writes one message body (JSON, UTF-8); the caller frames it.
    using Writer = std::function<void(const QByteArray &)>;

    explicit LanguageServer(Writer write, QObject *parent = nullptr);
    ~LanguageServer() override;

    // One message, or a framing error, from the client.
    void Receive(const MessageStream::Incoming &incoming);
    // Standard input ended: the server ends as "exit" would end it.
    void InputEnded();
    // Stops a load that runs and waits for it.
    void StopWork();

signals:
    // "exit" came (or the input ended): 0 after "shutdown", else 1.
    void Finished(int exitCode);

private:
    enum class State { Uninitialized, Running, ShutDown };
    struct Document {
        QString uri;
        QString path;
        QString text;
    };
    struct LoadJob {
        QString project;
        QStringList candidates; // several projects: the one whose members hold chooseBy
        QString chooseBy;
        LoadOptions options; // but for the stop and the progress
        bool progress = false;
    };

    void Send(const QJsonObject &message);
    void Respond(const QJsonValue &id, const QJsonValue &result);
    void RespondError(const QJsonValue &id, int code, const QString &message);
    void Notify(const QString &method, const QJsonValue &params);
    void ShowMessage(int type, const QString &text);

    void HandleRequest(const QJsonObject &request);
    void HandleNotification(const QJsonObject &notification);
    void Initialize(const QJsonValue &id, const QJsonObject &params);
    // Answers a request that reads the project; false when the method is none of those.
    bool AnswerFromProject(const QJsonObject &request);
    void Cancel(const QJsonValue &id);

    void DidOpen(const QJsonObject &params);
    void DidChange(const QJsonObject &params);
    void DidClose(const QJsonObject &params);
    void DidChangeWatchedFiles(const QJsonObject &params);

    // Starts a load, or asks for another after the one that runs. full: the project files are read
    // again too.
    void Reload(bool full);
    void StartLoad(LoadJob job);
    void LoadFinished(std::shared_ptr<const ProjectIndex> index, QString chosen);
    void SendProgress(qint64 done, qint64 count);
    void PublishDiagnostics();
    bool Busy() const { return mLoading || mReloadWanted; }

    Writer mWrite;
    State mState = State::Uninitialized;
    QString mProject;
    QStringList mCandidates;
    QString mEncoding;
    int mSymbolLimit = ProjectIndex::kMostSymbols; // the most workspace symbols an answer holds, 0: all
    bool mProgressSupported = false;
    bool mWatchRegistration = false;
    int mNextRequest = 1;
    int mLoadCount = 0;

    std::shared_ptr<const ProjectIndex> mIndex;
    QHash<QString, Document> mDocuments; // by PathTools::ComparisonKey
    QSet<QString> mChangedOnDisk;        // member files changed on disk, not open
    QHash<QString, QJsonArray> mPublished;
    std::deque<QJsonObject> mWaiting; // requests waiting for a load

    std::thread mLoader;
    std::atomic<bool> mStop{false};
    bool mLoading = false;
    bool mReloadWanted = false;
    bool mFullReloadWanted = false;
    QString mProgressToken;
};
