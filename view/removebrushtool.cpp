#include "removebrushtool.h"

#include <QImage>

#include <algorithm>

#include "document.h"
#include "donor.h"
#include "lassoaction.h"
#include "mainview.h"
#include "markeraction.h"
#include "scribble.h"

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
        || !view->document) {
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
