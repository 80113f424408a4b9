/*
 * Serves the Language Server Protocol over JSON-RPC. Receive checks each incoming message and
 * routes it to HandleRequest or HandleNotification, and every reply leaves through Send and the
 * writer given at construction. Initialize records the client's capabilities and options and picks
 * the project file, or a list of candidates that the first opened file decides between. Reload and
 * StartLoad run the load on a worker thread that posts LoadFinished back to this object's thread,
 * where the new ProjectIndex replaces the old one. Requests that come during a load wait in
 * mWaiting and are replayed afterwards. Open editor texts, kept in mDocuments by comparison key,
 * stand in for the disk in reloads.
 */
#include "lsp/LanguageServer.h"

#include "Version.h"
#include "base/PathTools.h"
#include "base/SourceText.h"
#include "base/TextCodec.h"
#include "load/ProjectLoad.h"
#include "lsp/ProjectIndex.h"
#include "lsp/TextPositions.h"
#include "project/GroupFile.h"
#include "project/ProjectReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <chrono>

namespace {

// JSON-RPC's and the protocol's error codes.
enum ErrorCode {
    kInvalidRequest = -32600,
    kMethodNotFound = -32601,
    kInvalidParams = -32602,
    // The -326xx codes are JSON-RPC's own; -32002 and -32800 belong to the Language Server
    // Protocol.
    kServerNotInitialized = -32002,
    kRequestCancelled = -32800,
};
// window/showMessage types.
enum MessageType { kError = 1, kWarningMessage = 2, kInfo = 3 };

// With major 1, minor 4 and revision 2 this gives "1.4.2", sent as serverInfo.version.
QString VersionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(kestrune::kVersionMajor)
        .arg(kestrune::kVersionMinor)
        .arg(kestrune::kVersionRevision);
}

// The comparison ignores case, so "Main.VBP" and "All.vbg" both count. DidChangeWatchedFiles uses
// this to decide on a full reload.
bool IsProjectFile(const QString &path)
{
    const QString extension = PathTools::GetExtension(path);
    return extension.compare(QLatin1String("vbp"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QLatin1String("vbg"), Qt::CaseInsensitive) == 0;
}

// The project files directly in a folder with that extension.
QStringList FilesIn(const QString &folder, const QString &extension)
{
    QStringList found;
    // The folder is not searched recursively. Entries come sorted by name, so candidates from one
    // root are in alphabetical order.
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (entry.suffix().compare(extension, Qt::CaseInsensitive) == 0)
            found.append(entry.absoluteFilePath());
    }
    return found;
}

// A "file:" value goes through PathOfUri; a plain relative path is resolved against root. For
// example, "src/app.vbp" with root "/work" gives "/work/src/app.vbp". With an empty root a
// relative path stays relative, and an empty result is returned uncleaned.
QString PathOfValue(const QString &value, const QString &root)
{
    QString path = value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? PathOfUri(value) : value;
    if (!path.isEmpty() && QFileInfo(path).isRelative() && !root.isEmpty())
        path = QDir(root).absoluteFilePath(path);
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

// A position in a file. -1 marks a line or character the request did not give.
struct TextPlace {
    QString path;
    int line = -1;
    int character = -1;
    // A place is usable only with a path and both coordinates at zero or above. Negative numbers
    // sent by a client fail here as well.
    bool IsValid() const { return !path.isEmpty() && line >= 0 && character >= 0; }
};

TextPlace PlaceOf(const QJsonObject &document, const QJsonObject &position)
{
    TextPlace place;
    place.path = PathOfUri(document.value(QLatin1String("uri")).toString());
    // Both coordinates must be JSON numbers; otherwise the place keeps -1 and is rejected by
    // IsValid.
    if (position.value(QLatin1String("line")).isDouble() && position.value(QLatin1String("character")).isDouble()) {
        place.line = position.value(QLatin1String("line")).toInt();
        place.character = position.value(QLatin1String("character")).toInt();
    }
    return place;
}

// The place of a request's params: textDocument and position, or a call hierarchy item's uri and
// the start of its name.
TextPlace PlaceOfParams(const QJsonObject &params)
{
    // A call hierarchy item carries its own "uri", so PlaceOf can read the item as the document.
    if (params.contains(QLatin1String("item"))) {
        const QJsonObject item = params.value(QLatin1String("item")).toObject();
        return PlaceOf(item,
                       item.value(QLatin1String("selectionRange")).toObject().value(QLatin1String("start")).toObject());
    }
    return PlaceOf(params.value(QLatin1String("textDocument")).toObject(),
                   params.value(QLatin1String("position")).toObject());
}

} // namespace

