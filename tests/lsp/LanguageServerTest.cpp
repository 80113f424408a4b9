// kestrune-lsp driven as a process through JSON-RPC: each request on a bundled sample with the
// answer it must give, each bad input with its error, an edit read again, a cancel, the ends.

#include "LspSession.h"

#include "base/TextCodec.h"
#include "cli/ReportRun.h"
#include "support/SampleGroup.h"
#include "support/TempProject.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

// Tests that only read use the sample folder as it is; the edit test works on a copy made by
// CopyOf.
const QString kOrders = QStringLiteral(KESTRUNE_SAMPLES_DIR "/Orders");

QString Orders(const QString &file)
{
    return kOrders + u'/' + file;
}

// The sample copied where a test may change it.
QString CopyOf(const QString &from, const QString &to)
{
    // mkpath also makes any missing parent folders; only files are copied, not subfolders, and
    // QFile::copy does not overwrite a file that is already there, so the target should be a fresh
    // folder.
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files))
        QFile::copy(entry.absoluteFilePath(), to + u'/' + entry.fileName());
    return to;
}

QString DiskText(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // Decoded as code page 932 so that the text sent in didOpen matches the sample files' bytes.
    return TextCodec::Decode(file.readAll(), QStringLiteral("windows-31j"));
}

// Incoming calls as "Caller file line:column-end" of each call site (in the caller's file).
QStringList IncomingCalls(const QJsonValue &calls)
{
    QStringList lines;
    // Each incoming call can carry several fromRanges, one output line per range; Places takes an
    // array of Location objects, so each range is wrapped with the caller's uri in a one-element
    // array and its single string is taken, e.g. "PostOrder modOrders.bas 78:9-18".
    for (const QJsonValue call : calls.toArray()) {
        const QJsonObject from = call["from"].toObject();
        for (const QJsonValue range : call["fromRanges"].toArray())
            lines.append(from["name"].toString() + u' ' +
                         Places(QJsonArray{QJsonObject{{"uri", from["uri"]}, {"range", range}}}).front());
    }
    return lines;
}

// Names in the order of the answer, for document symbols, workspace symbols and call hierarchy
// items alike.
QStringList Names(const QJsonValue &symbols)
{
    QStringList names;
    for (const QJsonValue symbol : symbols.toArray())
        names.append(symbol["name"].toString());
    return names;
}

QString Hover(const QJsonValue &hover)
{
    // The hover text sits in contents.value; a null answer gives an empty string.
    return hover["contents"]["value"].toString();
}

int ErrorCode(const QJsonObject &answer)
{
    // Gives 0 when the answer has no error object; the codes below are the JSON-RPC and LSP ones:
    // -32700 parse error, -32600 invalid request, -32601 method not found, -32602 invalid params,
    // -32002 server not initialized, -32800 request cancelled.
    return answer.value("error").toObject().value("code").toInt();
}

// A substring match, so a test can look for part of a message without the rest of it.
bool HasMessage(const QJsonArray &diagnostics, const QString &text)
{
    for (const QJsonValue d : diagnostics)
        if (d["message"].toString().contains(text))
            return true;
    return false;
}

} // namespace

