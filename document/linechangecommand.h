/*
 * Undo command holding two full copies of the guide lines; it does not delete the guide layer,
 * which must outlive it because undo and redo use it.
 */
#ifndef LINECHANGECOMMAND_H
#define LINECHANGECOMMAND_H

#include <QLine>
#include <QUndoCommand>
#include <QVector>

class GuideLayer;

// Replaces the guide lines as a whole.
class LineChangeCommand : public QUndoCommand
{
public:
    LineChangeCommand(GuideLayer* guideLayer, const QVector<QLine>& oldLines,
                      const QVector<QLine>& newLines);
    ~LineChangeCommand() override;

    void undo() override;
    void redo() override;

    GuideLayer* guideLayer = nullptr;
    QVector<QLine> oldLines;
    QVector<QLine> newLines;
};

#endif
