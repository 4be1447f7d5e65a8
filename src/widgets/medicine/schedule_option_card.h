#pragma once
// The chip card of a remembered-option field: the options matching the query packed into
// rows of one to five chips, the first three rows unless expanded, and a chip that creates
// the query as a new option. Widths are reckoned from text lengths, not measured, so the card
// lays out the same wherever it opens.

#include <QFrame>
#include <QList>
#include <QStringList>

#include <functional>

namespace orvanta {

class ScheduleOptionCard : public QFrame
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void(const QString &)> choose;
        std::function<void(const QString &)> create;
        std::function<void()> expand;
    };
    struct Content
    {
        QStringList options;
        QString query;
        QString value; // the owner's value, shown selected
        bool showAllRows = false;
        bool english = false;
        QString accent = QStringLiteral("#5BA4D9");
    };

    explicit ScheduleOptionCard(Callbacks callbacks, QWidget *parent = nullptr);

    // Rebuilds the card for `content` within a section `sectionWidth` wide of a window
    // `windowWidth` wide; returns the card's width.
    int fill(const Content &content, int sectionWidth, int windowWidth);
    int estimatedHeight() const { return _estimatedHeight; }

    static QStringList filtered(const QStringList &options, const QString &query);
    static bool offersCreate(const QStringList &options, const QString &query);
    static int chipWidth(const QString &text);
    static QList<QStringList> packRows(const QStringList &shown, int sectionWidth);

private:
    void clear();

    Callbacks _callbacks;
    int _estimatedHeight = 0;
};

} // namespace orvanta
