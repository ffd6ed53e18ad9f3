#ifndef GUIDESFILE_H
#define GUIDESFILE_H

#include <QLine>
#include <QString>
#include <QVector>

// Reads guide lines from a JSON file holding an array of lines, each an array of four numbers
// [x1, y1, x2, y2] in picture pixels, for example [[0, 410, 1999, 380], [640, 0, 655, 1499]].
// Coordinates are rounded to whole pixels and may lie outside the picture, within a million
// pixels of it. Anything else is refused: on failure `error` holds one line naming the file and
// what is wrong with it, and `lines` is left as it was.
bool readGuidesFile(const QString& fileName, QVector<QLine>& lines, QString& error);

#endif
