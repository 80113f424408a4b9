// kestrune-lsp: the language server. Speaks the Language Server Protocol on standard input and
// output; standard output carries nothing but the protocol's messages.

#include "Version.h"
#include "base/Platform.h"
#include "lsp/LanguageServer.h"
#include "lsp/MessageStream.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

const char kHelp[] =
    "usage: kestrune-lsp [--help] [--version]\n"
    "\n"
    "The Kestrune language server for Visual Basic 6 projects: definitions, references, the call\n"
    "hierarchy, symbols, hover and diagnostics of unused code, over the Language Server Protocol\n"
    "on standard input and output. An editor starts it; the project is initializationOptions.project,\n"
    "else the only .vbg, else the only .vbp of the workspace folder. initializationOptions.encoding\n"
    "reads the sources as --encoding of kestrune-report does (default windows-31j).\n"
    "\n"
    "Options:\n"
    "  --help, -h   print this help and end\n"
    "  --version    print the version and end\n"
    "\n"
    "Exit status:\n"
    "  0  the editor asked shutdown, then exit (or --help, --version)\n"
    "  1  exit, or the end of the input, without shutdown\n"
    "  2  a usage error: an unknown argument\n"
    "\n"
    "Example:\n"
    "  :lua vim.lsp.buf_attach_client(0, vim.lsp.start_client({ cmd = { 'kestrune-lsp' }, root_dir = vim.fn.getcwd() "
    "}))\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The protocol's bytes as they are, and the help's lines ending as kestrune-report's do.
    Platform::SetBinaryMode(stdin);
    Platform::SetBinaryMode(stdout);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (arguments.contains(QLatin1String("--version"))) {
        std::printf("kestrune-lsp %d.%d.%d\n", kestrune::kVersionMajor, kestrune::kVersionMinor,
                    kestrune::kVersionRevision);
        return 0;
    }
    if (!arguments.isEmpty()) {
        std::fprintf(stderr, "kestrune-lsp: unknown argument: %s\n%s", qPrintable(arguments.front()), kHelp);
        return 2;
    }

    LanguageServer server([](const QByteArray &body) {
        const QByteArray framed = MessageStream::Frame(body);
        std::fwrite(framed.constData(), 1, static_cast<std::size_t>(framed.size()), stdout);
        std::fflush(stdout);
    });
    QObject::connect(&server, &LanguageServer::Finished, &app, [](int code) { QCoreApplication::exit(code); });

    // Standard input is read on a thread of its own, split into messages there, and each message
    // handed to the server's thread in order.
    std::thread reader([&server] {
        MessageStream stream;
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const qint64 read = Platform::ReadStandardInput(buffer.data(), static_cast<qint64>(buffer.size()));
            if (read <= 0)
                break;
            stream.Feed(QByteArrayView(buffer.data(), static_cast<qsizetype>(read)));
            while (auto incoming = stream.Next())
                QMetaObject::invokeMethod(
                    &server, [&server, message = std::move(*incoming)] { server.Receive(message); },
                    Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            &server, [&server] { server.InputEnded(); }, Qt::QueuedConnection);
    });
    const int code = QCoreApplication::exec();
    // The reader may wait on an input that never ends; the work is stopped and the process ends
    // without waiting for it.
    server.StopWork();
    reader.detach();
    Platform::EndProcess(code);
}
