#include "guidesfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace {

// Far more than any guide line needs; keeps the arithmetic of the guidance raster in range.
constexpr double MaxCoordinate = 1e6;
// A guides file is a few lines of text; anything much larger is not one.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

// The line of one array element, or an empty string with `line` set.
QString readLine(const QJsonValue& value, QLine& line)
{
    if (!value.isArray() || value.toArray().size() != 4)
        return "is not an array of four numbers [x1, y1, x2, y2]";
    const QJsonArray numbers = value.toArray();
    int coordinates[4];
    for (int i = 0; i < 4; ++i) {
        if (!numbers[i].isDouble())
            return "is not an array of four numbers [x1, y1, x2, y2]";
        const double v = numbers[i].toDouble();
        if (!std::isfinite(v) || std::fabs(v) > MaxCoordinate)
            return "has a coordinate beyond a million pixels";
        coordinates[i] = static_cast<int>(std::lround(v));
    }
    line = QLine(coordinates[0], coordinates[1], coordinates[2], coordinates[3]);
    return QString();
}

} // namespace

bool readGuidesFile(const QString& fileName, QVector<QLine>& lines, QString& error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = fileName + ": cannot read the guides file";
        return false;
    }
    // Read in pieces: asking for the whole limit at once would reserve it for every small file.
    QByteArray text;
    char piece[64 * 1024];
    qint64 got = 0;
    while (text.size() <= MaxFileSize && (got = file.read(piece, sizeof piece)) > 0)
        text.append(piece, int(got));
    if (got < 0) {
        error = fileName + ": cannot read the guides file";
        return false;
    }
    if (text.size() > MaxFileSize) {
        error = fileName + ": the guides file is too large";
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QString("%1: not valid JSON (%2 at character %3)")
                        .arg(fileName, parseError.errorString())
                        .arg(parseError.offset);
        return false;
    }
    if (!json.isArray()) {
        error = fileName + ": the guides must be a JSON array of lines [x1, y1, x2, y2]";
        return false;
    }
    const QJsonArray array = json.array();
    QVector<QLine> read;
    read.reserve(array.size());
    for (int i = 0; i < array.size(); ++i) {
        QLine line;
        const QString problem = readLine(array[i], line);
        if (!problem.isEmpty()) {
            error = QString("%1: guide line %2 %3").arg(fileName).arg(i + 1).arg(problem);
            return false;
        }
        read.append(line);
    }
    lines = read;
    return true;
}
