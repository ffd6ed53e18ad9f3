#include "scribbleclearcommand.h"

#include "mainview.h"
#include "scribble.h"

ScribbleClearCommand::ScribbleClearCommand(Scribble* scribble)
    : scribble(scribble)
    , savedActions(scribble->actions)
{
}

ScribbleClearCommand::~ScribbleClearCommand() = default;

void ScribbleClearCommand::undo()
{
    if (!scribble->actions.isSharedWith(savedActions))
        scribble->actions = savedActions;
    scribble->redraw();
    if (scribble->view)
        scribble->view->updateImageRect(QRect());
}

void ScribbleClearCommand::redo()
{
    scribble->clear();
}
