#pragma once
// One line with the state of the pre-appointment agent: preparing, ready, or how many of the
// patients booked for the next 7 days have a preparation.
//
// Until an agent reports, the status is "idle" and the look-ahead counts the distinct patients
// of the locally stored appointments of the next 7 days, none of them prepared. The records
// are read once, when the line is made.
//
// Object names: "vantrelDot", "vantrelSpinner", "vantrelText".

#include <QString>
#include <QWidget>

class QLabel;

namespace orvanta {

class BusySpinner;
class DashboardHomeSource;

class VantrelStatusIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit VantrelStatusIndicator(const DashboardHomeSource &records, QWidget *parent = nullptr);

    // "computing", "ready", or anything else (idle).
    void setStatus(const QString &status);
    void setLookAhead(int prepared, int total);
    QString text() const;

    // Distinct patients with a stored appointment from today to 6 days later; 0 when the
    // appointment store is not open.
    static int patientsBookedNext7Days(const DashboardHomeSource &records);

private:
    void refresh();

    QString _status = QStringLiteral("idle");
    int _prepared = 0;
    int _total = 0;
    QLabel *_dot;
    BusySpinner *_spinner;
    QLabel *_text;
};

} // namespace orvanta
