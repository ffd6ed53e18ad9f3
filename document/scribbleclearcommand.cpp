/*
 * Empties a layer's stroke list on redo and puts back the list saved at construction on undo.
 */
#include "scribbleclearcommand.h"

#include "scribble.h"

ScribbleClearCommand::ScribbleClearCommand(Scribble* scribble)
    : scribble(scribble)
    , savedActions(scribble->actions)
{
}

ScribbleClearCommand::~ScribbleClearCommand() = default;

void ScribbleClearCommand::undo()
{
    // The lists share data only while the layer's list is unchanged since the copy, so the
    // assignment is skipped then.
    if (!scribble->actions.isSharedWith(savedActions))
        scribble->actions = savedActions;
    scribble->redraw();
    scribble->repaint(QRect());
}

void ScribbleClearCommand::redo()
{
    scribble->clear();
}