TEST(LanguageServer, AnswersEachRequestOnTheSample)
{
    LspSession lsp;
    const QJsonObject init = lsp.Initialize(kOrders);
    EXPECT_TRUE(init["result"]["capabilities"]["callHierarchyProvider"].toBool());
    // With utf-16 as the position encoding, every character offset in requests and answers counts
    // UTF-16 code units.
    EXPECT_EQ(init["result"]["capabilities"]["positionEncoding"].toString(), "utf-16");

    const QString orders = Orders("modOrders.bas");
    const QString util = Orders("modUtil.bas");
    // show turns the raw result into strings; the list is compared in order, so the server's order
    // counts.
    struct Case {
        const char *what;
        QString method;
        QJsonObject params;
        std::function<QStringList(const QJsonValue &)> show;
        QStringList expected;
    };
    // includeDeclaration decides whether the declaring site is listed among the references.
    const auto withContext = [](QJsonObject at, bool declaration) {
        at.insert("context", QJsonObject{{"includeDeclaration", declaration}});
        return at;
    };
    // Lines and characters are zero-based in At and in the strings Places gives, so At(orders, 78,
    // 12) falls inside the call SaveOrder at 78:9-18, and At(orders, 16, 18) inside its declaring
    // name at 16:16-25.
    const std::vector<Case> cases = {
        {"a call's definition is the Function",
         "textDocument/definition",
         At(orders, 78, 12),
         Places,
         {"modOrders.bas 16:16-25"}},
        {"a constant's definition", "textDocument/definition", At(util, 22, 30), Places, {"modUtil.bas 7:13-21"}},
        {"a property read goes to its Get in the class",
         "textDocument/definition",
         At(orders, 53, 25),
         Places,
         {"clsOrder.cls 15:20-29"}},
        {"a declaring name is its own definition",
         "textDocument/definition",
         At(orders, 16, 18),
         Places,
         {"modOrders.bas 16:16-25"}},
        {"a keyword names nothing", "textDocument/definition", At(orders, 78, 1), Places, {}},
        {"references with the declaration",
         "textDocument/references",
         withContext(At(orders, 16, 18), true),
         Places,
         {"modOrders.bas 16:16-25", "modOrders.bas 78:9-18"}},
        {"references without the declaration",
         "textDocument/references",
         withContext(At(orders, 78, 12), false),
         Places,
         {"modOrders.bas 78:9-18"}},
        {"a constant's references across members",
         "textDocument/references",
         withContext(At(util, 7, 15), false),
         Places,
         {"modUtil.bas 22:28-36"}},
        {"the call hierarchy's item", "textDocument/prepareCallHierarchy", At(orders, 78, 12), Names, {"SaveOrder"}},
        {"a property's item says its accessor",
         "textDocument/prepareCallHierarchy",
         At(orders, 53, 25),
         Names,
         {"LineCount/Get"}},
        {"a file outside the project answers nothing",
         "textDocument/definition",
         At(QDir::tempPath() + "/elsewhere.bas", 0, 0),
         Places,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.show(lsp.Call(c.method, c.params)), c.expected);
    }

    // The item for SaveOrder, taken from its declaring name; it is then sent back as it is in both
    // hierarchy requests.
    const QJsonObject item =
        lsp.Call("textDocument/prepareCallHierarchy", At(orders, 16, 18)).toArray().first().toObject();
    EXPECT_EQ(IncomingCalls(lsp.Call("callHierarchy/incomingCalls", {{"item", item}})),
              QStringList{"PostOrder modOrders.bas 78:9-18"});
    const QJsonArray outgoing = lsp.Call("callHierarchy/outgoingCalls", {{"item", item}}).toArray();
    QStringList callees;
    for (const QJsonValue call : outgoing)
        callees.append(call["to"]["name"].toString());
    // Compared in the order the server gives, not sorted.
    EXPECT_EQ(callees, QStringList({"ValidateOrder", "BeginTrans", "ExecuteSql", "SqlQuote", "CommitTrans",
                                    "RollbackTrans", "NewOrderNo"}));

    const QString hover = Hover(lsp.Call("textDocument/hover", At(orders, 78, 12)));
    EXPECT_TRUE(hover.contains("Public Function SaveOrder(ByVal Order As clsOrder) As Boolean")) << hover.toStdString();
    EXPECT_TRUE(hover.contains("' 受注を保存する")) << hover.toStdString();
    // The counts agree with the one incoming and seven outgoing calls listed above.
    EXPECT_TRUE(hover.contains("呼出元 1 件 / 呼出先 7 件")) << hover.toStdString();
    EXPECT_TRUE(Hover(lsp.Call("textDocument/hover", At(Orders("modCustomers.bas"), 25, 20))).contains("未使用"));
    EXPECT_TRUE(lsp.Call("textDocument/hover", At(orders, 78, 1)).isNull());

    // Found as the find field finds: letter case and width folded.
    const QStringList saves = Names(lsp.Call("workspace/symbol", {{"query", "save"}}));
    EXPECT_TRUE(saves.contains("SaveOrder") && saves.contains("SaveCustomer")) << saves.join(' ').toStdString();
    // Full-width ＳＡＶＥ must give the same list, in the same order, as save.
    EXPECT_EQ(Names(lsp.Call("workspace/symbol", {{"query", "ＳＡＶＥ"}})), saves);

    const QJsonArray symbols =
        lsp.Call("textDocument/documentSymbol", {{"textDocument", QJsonObject{{"uri", LspSession::Uri(orders)}}}})
            .toArray();
    EXPECT_EQ(Names(symbols).mid(0, 3), QStringList({"LoadOrders", "SaveOrder", "DeleteOrder"}));
    EXPECT_EQ(symbols[1]["range"]["start"]["line"].toInt(), 16);
    EXPECT_EQ(symbols[1]["range"]["end"]["line"].toInt(), 27);

    // Unused procedures and declarations are greyed hints; the load's diagnostics are per file.
    const QJsonArray utilDiagnostics = lsp.DiagnosticsOf(util);
    EXPECT_TRUE(HasMessage(utilDiagnostics, "未使用の宣言: OLD_TAX_RATE"));
    for (const QJsonValue d : utilDiagnostics) {
        if (d["message"].toString().contains("OLD_TAX_RATE")) {
            // Severity 4 is Hint, and tag 1 is Unnecessary, which editors show greyed.
            EXPECT_EQ(d["severity"].toInt(), 4);
            EXPECT_EQ(d["tags"].toArray(), QJsonArray{1});
        }
    }
    EXPECT_TRUE(HasMessage(lsp.DiagnosticsOf(Orders("modCustomers.bas")), "未使用: SaveCustomer"));
    // ShutDown returns the server's exit status; 0 means it ended after shutdown and exit.
    EXPECT_EQ(lsp.ShutDown(), 0);
}

