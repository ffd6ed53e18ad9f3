#ifndef QUALITYDLG_H
#define QUALITYDLG_H

#include <QDialog>

class SliderSpinBox;

// Asks for the JPEG quality before a JPEG file is written. The choice is kept in the
// preferences only, and only when the user presses OK.
class QualityDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QualityDlg(QWidget* parent);

    // The quality to write JPEG files with: the last one confirmed here, 85 before that.
    static int defaultQuality();

    SliderSpinBox* qualityBox = nullptr;

public slots:
    // Stores the chosen quality, then closes the dialog as accepted.
    void accepted();
};

#endif
