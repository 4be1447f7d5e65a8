#pragma once
// One phase of a medicine line's dosing: the dose in a form that depends on the
// dosage form, how long and how often, relation to food and place among phases.
// A schedule is an immutable value; editing a medicine line builds new ones.

#include <functional>
#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>

#include "models/medicine/schedules/schedule_enums.h"

namespace orvanta {

// The fields every schedule has. Member defaults are those of the JSON reader,
// so `ScheduleCommonFields{.durationValue = "৭"}` names only what differs.
struct ScheduleCommonFields
{
    QString durationValue{};
    QString durationUnit = QStringLiteral("দিন");
    bool hasInterval = false;
    QString intervalPattern{};
    QString tillNumber{};
    QString tillUnit = QStringLiteral("মাস");
    bool showTarapor = false;
    bool showEvabe = false;
    QString evabeNumber{};
    QString evabeUnit = QStringLiteral("মাস");
    std::optional<QList<int>> daysOfWeek{};
    ScheduleFrequencyType frequencyType = ScheduleFrequencyType::daily;
    bool repeatCycle = false;
    int sequence = 0;
    int intervalDays = 2;
    FoodRelation foodRelation = FoodRelation::none;
    std::optional<QString> positionInstruction{};

    bool operator==(const ScheduleCommonFields &) const = default;
};

class BaseSchedule
{
public:
    virtual ~BaseSchedule() = default;

    virtual QString type() const = 0;
    // The dose text printed for the patient.
    virtual QString getDisplayString() const = 0;
    // "type", the common keys, then the subclass's own keys.
    virtual QJsonObject toJson() const;
    // The duration phrase ("৭ দিন", "১ দিন, পর পর ৩ মাস পর্যন্ত").
    QString getDurationString() const;

    // Reads the common fields. Throws FormatError when "daysOfWeek", "sequence"
    // or "interval_days" hold a value of the wrong kind.
    static ScheduleCommonFields parseCommonFields(const QJsonObject &json);
    // The text of one dose cell code: counts in Bangla digits, fixed texts for
    // the fraction codes, "N ১/২" for -20 and below.
    static QString scheduleValueToDisplay(int code);

    const ScheduleCommonFields &common() const { return m_common; }
    const QString &durationValue() const { return m_common.durationValue; }
    const QString &durationUnit() const { return m_common.durationUnit; }
    bool hasInterval() const { return m_common.hasInterval; }
    const QString &intervalPattern() const { return m_common.intervalPattern; }
    const QString &tillNumber() const { return m_common.tillNumber; }
    const QString &tillUnit() const { return m_common.tillUnit; }
    bool showTarapor() const { return m_common.showTarapor; }
    bool showEvabe() const { return m_common.showEvabe; }
    const QString &evabeNumber() const { return m_common.evabeNumber; }
    const QString &evabeUnit() const { return m_common.evabeUnit; }
    const std::optional<QList<int>> &daysOfWeek() const { return m_common.daysOfWeek; }
    ScheduleFrequencyType frequencyType() const { return m_common.frequencyType; }
    bool repeatCycle() const { return m_common.repeatCycle; }
    int sequence() const { return m_common.sequence; }
    int intervalDays() const { return m_common.intervalDays; }
    FoodRelation foodRelation() const { return m_common.foodRelation; }
    const std::optional<QString> &positionInstruction() const { return m_common.positionInstruction; }

protected:
    explicit BaseSchedule(ScheduleCommonFields common) : m_common(std::move(common)) {}

    // Grid dose text shared by tablets, syrups and insulin: the cells joined
    // with "+", then a space and the unit; empty when no cell is non-zero.
    static QString gridText(const QList<double> &timing, const QString &unit,
                            const std::function<QString(int index, int code)> &cellText);
    // The non-empty parts joined with ", ".
    static QString joinParts(const QStringList &parts);
    // "quantity unit" when both are non-empty, else empty.
    static QString quantityAndUnit(const QString &quantity, const QString &unit);

private:
    ScheduleCommonFields m_common;
};

} // namespace orvanta