// Nothing is loaded until initialize arrives.
LanguageServer::LanguageServer(Writer write, QObject *parent) : QObject(parent), mWrite(std::move(write)) {}

LanguageServer::~LanguageServer()
{
    // The worker thread's lambda captures this, so it must be joined before the object goes away.
    StopWork();
}

void LanguageServer::StopWork()
{
    // The flag is set before joining because it is the load's stop flag, so a running load can end
    // early instead of running to completion.
    mStop = true;
    if (mLoader.joinable())
        mLoader.join();
}

// --- Sending --------------------------------------------------------------------------------------

void LanguageServer::Send(const QJsonObject &message)
{
    // Every outgoing message gets "jsonrpc": "2.0" and is written as compact JSON.
    QJsonObject whole = message;
    whole.insert(QStringLiteral("jsonrpc"), QStringLiteral("2.0"));
    mWrite(QJsonDocument(whole).toJson(QJsonDocument::Compact));
}

void LanguageServer::Respond(const QJsonValue &id, const QJsonValue &result)
{
    Send({{QStringLiteral("id"), id}, {QStringLiteral("result"), result}});
}

void LanguageServer::RespondError(const QJsonValue &id, int code, const QString &message)
{
    Send(
        {{QStringLiteral("id"), id},
         {QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}});
}

