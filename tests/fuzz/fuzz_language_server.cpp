// The input is what an editor (or anything else) writes to the language server's standard input:
// every message or framing error must be answered or dropped without a crash, and nothing may be
// kept beyond the bound of a message.

#include "lsp/LanguageServer.h"
#include "lsp/MessageStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    LanguageServer server([](const QByteArray &) {});
    MessageStream stream;
    stream.Feed(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    while (auto incoming = stream.Next())
        server.Receive(*incoming);
    server.InputEnded();
    return 0;
}
