#include "graph/GraphRenderer.h"

#include "base/LibraryCall.h"

#include <QMutex>
#include <QMutexLocker>

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <graphviz/gvc.h>

#include <array>

#ifndef KESTRUNE_GRAPHVIZ_PLUGINS_LINKED
#include <dlfcn.h>
#endif

#ifdef KESTRUNE_GRAPHVIZ_PLUGINS_LINKED
// Graphviz's dot layout and core renderers as static libraries linked into the program.
extern "C" gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern "C" gvplugin_library_t gvplugin_core_LTX_library;
#endif

namespace {

// The calls of Graphviz that drawing makes.
struct GraphvizCalls {
    decltype(&gvContextPlugins) contextPlugins = nullptr;
    decltype(&gvLayout) layout = nullptr;
    decltype(&gvRenderData) renderData = nullptr;
    decltype(&gvFreeRenderData) freeRenderData = nullptr;
    decltype(&gvFreeLayout) freeLayout = nullptr;
    decltype(&gvFreeContext) freeContext = nullptr;
    decltype(&agmemread) memRead = nullptr;
    decltype(&agclose) close = nullptr;
    decltype(&agseterr) setErrorLevel = nullptr;
    decltype(&agseterrf) setErrorFunction = nullptr;
};

#ifdef KESTRUNE_GRAPHVIZ_LIBRARY
// Graphviz's library (and the seven behind it) is loaded when the first graph is drawn, not when
// the program starts: most runs draw none, and every start would pay for loading them. Null, and
// error says why, when it cannot be loaded.
const GraphvizCalls *Graphviz(QString &error)
{
    static GraphvizCalls calls;
    // Its own libraries (cgraph's calls among them) are searched by resolve too.
    static const QString failure = LoadLibraryCalls(
        QStringLiteral(KESTRUNE_GRAPHVIZ_LIBRARY), std::pair{"gvContextPlugins", &calls.contextPlugins},
        std::pair{"gvLayout", &calls.layout}, std::pair{"gvRenderData", &calls.renderData},
        std::pair{"gvFreeRenderData", &calls.freeRenderData}, std::pair{"gvFreeLayout", &calls.freeLayout},
        std::pair{"gvFreeContext", &calls.freeContext}, std::pair{"agmemread", &calls.memRead},
        std::pair{"agclose", &calls.close}, std::pair{"agseterr", &calls.setErrorLevel},
        std::pair{"agseterrf", &calls.setErrorFunction});
    if (!failure.isEmpty()) {
        error = QStringLiteral("Graphviz could not be loaded: %1").arg(failure);
        return nullptr;
    }
    return &calls;
}
#else
// Linked in: the Windows programs, and where configure could not read the library's name.
const GraphvizCalls *Graphviz(QString & /*error*/)
{
    static const GraphvizCalls calls{&gvContextPlugins, &gvLayout,  &gvRenderData, &gvFreeRenderData, &gvFreeLayout,
                                     &gvFreeContext,    &agmemread, &agclose,      &agseterr,         &agseterrf};
    return &calls;
}
#endif

#ifdef KESTRUNE_GRAPHVIZ_PLUGINS_LINKED
// The Windows build links Graphviz's dot layout and core renderers (SVG and JSON among them) in too
// and hands these to it as built-in plugins: nothing is looked for in a folder.
const lt_symlist_t *Plugins(const GraphvizCalls & /*calls*/, QString & /*error*/)
{
    static const lt_symlist_t plugins[] = {
        {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
        {"gvplugin_core_LTX_library", &gvplugin_core_LTX_library},
        {nullptr, nullptr},
    };
    return plugins;
}
#else
// Where Graphviz's plugins are, found at run time so that no folder of the build machine is kept:
// the "graphviz" folder beside Graphviz's library (/usr/lib/x86_64-linux-gnu/graphviz on Debian).
QString PluginFolder(const GraphvizCalls &calls)
{
    // The function's own address: when linked, dlsym gives it rather than the program's stub for
    // it; when loaded later, it was resolved from the library itself.
    void *function = dlsym(RTLD_DEFAULT, "gvContextPlugins");
    if (!function)
        function = reinterpret_cast<void *>(calls.contextPlugins);
    Dl_info info{};
    if (dladdr(function, &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/graphviz");
    return QString();
}

// Graphviz's dot layout and its core renderers (SVG and JSON among them), taken from its plugin folder and
// handed to Graphviz as built-in plugins: only these two are ever loaded, not the text-layout
// plugins with the font libraries behind them. Null, and error says why, when either cannot be
// loaded.
const lt_symlist_t *Plugins(const GraphvizCalls &calls, QString &error)
{
    static std::array<lt_symlist_t, 3> plugins{};
    static const QString folder = PluginFolder(calls);
    static const bool loaded = [] {
        if (folder.isEmpty())
            return false;
        const std::pair<const char *, const char *> wanted[] = {
            {"gvplugin_dot_layout", "gvplugin_dot_layout_LTX_library"},
            {"gvplugin_core", "gvplugin_core_LTX_library"},
        };
        std::size_t count = 0;
        for (const auto &[file, symbol] : wanted) {
            QLibrary library(folder + QLatin1Char('/') + QLatin1String(file), 6);
            if (void *address = library.load() ? reinterpret_cast<void *>(library.resolve(symbol)) : nullptr)
                plugins[count++] = {symbol, address};
        }
        return count == 2;
    }();
    if (!loaded) {
        error = QStringLiteral("Graphviz's layout plugins could not be loaded from %1")
                    .arg(QDir::toNativeSeparators(folder));
        return nullptr;
    }
    return plugins.data();
}
#endif

QMutex gGraphvizMutex;
QString gGraphvizMessages; // what Graphviz said during the current call

int CollectMessage(char *message)
{
    gGraphvizMessages += QString::fromUtf8(message).trimmed();
    return 0;
}

QString Failure(const char *what)
{
    const QString said = gGraphvizMessages.isEmpty() ? QString() : QStringLiteral(": ") + gGraphvizMessages;
    return QString::fromLatin1(what) + said;
}

} // namespace

bool GraphRenderer::IsAvailable()
{
    return true;
}

GraphRenderer::Result GraphRenderer::Render(const QString &dot)
{
    const QMutexLocker lock(&gGraphvizMutex);
    Result result;
    const GraphvizCalls *graphviz = Graphviz(result.error);
    const lt_symlist_t *plugins = graphviz ? Plugins(*graphviz, result.error) : nullptr;
    if (!plugins)
        return result;
    gGraphvizMessages.clear();
    graphviz->setErrorFunction(CollectMessage);
    graphviz->setErrorLevel(AGWARN);
    GVC_t *context = graphviz->contextPlugins(plugins, 0);
    const QByteArray text = dot.toUtf8();
    Agraph_t *graph = graphviz->memRead(text.constData());
    if (!graph) {
        result.error = Failure("the graph could not be read");
    } else if (graphviz->layout(context, graph, "dot") != 0) {
        result.error = Failure("the graph could not be laid out");
    } else {
        const auto write = [&](const char *format, QByteArray &into) {
            char *data = nullptr;
            unsigned int length = 0;
            const bool written = graphviz->renderData(context, graph, format, &data, &length) == 0 && data;
            if (written)
                into = QByteArray(data, static_cast<qsizetype>(length));
            graphviz->freeRenderData(data);
            return written;
        };
        // "json0" is the layout's attributes alone, without the drawing instructions of "json".
        if (!write("svg", result.svg) || !write("json0", result.layout)) {
            result.error = Failure("the graph could not be rendered");
            result.svg.clear();
        }
        graphviz->freeLayout(context, graph);
    }
    if (graph)
        graphviz->close(graph);
    graphviz->freeContext(context);
    graphviz->setErrorFunction(nullptr);
    return result;
}