TEST(LanguageServer, WorkspaceSymbolsAreCutAtTheLimitAndTheLogSaysSo)
{
    // Gathers every window/logMessage the session has seen so far, so later calls see the earlier
    // entries too.
    const auto logged = [](const LspSession &lsp) {
        QStringList messages;
        for (const QJsonObject &m : lsp.Seen())
            if (m.value("method").toString() == "window/logMessage")
                messages.append(m["params"]["message"].toString());
        return messages;
    };
    int all = 0;
    {
        LspSession lsp;
        // A limit of 0 cuts nothing and logs nothing, which gives the full count to check the cut
        // against.
        lsp.Initialize(kOrders, {{"workspaceSymbolLimit", 0}});
        all = static_cast<int>(lsp.Call("workspace/symbol", {{"query", ""}}).toArray().size());
        // More than 40 symbols, so a limit of 5 must cut.
        EXPECT_GT(all, 40);
        EXPECT_EQ(logged(lsp), QStringList());
        EXPECT_EQ(lsp.ShutDown(), 0);
    }
    LspSession lsp;
    lsp.Initialize(kOrders, {{"workspaceSymbolLimit", 5}});
    const QStringList first = Names(lsp.Call("workspace/symbol", {{"query", ""}}));
    EXPECT_EQ(first.size(), 5);
    // The log gives the full count from the unlimited session and the 5 returned.
    EXPECT_EQ(logged(lsp), QStringList{QStringLiteral("workspace/symbol: %1 件中 5 件を返しました "
                                                      "(initializationOptions.workspaceSymbolLimit)")
                                           .arg(all)});
    // Within the limit: every match, and nothing logged.
    EXPECT_EQ(Names(lsp.Call("workspace/symbol", {{"query", "saveorder"}})), QStringList{"SaveOrder"});
    // Still the one entry from the cut query; a query within the limit adds none.
    EXPECT_EQ(logged(lsp).size(), 1);
    EXPECT_EQ(lsp.ShutDown(), 0);
}

