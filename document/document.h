#ifndef DOCUMENT_H
#define DOCUMENT_H

#include <QObject>
#include <QUndoStack>

class Donor;
class GuideLayer;
class ImageLayer;
class QImage;
class Scribble;
struct FillRequest;

// One open picture with the mask, donor and guide layers on top of it and their undo history.
// The members are public: the canvas, the tools, the main window and the fill worker read them.
class Document : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of `picture`, which must be Format_RGB32 or Format_ARGB32.
    explicit Document(QImage* picture);
    // Deletes the layers first and the undo stack after them: commands never touch a layer
    // from their destructors, so this order is safe.
    ~Document() override;

    QUndoStack undoStack;
    Scribble* mask = nullptr;
    Donor* donor = nullptr;
    GuideLayer* guideLayer = nullptr;
    ImageLayer* imageLayer = nullptr;
};

// What a fill of `document` reads: its picture, the mask, donor and guidance rasters with their
// bounds. The images share the layers' pixels (see FillRequest).
FillRequest fillRequest(const Document& document);

#endif
