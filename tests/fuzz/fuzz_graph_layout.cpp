// The input is what a layout child wrote back, as a child that broke or was killed mid-write may
// leave it: it must be taken apart or refused, never drawn from half.

#include "graph/GraphDrawing.h"
#include "graph/GraphLayoutJob.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const GraphRenderer::Result answer =
        GraphLayoutJob::ReadAnswer(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (answer.Rendered())
        GraphDrawing::FromGraphvizJson(answer.layout, nullptr);
    return 0;
}
