/*
 * Builds a document's layers around a picture, deletes them before the undo stack goes, and
 * collects what a fill reads into a FillRequest. The donor starts hidden.
 */
#include "document.h"

#include <QImage>

#include "donor.h"
#include "fillrequest.h"
#include "guidelayer.h"
#include "imagelayer.h"
#include "scribble.h"

Document::Document(QImage* picture)
{
    imageLayer = new ImageLayer(picture);
    const QSize size = picture->size();
    mask = new Scribble(size);
    // The mask must exist first, because the donor subscribes to its changed signal when it is
    // constructed.
    donor = new Donor(mask);
    donor->setVisible(false);
    guideLayer = new GuideLayer(size);
}

Document::~Document()
{
    delete mask;
    delete donor;
    delete imageLayer;
    delete guideLayer;
    // undoStack, a member, goes after this body with all its commands.
}

FillRequest fillRequest(const Document& document)
{
    FillRequest request;
    request.picture = *document.imageLayer->image;
    request.mask = *document.mask->image;
    request.maskBounds = document.mask->bounds;
    request.donor = *document.donor->image;
    request.donorBounds = document.donor->bounds;
    request.guidance = document.guideLayer->guidance();
    // With no lines, the guidance is the one-column ramp rather than the raster.
    request.guideLines = !document.guideLayer->lines.isEmpty();
    return request;
}
