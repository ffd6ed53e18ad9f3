#ifndef SCRIBBLECLEARCOMMAND_H
#define SCRIBBLECLEARCOMMAND_H

#include <QUndoCommand>
#include <QVector>

class Scribble;
class ScribbleAction;

// Removes every stroke from the mask or the donor layer. The strokes stay alive: the commands
// that added them, further down the stack, still own them.
class ScribbleClearCommand : public QUndoCommand
{
public:
    // Remembers the layer's current strokes.
    explicit ScribbleClearCommand(Scribble* scribble);
    // Drops the saved list only.
    ~ScribbleClearCommand() override;

    void undo() override;
    void redo() override;

    Scribble* scribble = nullptr;
    // Not owned.
    QVector<ScribbleAction*> savedActions;
};

#endif
