#include "removebrushtool.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

#include "document.h"
#include "donor.h"
#include "lassoaction.h"
#include "mainview.h"
#include "markeraction.h"
#include "scribble.h"

namespace {

// Whether `stroke` paints at least one pixel of a picture of `size`. A stroke drawn beside the
// picture, or along its edge just outside, marks nothing there and has nothing to fill.
bool marksPicture(MarkerAction& stroke, const QSize& size)
{
    const QRect picture(QPoint(0, 0), size);
    // The pen always covers the pixels its points name.
    if (std::any_of(stroke.points.cbegin(), stroke.points.cend(),
                    [&picture](const QPoint& p) { return picture.contains(p); }))
        return true;
    const QRect area = stroke.boundingRect() & picture;
    if (area.isEmpty())
        return false;
    // Painted as the mask paints it, without render hints, over the part that could be marked.
    QImage marks(area.size(), QImage::Format_Alpha8);
    if (marks.isNull())
        return true;   // no memory to tell: the fill finds out
    marks.fill(0);
    QPainter painter(&marks);
    painter.translate(-area.topLeft());
    stroke.paint(&painter);
    painter.end();
    for (int y = 0; y < marks.height(); ++y) {
        const uchar* line = marks.constScanLine(y);
        if (std::any_of(line, line + marks.width(), [](uchar a) { return a != 0; }))
            return true;
    }
    return false;
}

} // namespace

RemoveBrushTool::RemoveBrushTool(MainView* view, int size)
    : MarkerTool(view, size)
{
}

RemoveBrushTool::~RemoveBrushTool()
{
    delete finished;
}

Scribble* RemoveBrushTool::targetLayer() const
{
    return view->document ? view->document->mask : nullptr;
}

bool RemoveBrushTool::commit()
{
    // One fill at a time: a stroke ended before the last one's fill began is not filled.
    if (!stroke || finished || stroke->boundingRect().isNull() || !strokeLayer
        || !view->document || !marksPicture(*stroke, strokeLayer->image->size())) {
        drop();
        return false;
    }
    finished = stroke;
    finishedLayer = strokeLayer;
    lastPoint = stroke->points.last();
    stroke = nullptr;
    strokeLayer = nullptr;
    emit strokeFinished();
    return true;
}

void RemoveBrushTool::mousePressEvent(QMouseEvent* event)
{
    // One fill at a time, and the window takes no input while it runs. A press delivered
    // together with the last stroke's release, before that stroke's fill has begun, would
    // otherwise start a stroke that lives through the fill: the fill's end would take its pixels
    // off the screen while it is still being drawn, and its release would start a second fill.
    if (finished)
        return;
    MarkerTool::mousePressEvent(event);
}

void RemoveBrushTool::finishFill()
{
    delete finished;
    finished = nullptr;
    // The mask is drawn again from its own strokes, which leaves the finished stroke's pixels out.
    if (finishedLayer)
        finishedLayer->dropLiveSegments();
    finishedLayer = nullptr;
}

void RemoveBrushTool::reset()
{
    MarkerTool::reset();
    finishFill();
}

bool RemoveBrushTool::hasOwnStrokes(const Donor& donor)
{
    return std::any_of(donor.actions.cbegin(), donor.actions.cend(),
                       [&donor](const ScribbleAction* a) { return a != donor.autoArea; });
}

FillRequest RemoveBrushTool::fillRequest() const
{
    const Document& document = *view->document;
    FillRequest request = ::fillRequest(document);
    // Layers of their own, made as the document makes its mask and donor: the stroke is painted
    // exactly as the marker paints it, and the donor follows it as the document's follows the
    // mask. Their rasters take memory only where they are painted on, and live on in the
    // request after the layers have gone.
    Scribble strokeMask(request.picture.size());
    Donor strokeDonor(&strokeMask);
    strokeMask.addAction(finished);
    request.mask = *strokeMask.image;
    request.maskBounds = strokeMask.bounds;
    if (!hasOwnStrokes(*document.donor)) {
        request.donor = *strokeDonor.image;
        request.donorBounds = strokeDonor.bounds;
    }
    return request;
}
