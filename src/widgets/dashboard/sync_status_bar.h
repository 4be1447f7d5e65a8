#pragma once
// One line with the state of synchronisation, the time of the last sync and the number of
// items waiting for upload; redrawn on every change the sync holder announces.
//
// Object names: "syncStatusSign" (the icon), "syncStatusSpinner", "syncStatusText",
// "syncStatusLast", "syncStatusPending".

#include <QDateTime>
#include "providers/sync_provider.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace orvanta {

class BusySpinner;


class SyncStatusBar : public QWidget
{
    Q_OBJECT
public:
    // `provider` may be null: the line then shows the idle state. Not owned.
    explicit SyncStatusBar(SyncProvider *provider, QWidget *parent = nullptr);

    // "3:07 PM": 12-hour clock without a leading zero (hour 0 shows 12), two-digit minutes.
    static QString formatTime(const QTime &time);

private:
    void refresh();

    QPointer<SyncProvider> _provider;
    QLabel *_sign;
    BusySpinner *_spinner;
    QLabel *_text;
    QLabel *_last;
    QLabel *_pending;
};

} // namespace orvanta