TEST(LanguageServer, BadInputGetsAnErrorAndTheServerGoesOn)
{
    LspSession lsp;
    // Before initialize a request is refused; a notification is dropped.
    EXPECT_EQ(ErrorCode(lsp.Answer(lsp.Request("textDocument/definition", At(Orders("modOrders.bas"), 0, 0)))), -32002);
    lsp.Initialize(kOrders);
    // A good request with the string id "next", sent behind each bad input, so its answer shows
    // the stream has been read on past the bad part.
    const QByteArray request = R"({"jsonrpc":"2.0","id":"next","method":"workspace/symbol","params":{"query":"x"}})";
    struct Case {
        const char *what;
        QByteArray bytes;
        int code;
    };
    // A code of 0 means no error answer is awaited for that input, only the answer to the good
    // request behind it.
    const std::vector<Case> cases = {
        {"no JSON", MessageStream::Frame("{not json"), -32700},
        {"JSON but no object", MessageStream::Frame("[1,2]"), -32600},
        {"no method", MessageStream::Frame(R"({"jsonrpc":"2.0","id":7})"), 0},
        {"an id that is an object", MessageStream::Frame(R"({"jsonrpc":"2.0","id":{},"method":"x"})"), -32600},
        {"no Content-Length", "Content-Type: x\r\n\r\n", -32700},
        {"a Content-Length that is no number", "Content-Length: many\r\n\r\n", -32700},
        {"a Content-Length too short", "Content-Length: 10\r\n\r\n" + request, -32700},
        {"a Content-Length too long swallows the next header", "Content-Length: 47\r\n\r\n{\"jsonrpc\":\"2.0\"}",
         -32700},
        {"a body over 64 MB is skipped unread", "Content-Length: 67108865\r\n\r\n" + QByteArray(67108865, ' '), -32700},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lsp.SendRaw(c.bytes + MessageStream::Frame(request));
        if (c.code != 0) {
            // An error for input whose id could not be read carries a null id.
            const QJsonObject error = lsp.ErrorAnswer(QJsonValue::Null);
            EXPECT_EQ(ErrorCode(error), c.code) << QJsonDocument(error).toJson().toStdString();
        }
        EXPECT_TRUE(lsp.ErrorAnswer(QStringLiteral("next")).contains("result"));
    }
    // -32601: rename is not a method this server answers.
    EXPECT_EQ(ErrorCode(lsp.Answer(lsp.Request("textDocument/rename", At(Orders("modOrders.bas"), 0, 0)))), -32601);
    // -32602: a uri that does not name a file is an invalid parameter.
    EXPECT_EQ(ErrorCode(lsp.Answer(
                  lsp.Request("textDocument/definition", {{"textDocument", QJsonObject{{"uri", "http://x/y"}}}}))),
              -32602);
    EXPECT_EQ(lsp.ShutDown(), 0);
}

