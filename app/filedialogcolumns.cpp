/*
 * When a Qt file dialog is shown, every tree view inside it gets columns sized to their contents,
 * except the first, which stretches; events still pass on unchanged.
 */
#include "filedialogcolumns.h"

#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

bool FileDialogColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            // The detail view of Qt's dialog; the name column is the first.
            for (QTreeView* view : dialog->findChildren<QTreeView*>()) {
                QHeaderView* header = view->header();
                header->setSectionResizeMode(QHeaderView::ResizeToContents);
                // Set after the mode for all sections, which it then overrides for the first
                // column only.
                header->setSectionResizeMode(0, QHeaderView::Stretch);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
