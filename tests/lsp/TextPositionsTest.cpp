// An editor's positions and URIs, and the framing of messages, without a process.

#include "lsp/TextPositions.h"
#include "lsp/MessageStream.h"

#include <QJsonObject>

#include <gtest/gtest.h>

// Each case traces OffsetOf through the UTF-16 units: "a" 0, the pair 1 and 2, "b" 3, CR LF 4 and
// 5, "ｶﾅc" 6 to 8, CR 9, "d" 10, LF 11, "e" 12, 13 units in all. A character past its line stops
// at that line's end, and a line past the last gives the text's size.
TEST(TextPositions, OffsetsCountUtf16UnitsOverEveryLineEnd)
{
    // "𠮷" is a surrogate pair (two units), "ｶ" one unit; lines end in CR LF, CR and LF.
    const QString text = QStringLiteral("a𠮷b\r\nｶﾅc\rd\ne");
    struct Case {
        int line, character;
        qsizetype offset;
    };
    const Case cases[] = {
        {0, 0, 0},  {0, 3, 3},           {0, 4, 4},  // after the pair, "b"
        {0, 99, 4},                                  // beyond the line: its end, before CR LF
        {1, 0, 6},  {1, 2, 8},           {2, 0, 10}, // after a lone CR
        {3, 1, 13}, {9, 0, text.size()},             // beyond the last line: the end
    };
    for (const Case &c : cases)
        EXPECT_EQ(OffsetOf(text, c.line, c.character), c.offset) << c.line << ":" << c.character;
}

TEST(TextPositions, ChangesReplaceRangesOrTheWholeText)
{
    const auto range = [](int l1, int c1, int l2, int c2) {
        return QJsonObject{{"start", QJsonObject{{"line", l1}, {"character", c1}}},
                           {"end", QJsonObject{{"line", l2}, {"character", c2}}}};
    };
    struct Case {
        const char *what;
        QJsonObject change;
        bool applied;
        QString after;
    };
    // "𠮷" takes units 4 and 5, so "(" is unit 6 and the CR LF sits at 8 and 9; (0,7) falls between
    // the parentheses, and (0,8) to (1,0) covers exactly the CR LF.
    const QString before = QStringLiteral("Sub 𠮷()\r\nEnd Sub\r\n");
    const Case cases[] = {
        {"an insertion after a surrogate pair",
         {{"range", range(0, 7, 0, 7)}, {"text", "x"}},
         true,
         QStringLiteral("Sub 𠮷(x)\r\nEnd Sub\r\n")},
        {"a range over a line end",
         {{"range", range(0, 8, 1, 0)}, {"text", " "}},
         true,
         QStringLiteral("Sub 𠮷() End Sub\r\n")},
        {"the whole text", {{"text", "new"}}, true, QStringLiteral("new")},
        {"an end before the start", {{"range", range(1, 0, 0, 0)}, {"text", ""}}, false, before},
        {"no text", {{"range", range(0, 0, 0, 0)}}, false, before},
    };
    // Each case starts from a fresh copy, so a refused change can be seen to leave the text as it
    // was.
    for (const Case &c : cases) {
        QString text = before;
        EXPECT_EQ(ApplyChange(text, c.change), c.applied) << c.what;
        EXPECT_EQ(text, c.after) << c.what;
    }
}

TEST(TextPositions, FileUrisAndPaths)
{
    struct Case {
        QString uri, path;
    };
    // Escapes decode as UTF-8, the slash before a drive letter is dropped even when its colon is
    // escaped, a host becomes a "//" prefix, and other schemes give an empty path.
    const Case cases[] = {
        {"file:///home/u/VB%20Proj/modA.bas", "/home/u/VB Proj/modA.bas"},
        {"file:///home/u/%E5%8F%97%E6%B3%A8/%E3%83%A2%E3%82%B8%E3%83%A5%E3%83%BC%E3%83%AB.bas",
         QStringLiteral("/home/u/受注/モジュール.bas")},
        {"file:///C:/Proj/modA.bas", "C:/Proj/modA.bas"},
        {"file:///c%3A/Proj/modA.bas", "c:/Proj/modA.bas"},
        {"file://server/share/modA.bas", "//server/share/modA.bas"},
        {"untitled:Untitled-1", ""},
        {"https://example.org/a.bas", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PathOfUri(c.uri), c.path) << c.uri.toStdString();
    // A blank, non-ASCII names and a literal "%" must all survive UriOfPath and come back
    // unchanged from PathOfUri.
    for (const QString path : {QStringLiteral("/home/u/受注 フォルダ/a b.bas"), QStringLiteral("/tmp/100%.bas")})
        EXPECT_EQ(PathOfUri(UriOfPath(path)), path);
}

TEST(MessageStream, SplitsMessagesFedInAnyPieces)
{
    // The second header ends its lines in bare LF and carries an extra Content-Type field; its
    // body is exactly 21 bytes.
    const QByteArray bytes = MessageStream::Frame(R"({"id":1,"method":"a"})") +
                             "Content-Length: 21\nContent-Type: application/vscode-jsonrpc\n\n" +
                             R"({"id":2,"method":"b"})";
    // Byte by byte, as a slow pipe may give them.
    MessageStream stream;
    QList<int> ids;
    for (const char byte : bytes) {
        stream.Feed(QByteArrayView(&byte, 1));
        // Next is drained after every byte because one byte may complete a message; until a whole
        // body is in, it yields nothing.
        while (auto incoming = stream.Next()) {
            EXPECT_TRUE(incoming->error.isEmpty()) << incoming->error.toStdString();
            ids.append(incoming->message["id"].toInt());
        }
    }
    EXPECT_EQ(ids, QList<int>({1, 2}));
    EXPECT_EQ(stream.Pending(), 0);
}

TEST(MessageStream, AnOversizedBodyIsSkippedWithoutBeingKept)
{
    MessageStream stream;
    // 67108865 is one byte over 64 MiB (2^26 = 67108864); the error comes at once, with the
    // JSON-RPC parse error code -32700, before any body byte arrives.
    stream.Feed("Content-Length: 67108865\r\n\r\n");
    const auto error = stream.Next();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->errorCode, -32700);
    const QByteArray piece(1 << 20, ' ');
    // 64 pieces of 1 MiB make 67108864 bytes, one short of the declared body, so nothing is given
    // yet.
    for (int i = 0; i < 64; ++i) {
        stream.Feed(piece);
        EXPECT_FALSE(stream.Next().has_value());
        EXPECT_EQ(stream.Pending(), 0); // dropped as it comes, never held
    }
    // The leading blank is the skipped body's last byte; only the bytes after it are read as a new
    // frame.
    stream.Feed(" " + MessageStream::Frame(R"({"id":3})"));
    const auto next = stream.Next();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->message["id"].toInt(), 3);
}
