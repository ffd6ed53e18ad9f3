/*
 * Undo step that swaps the guide layer's whole line list between two stored copies: redo sets the
 * new lines, undo the old.
 */
#include "linechangecommand.h"

#include "guidelayer.h"

LineChangeCommand::LineChangeCommand(GuideLayer* guideLayer, const QVector<QLine>& oldLines,
                                     const QVector<QLine>& newLines)
    : guideLayer(guideLayer)
    , oldLines(oldLines)
    , newLines(newLines)
{
}

LineChangeCommand::~LineChangeCommand() = default;

void LineChangeCommand::undo()
{
    guideLayer->setLines(oldLines);
}

void LineChangeCommand::redo()
{
    guideLayer->setLines(newLines);
}
