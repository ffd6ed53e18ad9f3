// Reads the input as the command line's guide-line file and, when it is accepted, draws the
// lines into the guidance raster of a small picture, as a fill would.

#include <QGuiApplication>
#include <QImage>
#include <QLine>
#include <QVector>

#include <cstdlib>

#include "document.h"
#include "fuzzfile.h"
#include "guidelayer.h"
#include "guidesfile.h"
#include "linechangecommand.h"

namespace {

Document* document = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    QImage* picture = new QImage(40, 30, QImage::Format_RGB32);
    picture->fill(Qt::darkCyan);
    document = new Document(picture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = writeInput("guides.json", data, size);
    QVector<QLine> lines;
    QString error;
    if (!readGuidesFile(input, lines, error)) {
        // A refusal always says which file and what is wrong, and never hands back lines.
        if (!error.startsWith(input) || !lines.isEmpty())
            std::abort();
        return 0;
    }
    if (!error.isEmpty())
        std::abort();
    document->undoStack.push(new LineChangeCommand(document->guideLayer, QVector<QLine>(), lines));
    if (document->guideLayer->lines != lines)
        std::abort();
    document->undoStack.clear();
    return 0;
}
