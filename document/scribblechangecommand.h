#ifndef SCRIBBLECHANGECOMMAND_H
#define SCRIBBLECHANGECOMMAND_H

#include <QUndoCommand>

class Scribble;
class ScribbleAction;

// Adds one stroke to the mask or the donor layer. The command owns the stroke: it is in the
// layer's list exactly while the command is done.
class ScribbleChangeCommand : public QUndoCommand
{
public:
    // Takes ownership of `action`.
    ScribbleChangeCommand(Scribble* scribble, ScribbleAction* action);
    // Deletes the stroke only; the layer may already be gone.
    ~ScribbleChangeCommand() override;

    void undo() override;
    void redo() override;

    Scribble* scribble = nullptr;
    ScribbleAction* action = nullptr;
};

#endif
