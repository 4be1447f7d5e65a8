#pragma once
// The full list of the doctor's follow-ups of the next 30 days, in the sections "আজ / Today",
// "এই সপ্তাহ / This Week" and "এই মাস / This Month". Shown as a page over the current one;
// its back button emits backRequested() (the opener closes it). The list is read from the
// records once, when the page is made; the records need not outlive the read.
//
// Object names: "followUpScreenBack", "followUpSection" (one per section), "followUpRow".

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QWidget>

class QVBoxLayout;

namespace orvanta {

class DashboardHomeSource;
struct FollowUpItem;

class TodayFollowUpScreen : public QWidget
{
    Q_OBJECT
public:
    // `records` gives the follow-ups; it outlives this screen.
    explicit TodayFollowUpScreen(DashboardHomeSource &records, QWidget *parent = nullptr);

    bool isLoaded() const { return _loaded; }

Q_SIGNALS:
    void backRequested();

private:
    QCoro::Task<void> load(QCoro::Task<QMap<QString, QList<FollowUpItem>>> query);

    QVBoxLayout *_list;
    bool _loaded = false;
};

} // namespace orvanta
