#include "graph/GraphRenderer.h"

// A build without Graphviz (the Windows cross-build, whose toolchain has none) lays nothing out:
// the window draws the plain layout instead, the command line writes DOT text only.
bool GraphRenderer::IsAvailable()
{
    return false;
}

GraphRenderer::Result GraphRenderer::Render(const QString &)
{
    return {QByteArray(), QByteArray(),
            QStringLiteral("this program was built without Graphviz, so it cannot draw graphs")};
}