TEST(LanguageServer, AnEditIsReadAgainFromTheEditorsText)
{
    TempProject temp;
    // A folder name with Japanese, a space and parentheses, so that the file URIs carry encoded
    // characters both ways.
    const QString folder = CopyOf(kOrders, temp.Path("受注 (コピー)"));
    const QString orders = folder + "/modOrders.bas";
    LspSession lsp;
    lsp.Initialize(folder);
    // The project is fully loaded before the first request, so the first answer comes from the
    // files on disk.
    lsp.WaitForLoad();
    // SaveOrder's references without its declaration, asked from its declaring name.
    const auto references = [&] {
        QJsonObject at = At(orders, 16, 18);
        at.insert("context", QJsonObject{{"includeDeclaration", false}});
        return Places(lsp.Call("textDocument/references", at));
    };
    ASSERT_EQ(references(), QStringList{"modOrders.bas 78:9-18"});

    // Opened with the call to SaveOrder taken out (not saved): it has no caller, and is unused.
    QString text = DiskText(orders);
    // The disk text has CRLF line ends, so the pattern must too.
    text.replace("    ok = SaveOrder(Order)\r\n", "    ok = True\r\n");
    lsp.Notify("textDocument/didOpen",
               {{"textDocument",
                 QJsonObject{{"uri", LspSession::Uri(orders)}, {"languageId", "vb"}, {"version", 1}, {"text", text}}}});
    // No wait is needed: the open text is used for the very next request.
    EXPECT_EQ(references(), QStringList());
    // Diagnostics are published after the answer, so wait for them to arrive.
    lsp.WaitUntil([&] { return HasMessage(lsp.DiagnosticsOf(orders), "未使用: SaveOrder"); });
    EXPECT_TRUE(HasMessage(lsp.DiagnosticsOf(orders), "未使用: SaveOrder"));

    // An incremental change puts a call back two lines lower, after a line of a surrogate pair
    // and half-width kana, whose columns count in UTF-16 code units.
    lsp.Notify("textDocument/didChange",
               {{"textDocument", QJsonObject{{"uri", LspSession::Uri(orders)}, {"version", 2}}},
                {"contentChanges",
                 QJsonArray{QJsonObject{{"range", QJsonObject{{"start", QJsonObject{{"line", 78}, {"character", 9}}},
                                                              {"end", QJsonObject{{"line", 78}, {"character", 13}}}}},
                                        {"text", "\"𠮷ｶﾅ\" <> \"\" And SaveOrder(Order)"}}}}});
    // The range replaces True at 9-13 of "    ok = True"; the new text before SaveOrder is 17
    // UTF-16 units (the surrogate pair counts 2, each half-width kana 1), so SaveOrder now runs
    // from 9 + 17 = 26 to 35.
    EXPECT_EQ(references(), QStringList{"modOrders.bas 78:26-35"});
    EXPECT_FALSE(HasMessage(lsp.DiagnosticsOf(orders), "SaveOrder"));

    // Closed unsaved: the disk's text again.
    lsp.Notify("textDocument/didClose", {{"textDocument", QJsonObject{{"uri", LspSession::Uri(orders)}}}});
    // Back to the call's place on disk, 78:9-18.
    EXPECT_EQ(references(), QStringList{"modOrders.bas 78:9-18"});

    // A member changed on disk and a member gone: the watched files say so.
    QFile::remove(folder + "/modUtil.bas");
    // Change type 3 is Deleted in LSP.
    lsp.Notify("workspace/didChangeWatchedFiles",
               {{"changes", QJsonArray{QJsonObject{{"uri", LspSession::Uri(folder + "/modUtil.bas")}, {"type", 3}}}}});
    // Definitions in members still present keep being answered.
    EXPECT_EQ(Places(lsp.Call("textDocument/definition", At(orders, 53, 25))), QStringList{"clsOrder.cls 15:20-29"});
    // Its file vanished: a warning on the project file, nothing answered from it.
    lsp.WaitUntil([&] { return HasMessage(lsp.DiagnosticsOf(folder + "/Orders.vbp"), "modUtil.bas"); });
    EXPECT_TRUE(HasMessage(lsp.DiagnosticsOf(folder + "/Orders.vbp"), "modUtil.bas"));
    // No answer comes from a member whose file is gone.
    EXPECT_EQ(Places(lsp.Call("textDocument/definition", At(folder + "/modUtil.bas", 22, 30))), QStringList());

    // The project file no longer names it: the project is read again, and the warning goes.
    QFile project(folder + "/Orders.vbp");
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    QByteArray lines = project.readAll();
    project.close();
    // The project file's lines end in CRLF, so the line taken out must include it.
    lines.replace("Module=modUtil; modUtil.bas\r\n", "");
    ASSERT_TRUE(project.open(QIODevice::WriteOnly | QIODevice::Truncate));
    project.write(lines);
    project.close();
    // Change type 2 is Changed.
    lsp.Notify("workspace/didChangeWatchedFiles",
               {{"changes", QJsonArray{QJsonObject{{"uri", LspSession::Uri(folder + "/Orders.vbp")}, {"type", 2}}}}});
    // Changing the project file starts a new load; wait for it before the check.
    lsp.WaitForLoad();
    EXPECT_FALSE(HasMessage(lsp.DiagnosticsOf(folder + "/Orders.vbp"), "modUtil.bas"));
    EXPECT_EQ(lsp.ShutDown(), 0);
}

