#pragma once
// One chip of the workspace's alert bar: a kind of safety finding that is present, with its
// title, colours and count. The chip's body (the banners) is drawn by the UI from the safety
// strip's held results, found by the section's id.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace orvanta {

struct PrescriptionAlertSection
{
    QString id;
    QString title;
    quint32 accent = 0;
    quint32 background = 0;
    int count = 0;
    // The chip bar shimmers while any section is busy; the safety strip never sets it.
    bool busy = false;

    bool operator==(const PrescriptionAlertSection &) const = default;
};

// Same length and, position by position, the same id and count: a list the workspace already
// shows.
bool sameIdsAndCounts(const QList<PrescriptionAlertSection> &a, const QList<PrescriptionAlertSection> &b);

} // namespace orvanta
