/*
 * Builds the message box as a label over a button row, and ends exec() with the pressed button's
 * role, so callers switch on QDialogButtonBox roles.
 */
#include "messagedlg.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

MessageDlg::MessageDlg(QWidget* parent) : QDialog(parent)
{
    label = new QLabel(this);
    buttonBox = new QDialogButtonBox(this);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &MessageDlg::clicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addSpacing(10);
    layout->addWidget(buttonBox);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void MessageDlg::clicked(QAbstractButton* button)
{
    done(buttonBox->buttonRole(button));
}
