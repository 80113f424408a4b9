#include "graph/GraphRenderer.h"

#include <QMutex>
#include <QMutexLocker>

#include <graphviz/gvc.h>
#include <graphviz/gvplugin.h>

extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_core_LTX_library;
}

namespace {

// The plugins linked in: the dot layout and the core renderers (SVG among them). Nothing is loaded
// from Graphviz's plugin folder.
const lt_symlist_t kPlugins[] = {
    {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
    {"gvplugin_core_LTX_library", &gvplugin_core_LTX_library},
    {nullptr, nullptr},
};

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

GraphRenderer::Result GraphRenderer::RenderSvg(const QString &dot)
{
    const QMutexLocker lock(&gGraphvizMutex);
    gGraphvizMessages.clear();
    agseterrf(CollectMessage);
    agseterr(AGWARN);
    Result result;
    GVC_t *context = gvContextPlugins(kPlugins, 0);
    const QByteArray text = dot.toUtf8();
    Agraph_t *graph = agmemread(text.constData());
    if (!graph) {
        result.error = Failure("the graph could not be read");
    } else if (gvLayout(context, graph, "dot") != 0) {
        result.error = Failure("the graph could not be laid out");
    } else {
        char *data = nullptr;
        unsigned int length = 0;
        if (gvRenderData(context, graph, "svg", &data, &length) != 0 || !data)
            result.error = Failure("the graph could not be rendered");
        else
            result.svg = QByteArray(data, static_cast<qsizetype>(length));
        gvFreeRenderData(data);
        gvFreeLayout(context, graph);
    }
    if (graph)
        agclose(graph);
    gvFreeContext(context);
    agseterrf(nullptr);
    return result;
}