void LanguageServer::Notify(const QString &method, const QJsonValue &params)
{
    Send({{QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
}

void LanguageServer::ShowMessage(int type, const QString &text)
{
    Notify(QStringLiteral("window/showMessage"),
           QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("message"), text}});
}

// --- Receiving ------------------------------------------------------------------------------------

void LanguageServer::Receive(const MessageStream::Incoming &incoming)
{
    if (!incoming.error.isEmpty()) {
        // A stream-level failure has no id to answer, so the error goes out with a null id.
        RespondError(QJsonValue::Null, incoming.errorCode, incoming.error);
        return;
    }
    const QJsonObject &message = incoming.message;
    const QJsonValue id = message.value(QLatin1String("id"));
    const QJsonValue method = message.value(QLatin1String("method"));
    // Requests sent by this server use string ids ("kestrune/watch", "kestrune/load/N"). The
    // client's replies to them are dropped here unread.
    if (method.isUndefined() && !id.isUndefined())
        return; // the client's answer to a request of ours
    // An absent id makes a notification. A null, boolean or object id is invalid: {"id": null,
    // "method": "x"} gets InvalidRequest with a null id.
    const bool validId = id.isUndefined() || id.isDouble() || id.isString();
    if (!method.isString() || !validId) {
        RespondError(validId && !id.isUndefined() ? id : QJsonValue::Null, kInvalidRequest,
                     QStringLiteral("a message needs a method and an id that is a number or a string"));
        return;
    }
    if (id.isUndefined())
        HandleNotification(message);
    else
        HandleRequest(message);
}

void LanguageServer::InputEnded()
{
    // The exit code is 0 only if shutdown was received before input ended; the exit notification
    // uses the same rule.
    emit Finished(mState == State::ShutDown ? 0 : 1);
}

void LanguageServer::HandleRequest(const QJsonObject &request)
{
    const QJsonValue id = request.value(QLatin1String("id"));
    const QString method = request.value(QLatin1String("method")).toString();
    const QJsonValue paramsValue = request.value(QLatin1String("params"));
    // Absent, object and array params pass this check. An array then reads as an empty object
    // through toObject.
    if (!paramsValue.isUndefined() && !paramsValue.isObject() && !paramsValue.isArray()) {
        RespondError(id, kInvalidParams, QStringLiteral("params must be an object"));
        return;
    }
    // Only the first initialize is accepted; Initialize moves the state to Running.
    if (method == QLatin1String("initialize")) {
        if (mState != State::Uninitialized)
            RespondError(id, kInvalidRequest, QStringLiteral("initialize came twice"));
        else
            Initialize(id, paramsValue.toObject());
        return;
    }
    // These checks come after initialize's, so before initialization only initialize itself is
    // answered normally.
    if (mState == State::Uninitialized) {
        RespondError(id, kServerNotInitialized, QStringLiteral("the server is not initialized"));
        return;
    }
    if (mState == State::ShutDown) {
        RespondError(id, kInvalidRequest, QStringLiteral("the server is shut down"));
        return;
    }
    // After this, every request except initialize gets InvalidRequest and notifications other than
    // exit are dropped. The load is only flagged to stop, not joined; its LoadFinished still ends
    // the progress but installs nothing.
    if (method == QLatin1String("shutdown")) {
        // A load that runs is stopped; what waits for it is answered as cancelled.
        mState = State::ShutDown;
        mStop = true;
        for (const QJsonObject &waiting : std::exchange(mWaiting, {}))
            RespondError(waiting.value(QLatin1String("id")), kRequestCancelled,
                         QStringLiteral("the server shuts down"));
        Respond(id, QJsonValue::Null);
        return;
    }
    // Queued in arrival order. LoadFinished replays them through HandleRequest, so initialize and
    // shutdown, which are handled above, never wait here.
    if (Busy()) {
        // Answered once the load that runs (and any asked for after it) has ended.
        mWaiting.push_back(request);
        return;
    }
    // AnswerFromProject returns false only for a method it does not know.
    if (!AnswerFromProject(request))
        RespondError(id, kMethodNotFound, QStringLiteral("unknown method: %1").arg(method));
}

bool LanguageServer::AnswerFromProject(const QJsonObject &request)
{
    const QJsonValue id = request.value(QLatin1String("id"));
    const QString method = request.value(QLatin1String("method")).toString();
    const QJsonObject params = request.value(QLatin1String("params")).toObject();
    const ProjectIndex *index = mIndex.get();

    if (method == QLatin1String("workspace/symbol")) {
        // matched counts every match, not just those returned. With a limit of 100 and 250
        // matches, the log says "250 件中 100 件"; with a limit of 0 no log is sent.
        int matched = 0;
        const QJsonArray symbols =
            index ? index->WorkspaceSymbols(params.value(QLatin1String("query")).toString(), mSymbolLimit, &matched)
                  : QJsonArray();
        // The answer has no way to say it is cut short (only a completion list has): the log, sent
        // before it, says so.
        if (mSymbolLimit > 0 && matched > mSymbolLimit)
            Notify(QStringLiteral("window/logMessage"),
                   QJsonObject{
                       {QStringLiteral("type"), kInfo},
                       {QStringLiteral("message"),
                        QCoreApplication::translate("LanguageServer", "workspace/symbol: %1 件中 %2 件を返しました "
                                                                      "(initializationOptions.workspaceSymbolLimit)")
                            .arg(matched)
                            .arg(mSymbolLimit)}});
        Respond(id, symbols);
        return true;
    }
    if (method == QLatin1String("textDocument/documentSymbol")) {
        // Without an index the answer is an empty array rather than an error.
        const QString path = PathOfUri(params.value(QLatin1String("textDocument"))[QLatin1String("uri")].toString());
        Respond(id, index ? index->DocumentSymbols(path) : QJsonArray());
        return true;
    }
    // The methods that all need a file and a position, and all dispatch on the same three values.
    static const QStringList placeMethods = {
        QStringLiteral("textDocument/definition"),     QStringLiteral("textDocument/references"),
        QStringLiteral("textDocument/hover"),          QStringLiteral("textDocument/prepareCallHierarchy"),
        QStringLiteral("callHierarchy/incomingCalls"), QStringLiteral("callHierarchy/outgoingCalls")};
    if (!placeMethods.contains(method))
        return false;
    const TextPlace place = PlaceOfParams(params);
    // A missing or non-file URI (empty path) or a position without numeric line and character ends
    // here.
    if (!place.IsValid()) {
        RespondError(id, kInvalidParams, QStringLiteral("%1 needs a file: URI and a position").arg(method));
        return true;
    }
    if (!index) {
        // With no index to ask, hover answers null and the list-returning methods answer an empty
        // array.
        Respond(id, method == QLatin1String("textDocument/hover") ? QJsonValue::Null : QJsonValue(QJsonArray()));
        return true;
    }
    if (method == QLatin1String("textDocument/definition"))
        Respond(id, index->Definition(place.path, place.line, place.character));
    else if (method == QLatin1String("textDocument/references"))
        Respond(id, index->References(
                        place.path, place.line, place.character,
                        params.value(QLatin1String("context"))[QLatin1String("includeDeclaration")].toBool()));
    else if (method == QLatin1String("textDocument/hover"))
        Respond(id, index->Hover(place.path, place.line, place.character));
    else if (method == QLatin1String("textDocument/prepareCallHierarchy"))
        Respond(id, index->PrepareCallHierarchy(place.path, place.line, place.character));
    else if (method == QLatin1String("callHierarchy/incomingCalls"))
        Respond(id, index->IncomingCalls(place.path, place.line, place.character));
    else
        Respond(id, index->OutgoingCalls(place.path, place.line, place.character));
    return true;
}

void LanguageServer::Cancel(const QJsonValue &id)
{
    // Only requests still waiting can be cancelled. Ids are compared as JSON values, so 7 and "7"
    // do not match, and only the first match is removed.
    for (auto it = mWaiting.begin(); it != mWaiting.end(); ++it) {
        if (it->value(QLatin1String("id")) == id) {
            mWaiting.erase(it);
            RespondError(id, kRequestCancelled, QStringLiteral("cancelled"));
            return;
        }
    }
    // Answered already, or never asked: nothing to do.
}

void LanguageServer::HandleNotification(const QJsonObject &notification)
{
    const QString method = notification.value(QLatin1String("method")).toString();
    const QJsonObject params = notification.value(QLatin1String("params")).toObject();
    // exit is honoured in every state. It stops and joins any load before Finished is emitted.
    if (method == QLatin1String("exit")) {
        StopWork();
        emit Finished(mState == State::ShutDown ? 0 : 1);
        return;
    }
    if (mState != State::Running)
        return; // before initialize and after shutdown, notifications are dropped
    if (method == QLatin1String("initialized")) {
        // Registration is sent only when the client says it supports dynamic registration for
        // watched files. The request id equals the registration id, so the client's reply is
        // dropped by Receive.
        if (mWatchRegistration) {
            const QJsonObject watcher{
                {QStringLiteral("globPattern"),
                 QStringLiteral("**/*.{vbp,vbg,bas,cls,frm,ctl,pag,dob,dsr,VBP,VBG,BAS,CLS,FRM,CTL}")}};
            Send({{QStringLiteral("id"), QStringLiteral("kestrune/watch")},
                  {QStringLiteral("method"), QStringLiteral("client/registerCapability")},
                  {QStringLiteral("params"),
                   QJsonObject{{QStringLiteral("registrations"),
                                QJsonArray{QJsonObject{
                                    {QStringLiteral("id"), QStringLiteral("kestrune/watch")},
                                    {QStringLiteral("method"), QStringLiteral("workspace/didChangeWatchedFiles")},
                                    {QStringLiteral("registerOptions"),
                                     QJsonObject{{QStringLiteral("watchers"), QJsonArray{watcher}}}}}}}}}});
        }
    } else if (method == QLatin1String("$/cancelRequest")) {
        Cancel(params.value(QLatin1String("id")));
    } else if (method == QLatin1String("textDocument/didOpen")) {
        DidOpen(params);
    } else if (method == QLatin1String("textDocument/didChange")) {
        DidChange(params);
    } else if (method == QLatin1String("textDocument/didClose")) {
        DidClose(params);
    } else if (method == QLatin1String("workspace/didChangeWatchedFiles")) {
        DidChangeWatchedFiles(params);
    }
    // didSave: the text is the editor's already. Anything else ("$/..." included) is not answered.
}

// --- The project ----------------------------------------------------------------------------------

void LanguageServer::Initialize(const QJsonValue &id, const QJsonObject &params)
{
    // The state is Running before the answer is sent, so requests that follow are not refused as
    // uninitialized.
    mState = State::Running;
    const QJsonObject capabilities = params.value(QLatin1String("capabilities")).toObject();
    // Progress is reported only if the client declares window.workDoneProgress.
    mProgressSupported = capabilities.value(QLatin1String("window"))[QLatin1String("workDoneProgress")].toBool();
    mWatchRegistration =
        capabilities
            .value(QLatin1String(
                "workspace"))[QLatin1String("didChangeWatchedFiles")][QLatin1String("dynamicRegistration")]
            .toBool();

    // Roots come from workspaceFolders; only when none gives a path does rootUri count, and only
    // then rootPath, which is a plain path, not a URI.
    QStringList roots;
    for (const QJsonValue folder : params.value(QLatin1String("workspaceFolders")).toArray())
        if (const QString path = PathOfUri(folder[QLatin1String("uri")].toString()); !path.isEmpty())
            roots.append(path);
    if (roots.isEmpty()) {
        if (const QString root = PathOfUri(params.value(QLatin1String("rootUri")).toString()); !root.isEmpty())
            roots.append(root);
        else if (const QString rootPath = params.value(QLatin1String("rootPath")).toString(); !rootPath.isEmpty())
            roots.append(rootPath);
    }

    const QJsonObject options = params.value(QLatin1String("initializationOptions")).toObject();
    QStringList problems;
    // Reset on every initialize, so an unknown encoding option leaves windows-31j, with a warning.
    mEncoding = QStringLiteral("windows-31j");
    if (const QJsonValue limit = options.value(QLatin1String("workspaceSymbolLimit")); limit.isDouble())
        mSymbolLimit = std::max(0, limit.toInt());
    if (const QString encoding = options.value(QLatin1String("encoding")).toString(); !encoding.isEmpty()) {
        if (TextCodec::IsKnownEncoding(TextCodec::ConverterName(encoding)))
            mEncoding = TextCodec::ConverterName(encoding);
        else
            problems.append(QCoreApplication::translate("LanguageServer",
                                                        "知らないエンコーディングです: %1 (windows-31j で読みます)")
                                .arg(encoding));
    }
    if (const QString project = options.value(QLatin1String("project")).toString(); !project.isEmpty()) {
        // roots.value(0) is empty when no root was found, so a relative project path then stays
        // relative.
        mProject = PathOfValue(project, roots.value(0));
    } else {
        QStringList groups, projects;
        for (const QString &root : roots) {
            groups += FilesIn(root, QStringLiteral("vbg"));
            projects += FilesIn(root, QStringLiteral("vbp"));
        }
        // Exactly one .vbg wins outright. With no .vbg the .vbp files are used; several .vbg files
        // become the candidates and the .vbp files are ignored. For example, 0 groups and 3
        // projects give three candidates for the first opened file to choose among.
        const QStringList &found = groups.size() == 1 ? groups : (groups.isEmpty() ? projects : groups);
        if (found.size() == 1)
            mProject = found.front();
        else if (found.size() > 1)
            mCandidates = found;
        else
            problems.append(QCoreApplication::translate(
                "LanguageServer", "プロジェクト (.vbp または .vbg) が見つかりません。initializationOptions.project "
                                  "で指定してください"));
    }

    // change 2 is incremental sync: DidChange applies each range edit through ApplyChange. Saves
    // carry no text.
    const QJsonObject sync{{QStringLiteral("openClose"), true},
                           {QStringLiteral("change"), 2},
                           {QStringLiteral("save"), QJsonObject{{QStringLiteral("includeText"), false}}}};
    // Positions are counted in UTF-16 code units, the same unit QString indexes in.
    const QJsonObject serverCapabilities{{QStringLiteral("positionEncoding"), QStringLiteral("utf-16")},
                                         {QStringLiteral("textDocumentSync"), sync},
                                         {QStringLiteral("definitionProvider"), true},
                                         {QStringLiteral("referencesProvider"), true},
                                         {QStringLiteral("callHierarchyProvider"), true},
                                         {QStringLiteral("documentSymbolProvider"), true},
                                         {QStringLiteral("workspaceSymbolProvider"), true},
                                         {QStringLiteral("hoverProvider"), true}};
    // The answer goes out before any warning and before the load starts, as initialize must be
    // answered first.
    Respond(id, QJsonObject{
                    {QStringLiteral("capabilities"), serverCapabilities},
                    {QStringLiteral("serverInfo"), QJsonObject{{QStringLiteral("name"), QStringLiteral("kestrune-lsp")},
                                                               {QStringLiteral("version"), VersionText()}}}});
    for (const QString &problem : problems)
        ShowMessage(kWarningMessage, problem);
    // The first load is a full one, with progress if the client supports it.
    if (!mProject.isEmpty())
        Reload(true);
}

void LanguageServer::Reload(bool full)
{
    // With candidates pending, mProject stays empty until DidOpen's choosing load sets it.
    if (mProject.isEmpty())
        return; // none yet: the first opened file chooses it
    // Reloads asked for during a load collapse into one. It is full if any of them was full, and
    // LoadFinished starts it.
    if (mLoading) {
        mReloadWanted = true;
        mFullReloadWanted = mFullReloadWanted || full;
        return;
    }
    LoadJob job;
    job.project = mProject;
    job.progress = full && mProgressSupported;
    // What the last load read is read again only where it changed: the members changed on disk
    // (and the project files, in a full reload); an open member is the editor's text.
    QHash<QString, QString> openTexts;
    // Open documents' texts are handed to the load so members being edited are indexed as the
    // editor has them.
    for (auto it = mDocuments.cbegin(); it != mDocuments.cend(); ++it)
        openTexts.insert(it.key(), it->text);
    // The first load has no index to reuse and takes plain options. Later ones let the previous
    // index decide what to read again. mChangedOnDisk is cleared once handed over, so each change
    // is reported once.
    job.options = mIndex ? mIndex->ReloadOptions(mEncoding, full, openTexts, mChangedOnDisk)
                         : ProjectIndex::LoadOptionsFor(mEncoding);
    mChangedOnDisk.clear();
    StartLoad(std::move(job));
}

void LanguageServer::StartLoad(LoadJob job)
{
    // Assigning to a joinable std::thread terminates the program. The previous worker has already
    // posted its result but may not have returned yet, so it is joined first.
    if (mLoader.joinable())
        mLoader.join();
    mLoading = true;
    mReloadWanted = false;
    mFullReloadWanted = false;
    // Cleared for this load, since StopWork or shutdown may have set it earlier.
    mStop = false;
    if (job.progress) {
        // A fresh token per load, e.g. "kestrune/load/3" for the third. The create request uses it
        // as its id, so the reply is ignored, and "begin" follows without waiting for that reply.
        mProgressToken = QStringLiteral("kestrune/load/%1").arg(++mLoadCount);
        Send({{QStringLiteral("id"), mProgressToken},
              {QStringLiteral("method"), QStringLiteral("window/workDoneProgress/create")},
              {QStringLiteral("params"), QJsonObject{{QStringLiteral("token"), mProgressToken}}}});
        Notify(QStringLiteral("$/progress"),
               QJsonObject{{QStringLiteral("token"), mProgressToken},
                           {QStringLiteral("value"),
                            QJsonObject{{QStringLiteral("kind"), QStringLiteral("begin")},
                                        {QStringLiteral("title"),
                                         QCoreApplication::translate("LanguageServer", "プロジェクトを読んでいます")},
                                        {QStringLiteral("percentage"), 0}}}});
    }
    // The worker touches the server only through mStop and calls queued to this object's thread.
    // All other state is changed only where LoadFinished and SendProgress run.
    mLoader = std::thread([this, job = std::move(job)] {
        LoadOptions options = job.options;
        options.stop = &mStop;
        if (job.progress) {
            // Starting one second back lets the first progress report through the 100 ms throttle.
            auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
            // At most one report per 100 ms is posted. Each goes to the server's thread, where
            // SendProgress drops it if the load has already finished.
            options.progress = [this, last](const LoadProgress &progress) mutable {
                const auto now = std::chrono::steady_clock::now();
                if (now - last < std::chrono::milliseconds(100))
                    return;
                last = now;
                const qint64 done = progress.index, count = progress.count;
                QMetaObject::invokeMethod(
                    this, [this, done, count] { SendProgress(done, count); }, Qt::QueuedConnection);
            };
        }
        // A choosing load has no project but candidates. Each is read cheaply, without calls or
        // the procedure list, just to list its source files, and the first that lists chooseBy
        // wins. If none does, an empty LoadedProject is indexed and the chosen path stays empty.
        QString project = job.project;
        // Several projects: the first whose members hold the file opened first.
        for (const QString &candidate : job.candidates) {
            LoadOptions look;
            look.encoding = job.options.encoding;
            look.switches.Call = false;
            look.readCalls = false;
            look.listProcedures = false;
            look.stop = &mStop;
            const LoadedProject listed = LoadProject(candidate, look);
            for (const QString &file : listed.sourceFiles)
                if (PathTools::SamePath(file, job.chooseBy))
                    project = candidate;
            if (!project.isEmpty())
                break;
        }
        auto index =
            std::make_shared<const ProjectIndex>(project.isEmpty() ? LoadedProject() : LoadProject(project, options));
        QMetaObject::invokeMethod(
            this, [this, index, project] { LoadFinished(index, project); }, Qt::QueuedConnection);
    });
}

void LanguageServer::SendProgress(qint64 done, qint64 count)
{
    // Reports after the end of the load or without a token are dropped; count 0 would divide by
    // zero. For example, done 37 of count 120 sends "37 / 120" and 30, and min keeps the
    // percentage at 100 at most.
    if (!mLoading || mProgressToken.isEmpty() || count <= 0)
        return;
    Notify(QStringLiteral("$/progress"),
           QJsonObject{{QStringLiteral("token"), mProgressToken},
                       {QStringLiteral("value"),
                        QJsonObject{{QStringLiteral("kind"), QStringLiteral("report")},
                                    {QStringLiteral("message"), QStringLiteral("%1 / %2").arg(done).arg(count)},
                                    {QStringLiteral("percentage"),
                                     static_cast<int>(std::min<qint64>(100, done * 100 / count))}}}});
}

void LanguageServer::LoadFinished(std::shared_ptr<const ProjectIndex> index, QString chosen)
{
    // Cleared first so that Reload, further down, can start the next load.
    mLoading = false;
    if (!mProgressToken.isEmpty()) {
        Notify(QStringLiteral("$/progress"),
               QJsonObject{{QStringLiteral("token"), mProgressToken},
                           {QStringLiteral("value"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("end")}}}});
        mProgressToken.clear();
    }
    // After shutdown the new index is discarded; it and the previous one are released when this
    // returns.
    if (mState == State::ShutDown)
        return;
    // Only a choosing load arrives with mProject empty. Its chosen path becomes the project; if it
    // is empty, the candidates are gone and the queued requests are cleared.
    if (mProject.isEmpty()) {
        mCandidates.clear();
        mProject = chosen;
        if (mProject.isEmpty()) {
            ShowMessage(kWarningMessage,
                        QCoreApplication::translate("LanguageServer", "開いたファイルを含むプロジェクトがありません"));
            mWaiting.clear();
            return;
        }
    }
    // Marks the first successful exchange, which alone checks open documents against what was
    // read.
    const bool first = !mIndex;
    // The last index goes once the new diagnostics and the answers waiting are sent: freeing a
    // large project's index takes a while.
    const std::shared_ptr<const ProjectIndex> previous = std::exchange(mIndex, std::move(index));
    // A failed load still replaces the index; its problems are joined with "; " into one error
    // message.
    if (!mIndex->Project().loaded) {
        QStringList messages;
        for (const Problem &problem : mIndex->Project().problems)
            messages.append(problem.ToString());
        ShowMessage(kError, QCoreApplication::translate("LanguageServer", "プロジェクトを読めません: %1")
                                .arg(messages.join(QStringLiteral("; "))));
    } else if (first) {
        // An open member whose editor text is not what the load read from the disk is read again.
        for (const Document &document : std::as_const(mDocuments)) {
            // One file can hold several members; any whose loaded text differs from the editor's
            // asks for a reload.
            for (const std::int32_t member : mIndex->MembersOfFile(document.path)) {
                const auto text = mIndex->Project().files
                                      ? mIndex->Project().files->MemberText(mIndex->FileOfMember(member))
                                      : nullptr;
                if (!text || text->Text() != document.text)
                    mReloadWanted = true;
            }
        }
    }
    // A pending reload starts before diagnostics are published or waiting requests are answered.
    // Those then wait for the next LoadFinished, and the full flag is consumed here.
    if (mReloadWanted) {
        mReloadWanted = false;
        Reload(std::exchange(mFullReloadWanted, false));
        return;
    }
    PublishDiagnostics();
    // Replays stop as soon as a replayed request makes the server busy again; the rest stay queued
    // in order.
    while (!mWaiting.empty() && !Busy()) {
        const QJsonObject request = mWaiting.front();
        mWaiting.pop_front();
        HandleRequest(request);
    }
}