TEST(LanguageServer, ARequestCancelledWhileTheProjectLoadsIsAnsweredAsCancelled)
{
    LspSession lsp;
    // The three come in one write: the request waits for the load, and the cancel finds it waiting.
    const QJsonObject init{
        {"jsonrpc", "2.0"},
        {"id", 1},
        {"method", "initialize"},
        {"params", QJsonObject{{"rootUri", LspSession::Uri(kOrders)}, {"capabilities", QJsonObject()}}}};
    const QJsonObject request{
        {"jsonrpc", "2.0"}, {"id", 2}, {"method", "workspace/symbol"}, {"params", QJsonObject{{"query", "a"}}}};
    const QJsonObject cancel{{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", QJsonObject{{"id", 2}}}};
    // One write holds all three, so the request and the cancel are queued while initialize starts
    // the load.
    lsp.SendRaw(MessageStream::Frame(QJsonDocument(init).toJson(QJsonDocument::Compact)) +
                MessageStream::Frame(QJsonDocument(request).toJson(QJsonDocument::Compact)) +
                MessageStream::Frame(QJsonDocument(cancel).toJson(QJsonDocument::Compact)));
    // -32800: answered as cancelled.
    EXPECT_EQ(ErrorCode(lsp.Answer(2)), -32800);
    // A cancel of a request answered already changes nothing.
    lsp.Notify("$/cancelRequest", {{"id", 1}});
    // The server still answers after the cancel of a request already answered.
    EXPECT_FALSE(lsp.Call("workspace/symbol", {{"query", "Save"}}).toArray().isEmpty());
    EXPECT_EQ(lsp.ShutDown(), 0);

    // A shutdown while the load runs stops it: what waited is answered as cancelled, then shutdown.
    LspSession stopped;
    const QJsonObject shutdown{{"jsonrpc", "2.0"}, {"id", 3}, {"method", "shutdown"}};
    stopped.SendRaw(MessageStream::Frame(QJsonDocument(init).toJson(QJsonDocument::Compact)) +
                    MessageStream::Frame(QJsonDocument(request).toJson(QJsonDocument::Compact)) +
                    MessageStream::Frame(QJsonDocument(shutdown).toJson(QJsonDocument::Compact)));
    // The request waiting for the load gets -32800 before the shutdown's own answer.
    EXPECT_EQ(ErrorCode(stopped.Answer(2)), -32800);
    EXPECT_TRUE(stopped.Answer(3).contains("result"));
    // exit after shutdown ends the process with status 0.
    stopped.Notify("exit");
    EXPECT_EQ(stopped.Finish(), 0);
}

TEST(LanguageServer, EndsCleanly)
{
    struct Case {
        const char *what;
        std::function<void(LspSession &)> end;
        int status;
    };
    // Status 0 only when shutdown came first, whether the end is an exit notification or the end
    // of input; without shutdown the status is 1.
    const std::vector<Case> cases = {
        {"shutdown then exit",
         [](LspSession &lsp) {
             lsp.Call("shutdown");
             lsp.Notify("exit");
         },
         0},
        {"exit without shutdown", [](LspSession &lsp) { lsp.Notify("exit"); }, 1},
        {"the input ends after shutdown", [](LspSession &lsp) { lsp.Call("shutdown"); }, 0},
        {"the input ends", [](LspSession &) {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LspSession lsp;
        lsp.Initialize(kOrders);
        c.end(lsp);
        EXPECT_EQ(lsp.Finish(), c.status);
    }
    // After shutdown every request is refused.
    LspSession lsp;
    lsp.Initialize(kOrders);
    lsp.Call("shutdown");
    // -32600, invalid request, once shutdown has been answered.
    EXPECT_EQ(ErrorCode(lsp.Answer(lsp.Request("workspace/symbol", {{"query", ""}}))), -32600);
    lsp.Notify("exit");
    EXPECT_EQ(lsp.Finish(), 0);
}

TEST(LanguageServer, FindsTheProjectOrSaysWhyNot)
{
    TempProject temp;
    // Project files with only a Module line and no Type line are enough to be found.
    temp.Write("one/A.vbp", "Module=modA; modA.bas\n");
    temp.Write("one/modA.bas", "Attribute VB_Name = \"modA\"\nPublic Sub ｶﾝﾘ処理()\nEnd Sub\n");
    temp.Write("two/A.vbp", "Module=modA; modA.bas\n");
    temp.Write("two/B.vbp", "Module=modB; modB.bas\n");
    temp.Write("two/modA.bas", "Attribute VB_Name = \"modA\"\nPublic Sub InA()\nEnd Sub\n");
    temp.Write("two/modB.bas", "Attribute VB_Name = \"modB\"\nPublic Sub InB()\nEnd Sub\n");
    temp.Write("none/readme.txt", "nothing\n");

    {
        SCOPED_TRACE("the only project of the folder");
        LspSession lsp;
        lsp.Initialize(temp.Path("one"));
        // Full-width katakana カンリ finds half-width ｶﾝﾘ, as width is folded in the search.
        EXPECT_EQ(Names(lsp.Call("workspace/symbol", {{"query", "カンリ"}})), QStringList{"ｶﾝﾘ処理"});
        EXPECT_EQ(lsp.ShutDown(), 0);
    }
    {
        SCOPED_TRACE("several: the one whose members hold the file opened first");
        LspSession lsp;
        lsp.Initialize(temp.Path("two"));
        lsp.Notify("textDocument/didOpen",
                   {{"textDocument", QJsonObject{{"uri", LspSession::Uri(temp.Path("two/modB.bas"))},
                                                 {"languageId", "vb"},
                                                 {"version", 1},
                                                 {"text", DiskText(temp.Path("two/modB.bas"))}}}});
        // Only B.vbp was loaded, so InA of A.vbp is not found.
        EXPECT_EQ(Names(lsp.Call("workspace/symbol", {{"query", "In"}})), QStringList{"InB"});
        EXPECT_EQ(lsp.ShutDown(), 0);
    }
    {
        SCOPED_TRACE("none: a message, and empty answers");
        LspSession lsp;
        lsp.Initialize(temp.Path("none"));
        // The reason comes as a window/showMessage, and the server goes on answering with empty
        // results.
        EXPECT_FALSE(lsp.WaitFor([](const QJsonObject &m) { return m["method"] == "window/showMessage"; }).isEmpty());
        EXPECT_EQ(lsp.Call("workspace/symbol", {{"query", ""}}).toArray(), QJsonArray());
        EXPECT_EQ(lsp.ShutDown(), 0);
    }
    {
        SCOPED_TRACE("a named project that cannot be read");
        LspSession lsp;
        // The project option names a file that is not in the folder.
        lsp.Initialize(temp.Path("one"), {{"project", "missing.vbp"}});
        EXPECT_FALSE(lsp.WaitFor([](const QJsonObject &m) { return m["method"] == "window/showMessage"; }).isEmpty());
        EXPECT_EQ(lsp.Call("workspace/symbol", {{"query", ""}}).toArray(), QJsonArray());
        EXPECT_EQ(lsp.ShutDown(), 0);
    }
}

TEST(LanguageServer, CallsCrossTheProjectsOfAGroupAsTheReportsSay)
{
    TempProject temp;
    const QString group = temp.Path(WriteSampleGroup(temp));
    // App calls a class of the DLL it references through a variable of that class.
    temp.Write("App/Main.bas", "Attribute VB_Name = \"Main\"\n"
                               "Sub Main()\n"
                               "    Dim o As New LibClass\n"
                               "    x = o.Compute(1)\n"
                               "    Call Shared\n"
                               "End Sub\n");
    LspSession lsp;
    lsp.Initialize(temp.Folder());
    const QString main = temp.Path("App/Main.bas");
    const QJsonObject item = lsp.Call("textDocument/prepareCallHierarchy", At(main, 1, 5)).toArray().first().toObject();
    QStringList callees;
    for (const QJsonValue call : lsp.Call("callHierarchy/outgoingCalls", {{"item", item}}).toArray())
        callees.append(call["to"]["detail"].toString() + u'.' + call["to"]["name"].toString());
    callees.sort();
    // kestrune-report's callees of the same procedure, and their number.
    const ReportRun xref = RunReport({"--calls", "code", "--xref", group});
    QString count;
    // The report line for App's Main.Main holds its number of callees in the third tab-separated
    // field.
    for (const QString &line : xref.out.split(u'\n'))
        if (line.startsWith(QLatin1String("App:Main.Main\t")))
            count = line.section(u'\t', 2, 2);
    // The server must count callees as the report does.
    EXPECT_EQ(QString::number(callees.size()), count) << callees.join(' ').toStdString();
    EXPECT_EQ(callees, QStringList({"App:Common.Shared", "Lib:LibClass.Compute"}));
    // From the other side: Lib's Compute is called from App.
    const QJsonObject compute = lsp.Call("textDocument/prepareCallHierarchy", At(temp.Path("Lib/LibClass.cls"), 2, 18))
                                    .toArray()
                                    .first()
                                    .toObject();
    EXPECT_EQ(IncomingCalls(lsp.Call("callHierarchy/incomingCalls", {{"item", compute}})),
              QStringList{"Main Main.bas 3:10-17"});
    EXPECT_EQ(lsp.ShutDown(), 0);
}
