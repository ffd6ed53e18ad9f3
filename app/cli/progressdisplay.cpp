#include "progressdisplay.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>

#include "fillprogress.h"
#include "picturejob.h"

namespace {

constexpr int NameWidth = 32;
constexpr int BarWidth = 30;

QString shortName(const QString& fileName)
{
    QString name = QFileInfo(fileName).fileName();
    if (name.size() > NameWidth)
        name = name.left(NameWidth - 3) + "...";
    return name.leftJustified(NameWidth);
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
            write(line + "\n");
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
        write(line + "\n");
    drawnLines = running.size();
    drawn = running;
    std::fflush(stream);
}
