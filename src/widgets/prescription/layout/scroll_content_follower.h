#pragma once
// Makes a resizable scroll area follow its content's height when the content's layout grows
// or shrinks after it was shown (rows added under a section): the content's layout request
// is passed on to the scroll area, which otherwise keeps the old size and squeezes the rows.

#include <QObject>

class QScrollArea;

namespace orvanta {

class ScrollContentFollower : public QObject
{
    Q_OBJECT
public:
    // Installs itself on `area`'s current widget; owned by `area`.
    static void follow(QScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ScrollContentFollower(QScrollArea *area);
    QScrollArea *_area;
};

} // namespace orvanta
