#include "document.h"

#include <QImage>

#include "donor.h"
#include "guidelayer.h"
#include "imagelayer.h"
#include "scribble.h"

Document::Document(QImage* picture)
{
    imageLayer = new ImageLayer(picture);
    const QSize size = picture->size();
    mask = new Scribble(size);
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
