#include "graph/GraphRenderer.h"

#include <QMutex>
#include <QMutexLocker>

#include <graphviz/gvc.h>

namespace {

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
    // Graphviz's own plugins, loaded from its plugin folder as its configuration names them (Debian's
    // libgvc6 keeps that configuration up to date); the dot layout and the SVG renderer are among
    // them.
    GVC_t *context = gvContext();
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
