#pragma once
// The follow-up card of the home page: the next three follow-ups (today's first, then this
// week's) with their due labels, a badge with today's count, and "View All".
//
// The query starts when the card is created; an answer that arrives after the card is gone
// is dropped, a failed query shows "No follow-ups today".
//
// Object names: "followUpBadge", "followUpSpinner", "followUpEmpty", "followUpEntry" (one per
// entry, holding "followUpName", "followUpInstruction", "followUpDue"), "followUpViewAll".

#include "services/clinical/follow_up_query_service.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QFrame>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvanta {

class BusySpinner;
class DashboardHomeSource;

class TodayFollowUpWidget : public QFrame
{
    Q_OBJECT
public:
    // The source is not owned and outlives the card.
    explicit TodayFollowUpWidget(DashboardHomeSource *source, QWidget *parent = nullptr);

    // "Today", "Tomorrow", or "In N days": whole days between the two local dates.
    static QString dueLabel(const QDate &today, const QDate &due);

    bool isLoaded() const { return _loaded; }
    // What the card shows (at most three entries) for a grouped answer.
    static QList<FollowUpItem> shownEntries(const QMap<QString, QList<FollowUpItem>> &grouped);

Q_SIGNALS:
    void viewAllRequested();
    void loaded();

private:
    QCoro::Task<void> load();
    void showEntries(const QMap<QString, QList<FollowUpItem>> &grouped);

    DashboardHomeSource *_source;
    QLabel *_badge;
    BusySpinner *_spinner;
    QLabel *_empty;
    QWidget *_entries;
    QVBoxLayout *_entriesLayout;
    bool _loaded = false;
};

} // namespace orvanta
