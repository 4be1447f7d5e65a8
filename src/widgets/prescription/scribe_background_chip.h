#pragma once
// "Scribe recording 01:05": shown while a scribe recording runs in the background; a tap asks
// for the scribe dialog. Absent (hidden) otherwise. The page places it above the footer.

#include <QPushButton>

namespace orvanta {

class ScribeBackground;

class ScribeBackgroundChip : public QPushButton
{
    Q_OBJECT
public:
    ScribeBackgroundChip(ScribeBackground &source, QWidget *parent = nullptr);

    // "Scribe recording " + minutes (at least two digits) + ":" + seconds (two digits).
    static QString textFor(int elapsedSeconds);

Q_SIGNALS:
    void openScribeRequested();

private:
    void _sync();

    ScribeBackground &_source;
};

} // namespace orvanta