void LanguageServer::PublishDiagnostics()
{
    // Sends only what changed since the last publish. A file that had diagnostics but has none now
    // gets one empty list and is then forgotten; for example, "a.bas" with two diagnostics before
    // and none now gets [] once.
    QHash<QString, QJsonArray> now = mIndex ? mIndex->Diagnostics() : QHash<QString, QJsonArray>();
    // A file keeps its diagnostics until it gets others; one whose diagnostics went gets none.
    for (auto it = mPublished.cbegin(); it != mPublished.cend(); ++it)
        if (!now.contains(it.key()))
            now.insert(it.key(), QJsonArray());
    QHash<QString, QJsonArray> published;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto before = mPublished.constFind(it.key());
        if (before == mPublished.cend() || before.value() != it.value()) {
            // An open document is addressed by the URI the client sent, so the client matches it
            // to its own document.
            const auto open = mDocuments.constFind(PathTools::ComparisonKey(it.key()));
            Notify(QStringLiteral("textDocument/publishDiagnostics"),
                   QJsonObject{{QStringLiteral("uri"), open != mDocuments.cend() ? open->uri : UriOfPath(it.key())},
                               {QStringLiteral("diagnostics"), it.value()}});
        }
        if (!it.value().isEmpty())
            published.insert(it.key(), it.value());
    }
    // Only files with diagnostics are kept, so an unchanged empty file is never sent again.
    mPublished = std::move(published);
}

