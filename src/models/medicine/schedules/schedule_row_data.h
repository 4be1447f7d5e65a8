#pragma once
// One phase of a medicine line's dose schedule as the medicine line editor holds it, its map
// form for ScheduleFactory::fromRowData, and the reader of the older pipe storage string
// ("1+0+1|টি|৭ দিন|..." with "||" between phases), which stored lines and remembered doses may
// still carry. Nothing writes the pipe string any more.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "models/medicine/schedules/schedule_enums.h"

namespace orvanta {

struct ScheduleRowData
{
    QList<int> scheduleValues; // dose cell codes, one per time slot
    int scheduleCount = 3;
    QString unitType; // the dose unit; the application method of a topical row
    QString durationValue;
    QString durationUnit;
    // "পর পর" for an alternate-day phase, comma-separated weekday codes for a
    // weekday phase, the device for an inhaler.
    QString interval;
    QString tillNumber;
    QString tillUnit = QStringLiteral("মাস");
    QString evabeNumber;
    QString evabeUnit = QStringLiteral("মাস");
    bool showTaraporOnPrint = true;
    bool showEvabeOnPrint = false;
    QString formType; // the row's own dosage form; empty means the line's
    QString route;
    QString dosageText; // frequency text of single-dose forms
    QString quantity;
    QString dilution;
    QString infusionRate;
    ScheduleFrequencyType frequencyType = ScheduleFrequencyType::daily;
    bool repeatCycle = false;
    int sequence = 0;
    int intervalDays = 2;
    FoodRelation foodRelation = FoodRelation::none;
    std::optional<QString> positionInstruction;
    std::optional<double> rateNumeric;
    std::optional<QString> rateUnitName; // name of an InfusionRateUnit value
    std::optional<double> totalVolumeMl;
    std::optional<double> durationHrsIV;
    std::optional<QString> concentration;
    std::optional<double> basalDose;
    std::optional<QString> basalTiming;
    bool hasCorrectionScale = false;
    std::optional<double> wearDurationHrs;
    std::optional<double> patchFreePeriodHrs;
    bool rotateSite = true;
    std::optional<QString> siteInstructions;

    // The fields a copy may replace; the till, continue-until, infusion, insulin and patch
    // fields are always copied as they are.
    struct Changes
    {
        std::optional<QList<int>> scheduleValues{};
        std::optional<int> scheduleCount{};
        std::optional<QString> unitType{};
        std::optional<QString> durationValue{};
        std::optional<QString> durationUnit{};
        std::optional<QString> interval{};
        std::optional<bool> showTaraporOnPrint{};
        std::optional<QString> formType{};
        std::optional<QString> route{};
        std::optional<QString> dosageText{};
        std::optional<QString> quantity{};
        std::optional<QString> dilution{};
        std::optional<QString> infusionRate{};
        std::optional<ScheduleFrequencyType> frequencyType{};
        std::optional<bool> repeatCycle{};
        std::optional<int> sequence{};
        std::optional<int> intervalDays{};
        std::optional<FoodRelation> foodRelation{};
        std::optional<std::optional<QString>> positionInstruction{};
    };
    ScheduleRowData copyWith(const Changes &changes) const;

    // Every field under its own name, plus "daysOfWeek" parsed from `interval`
    // for a weekday phase. Optional fields that are none give a null value;
    // enum fields hold the enum value itself. Never fails.
    QVariantMap toMap() const;

    // One row of the pipe storage string (the caller splits on "||" first). Never fails:
    // each unusable field takes its default; an unknown frequency name is reported to the
    // parse-failure log and reads as daily.
    static ScheduleRowData fromStorageString(const QString &row, int defaultCount,
                                             const QString &defaultFormType = QString());

    // The six duration units, in the order the editor offers them.
    static const QStringList &durationUnits();
    // The unit a till or continue-until clause keeps: an English unit word as its Bangla
    // unit, blank as "মাস", anything else (the six, "ডোজ", "বেলা", a doctor's own word) as
    // typed.
    static QString normaliseTillUnit(const QString &unit);

    // A whole number in ASCII or Bangla digits, trimmed; 0 when it is not one.
    static int parseIntWithBangla(const QString &text);
    static QString convertBanglaToEnglish(const QString &text);
};

// The medicine name without its leading dosage-form words.
QString stripFormPrefix(const QString &name);

} // namespace orvanta
