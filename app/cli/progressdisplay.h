#ifndef PROGRESSDISPLAY_H
#define PROGRESSDISPLAY_H

#include <QStringList>

#include <cstdio>
#include <vector>

class PictureJob;

// `text` with each control character (a line break or tab, or an escape that a terminal would
// obey) in a file's name shown as "?", so that every message stays the one line it is meant to
// be and a progress bar takes the line it is redrawn on.
QString terminalText(const QString& text);

// Tells the user on stderr how the fills of one run go. Each failure is one line, always. With
// bars (a terminal, not --quiet) every picture being filled also gets a progress bar, redrawn in
// place from the fill's counters, and every finished picture a closing line.
class ProgressDisplay
{
public:
    ProgressDisplay(std::FILE* stream, bool bars);

    // Reports the jobs that ended since the last call and redraws the bars. Called from one
    // thread, while other threads run the jobs.
    void update(const std::vector<PictureJob*>& jobs);

private:
    void write(const QString& text);

    std::FILE* stream;
    bool bars;
    int drawnLines = 0;
    QStringList drawn;
    std::vector<const PictureJob*> reported;
};

#endif
