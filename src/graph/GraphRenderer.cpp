#include "graph/GraphRenderer.h"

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

#ifdef KESTRUNE_GRAPHVIZ_PLUGINS_LINKED
// The Windows build links Graphviz in whole, its dot layout and core renderers (SVG and JSON among
// them) too, and hands these to it as built-in plugins: nothing is looked for in a folder.
const lt_symlist_t *Plugins(QString & /*error*/)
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
// the "graphviz" folder beside the Graphviz library the program was linked with
// (/usr/lib/x86_64-linux-gnu/graphviz on Debian). Windows links them in instead.
QString PluginFolder()
{
    // dlsym gives the function's own address, not the program's stub for it.
    Dl_info info{};
    if (void *function = dlsym(RTLD_DEFAULT, "gvContextPlugins"); function && dladdr(function, &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/graphviz");
    return QString();
}

// Graphviz's dot layout and its core renderers (SVG and JSON among them), taken from its plugin folder and
// handed to Graphviz as built-in plugins: only these two are ever loaded, not the text-layout
// plugins with the font libraries behind them. The programs link only Graphviz's public
// libraries, which an installed package can depend on. Null, and error says why, when either
// cannot be loaded.
const lt_symlist_t *Plugins(QString &error)
{
    static std::array<lt_symlist_t, 3> plugins{};
    static const bool loaded = [] {
        const QString folder = PluginFolder();
        if (folder.isEmpty())
            return false;
        const std::pair<const char *, const char *> wanted[] = {
            {"gvplugin_dot_layout", "gvplugin_dot_layout_LTX_library"},
            {"gvplugin_core", "gvplugin_core_LTX_library"},
        };
        std::size_t count = 0;
        for (const auto &[file, symbol] : wanted) {
            // Loaded for good: a library is never unloaded when its QLibrary goes.
            QLibrary library(folder + QLatin1Char('/') + QLatin1String(file), 6);
            if (void *address = library.load() ? reinterpret_cast<void *>(library.resolve(symbol)) : nullptr)
                plugins[count++] = {symbol, address};
        }
        return count == 2;
    }();
    if (!loaded) {
        error = QStringLiteral("Graphviz's layout plugins could not be loaded from %1")
                    .arg(QDir::toNativeSeparators(PluginFolder()));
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
    const lt_symlist_t *plugins = Plugins(result.error);
    if (!plugins)
        return result;
    gGraphvizMessages.clear();
    agseterrf(CollectMessage);
    agseterr(AGWARN);
    GVC_t *context = gvContextPlugins(plugins, 0);
    const QByteArray text = dot.toUtf8();
    Agraph_t *graph = agmemread(text.constData());
    if (!graph) {
        result.error = Failure("the graph could not be read");
    } else if (gvLayout(context, graph, "dot") != 0) {
        result.error = Failure("the graph could not be laid out");
    } else {
        const auto write = [&](const char *format, QByteArray &into) {
            char *data = nullptr;
            unsigned int length = 0;
            const bool written = gvRenderData(context, graph, format, &data, &length) == 0 && data;
            if (written)
                into = QByteArray(data, static_cast<qsizetype>(length));
            gvFreeRenderData(data);
            return written;
        };
        // "json0" is the layout's attributes alone, without the drawing instructions of "json".
        if (!write("svg", result.svg) || !write("json0", result.layout)) {
            result.error = Failure("the graph could not be rendered");
            result.svg.clear();
        }
        gvFreeLayout(context, graph);
    }
    if (graph)
        agclose(graph);
    gvFreeContext(context);
    agseterrf(nullptr);
    return result;
}