// --- Editing --------------------------------------------------------------------------------------

void LanguageServer::DidOpen(const QJsonObject &params)
{
    const QJsonObject item = params.value(QLatin1String("textDocument")).toObject();
    Document document;
    document.uri = item.value(QLatin1String("uri")).toString();
    document.path = PathOfUri(document.uri);
    document.text = item.value(QLatin1String("text")).toString();
    if (document.path.isEmpty())
        return;
    // Keyed by comparison key, so reopening the same file, however its path is spelled, replaces
    // the earlier entry.
    const QString key = PathTools::ComparisonKey(document.path);
    mDocuments.insert(key, document);
    // The first file opened while candidates wait, and no load runs, starts the load that chooses
    // the project by it.
    if (mProject.isEmpty() && !mCandidates.isEmpty() && !mLoading) {
        LoadJob job;
        job.candidates = mCandidates;
        job.chooseBy = document.path;
        job.options = ProjectIndex::LoadOptionsFor(mEncoding);
        job.progress = mProgressSupported;
        StartLoad(std::move(job));
        return;
    }
    if (!mIndex || mIndex->MembersOfFile(document.path).empty())
        return; // outside the project, or before the first load, which compares what it read
    // Only the file's first member is compared with the editor's text; a difference triggers a
    // partial reload.
    const auto text =
        mIndex->Project().files
            ? mIndex->Project().files->MemberText(mIndex->FileOfMember(mIndex->MembersOfFile(document.path).front()))
            : nullptr;
    if (!text || text->Text() != document.text)
        Reload(false);
}

