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

    // The range of qualityBox.
    static constexpr int MinimumQuality = 10;
    static constexpr int MaximumQuality = 100;

    // The quality to write JPEG files with: the last one confirmed here, 85 before that (or
    // when the stored value is no number), always within the range of qualityBox.
    static int defaultQuality();

    SliderSpinBox* qualityBox = nullptr;

public slots:
    // Stores the chosen quality, then closes the dialog as accepted.
    void accepted();
};

#endif
