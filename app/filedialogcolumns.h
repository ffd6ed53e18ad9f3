#ifndef FILEDIALOGCOLUMNS_H
#define FILEDIALOGCOLUMNS_H

#include <QObject>

// Qt's own file dialog (the one used without a desktop's) sizes its Size, Type and Date Modified
// columns for a lighter font than the theme's, which cuts them ("620…KiB"). Installed as an
// application-wide event filter, this makes every such dialog, when it is shown, keep those
// columns as wide as their contents and give the rest of the width to the names. A desktop's
// own dialog has no such columns and is left alone.
class FileDialogColumns : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

#endif