void LanguageServer::DidChange(const QJsonObject &params)
{
    const QString path = PathOfUri(params.value(QLatin1String("textDocument"))[QLatin1String("uri")].toString());
    // Changes to a document never opened are ignored.
    const auto found = mDocuments.find(PathTools::ComparisonKey(path));
    if (found == mDocuments.end())
        return;
    for (const QJsonValue change : params.value(QLatin1String("contentChanges")).toArray()) {
        // Changes apply in order. One that fails is reported and skipped, and the rest are still
        // applied to the text.
        if (!ApplyChange(found->text, change.toObject()))
            ShowMessage(kWarningMessage,
                        QCoreApplication::translate("LanguageServer", "読めない変更を無視しました: %1").arg(path));
    }
    // Only a file that is a project member causes a reload.
    if (mIndex && !mIndex->MembersOfFile(path).empty())
        Reload(false);
}

void LanguageServer::DidClose(const QJsonObject &params)
{
    const QString path = PathOfUri(params.value(QLatin1String("textDocument"))[QLatin1String("uri")].toString());
    const QString key = PathTools::ComparisonKey(path);
    if (!mDocuments.remove(key))
        return;
    // The file is the disk's again.
    if (mIndex && !mIndex->MembersOfFile(path).empty()) {
        // Marked changed on disk so the reload reads the file from disk instead of keeping the
        // editor's last text.
        mChangedOnDisk.insert(key);
        Reload(false);
    }
}

void LanguageServer::DidChangeWatchedFiles(const QJsonObject &params)
{
    bool full = false;
    bool member = false;
    for (const QJsonValue change : params.value(QLatin1String("changes")).toArray()) {
        const QString path = PathOfUri(change[QLatin1String("uri")].toString());
        if (path.isEmpty())
            continue;
        // A project or group file the index holds forces a full reload. A member file counts only
        // when it is not open, since an open member's text is the editor's.
        if (IsProjectFile(path) && mIndex && mIndex->HoldsFile(path)) {
            full = true;
        } else if (mIndex && !mIndex->MembersOfFile(path).empty()) {
            const QString key = PathTools::ComparisonKey(path);
            if (!mDocuments.contains(key)) {
                mChangedOnDisk.insert(key);
                member = true;
            }
        }
    }
    // One reload per notification, however many files changed.
    if (full || member)
        Reload(full);
}
