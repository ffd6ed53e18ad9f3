#include "progressdisplay.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>

#include "fillprogress.h"
#include "picturejob.h"

namespace {

constexpr int NameWidth = 32; // terminal columns
constexpr int BarWidth = 30;

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The columns a terminal gives `c` (of text passed through terminalText()): two for the wide
// characters of East Asian scripts, none for a mark combined with the character before it. By
// the code points, not by the C library, whose answer depends on the locale's character set.
int columns(char32_t c)
{
    static constexpr char32_t wide[][2] = {
            {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
            {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
            {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
            {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}};
    for (const auto& range : wide)
        if (c >= range[0] && c <= range[1])
            return 2;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ? 0 : 1;
}

// The file's name in NameWidth columns: cut short with "..." when longer, padded when shorter.
QString shortName(const QString& fileName)
{
    const QVector<uint> name = terminalText(QFileInfo(fileName).fileName()).toUcs4();
    int width = 0;
    for (uint c : name)
        width += columns(c);
    QVector<uint> shown;
    if (width <= NameWidth) {
        shown = name;
    } else {
        width = 0;
        for (uint c : name) {
            if (width + columns(c) > NameWidth - 3)
                break;
            width += columns(c);
            shown.append(c);
        }
        shown += QVector<uint>{'.', '.', '.'};
        width += 3;
    }
    return QString::fromUcs4(shown.constData(), shown.size()) + QString(NameWidth - width, ' ');
}

QString barLine(const PictureJob& job)
{
    const QString name = shortName(job.picture);
    switch (job.state.load(std::memory_order_relaxed)) {
    case PictureJob::Reading:
        return name + " reading";
    case PictureJob::Saving:
        return name + " saving";
    default:
        break;
    }
    const int value = overallPercent(job.progress);
    const int filled = value * BarWidth / 100;
    return QString("%1 [%2%3] %4%").arg(name, QString(filled, '#'),
                                        QString(BarWidth - filled, '-'))
            .arg(value, 3);
}

} // namespace

QString terminalText(const QString& text)
{
    QVector<uint> characters = text.toUcs4();
    for (uint& c : characters)
        if (isControl(c))
            c = '?';
    return QString::fromUcs4(characters.constData(), characters.size());
}

ProgressDisplay::ProgressDisplay(std::FILE* stream, bool bars)
    : stream(stream)
    , bars(bars)
{
}

void ProgressDisplay::write(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

void ProgressDisplay::update(const std::vector<PictureJob*>& jobs)
{
    QStringList ended;
    QStringList running;
    for (const PictureJob* job : jobs) {
        const int state = job->state.load(std::memory_order_acquire);
        const bool known = std::find(reported.begin(), reported.end(), job) != reported.end();
        if (state == PictureJob::Failed && !known) {
            ended << job->error;
            reported.push_back(job);
        } else if (state == PictureJob::Done && !known) {
            if (bars)
                ended << job->picture + " done: " + job->output;
            reported.push_back(job);
        } else if (bars && state != PictureJob::Waiting && state != PictureJob::Done
                   && state != PictureJob::Failed) {
            running << barLine(*job);
        }
    }
    if (!bars) {
        for (const QString& line : ended)
            write(terminalText(line) + "\n");
        std::fflush(stream);
        return;
    }
    // Redrawn only when something shows differently.
    if (ended.isEmpty() && running == drawn)
        return;
    // Back to the top of the bars drawn last time, and clear them.
    if (drawnLines > 0)
        write(QString("\x1b[%1A").arg(drawnLines));
    write("\r\x1b[J");
    for (const QString& line : ended + running)
        write(terminalText(line) + "\n");
    drawnLines = running.size();
    drawn = running;
    std::fflush(stream);
}
