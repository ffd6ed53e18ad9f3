/*
 * An undo command that adds its stroke to a layer on redo, removes it on undo, and deletes it when
 * the command goes.
 */
#include "scribblechangecommand.h"

#include "scribble.h"
#include "scribbleaction.h"

ScribbleChangeCommand::ScribbleChangeCommand(Scribble* scribble, ScribbleAction* action)
    : scribble(scribble)
    , action(action)
{
}

ScribbleChangeCommand::~ScribbleChangeCommand()
{
    delete action;
}

void ScribbleChangeCommand::undo()
{
    scribble->removeAction(action);
}

void ScribbleChangeCommand::redo()
{
    scribble->addAction(action);
}
