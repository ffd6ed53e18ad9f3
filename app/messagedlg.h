#ifndef MESSAGEDLG_H
#define MESSAGEDLG_H

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;

// The program's message box: a text and a row of buttons. The caller sets the text on `label`,
// adds buttons with `buttonBox->addButton(text, role)` and runs exec(), which returns the
// QDialogButtonBox::ButtonRole of the button pressed. Leaving by Esc or the close box returns 0
// (QDialog::Rejected), the same value as AcceptRole: a caller that needs to tell a dismissal
// from a choice uses no AcceptRole button and reads 0 as "dismissed".
class MessageDlg : public QDialog
{
    Q_OBJECT

public:
    explicit MessageDlg(QWidget* parent);

    QLabel* label = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

public slots:
    // Ends the dialog with the role of `button`.
    void clicked(QAbstractButton* button);
};

#endif
