#ifndef QUALITYDLG_H
#define QUALITYDLG_H

#include <QByteArray>
#include <QDialog>

class SliderSpinBox;

// Asks for the quality before a file of a lossy format (JPEG, WebP) is written. Each format
// keeps its own choice, in the preferences only, and only when the user presses OK: a WebP saved
// at a low quality does not lower the quality of the next JPEG.
class QualityDlg : public QDialog
{
    Q_OBJECT

public:
    // `format` is the image writer's name of the format asked for ("jpeg" or "webp").
    explicit QualityDlg(QWidget* parent, const QByteArray& format = "jpeg");

    // The range of qualityBox.
    static constexpr int MinimumQuality = 10;
    static constexpr int MaximumQuality = 100;

    // The quality to write files of `format` with: the last one confirmed here for that format,
    // 85 before that (or when the stored value is no number), always within the range of
    // qualityBox. Formats that are not lossy are written with JPEG's, as before.
    static int defaultQuality(const QByteArray& format = "jpeg");
    // Whether files of `format` (an image writer's format name) lose detail by the quality.
    static bool isLossy(const QByteArray& format);

    SliderSpinBox* qualityBox = nullptr;
    const QByteArray format;

public slots:
    // Stores the chosen quality, then closes the dialog as accepted.
    void accepted();
};

#endif
