#pragma once
// One line of the medicine list of the prescription being written: a drug with its dose
// schedules, or a free-text note placed between drugs. A value: edits build a new line with
// copyWith. Never stored in a box itself (SavedMedicine is its stored form); drafts and
// templates keep it as the snake_case JSON map of toJson.

#include <memory>
#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>

#include "models/medicine/schedules/base_schedule.h"

namespace orvanta {

struct Medicine
{
    QString id;
    QString type;
    QString name;
    QString genericName;
    QString composition;
    QList<std::shared_ptr<BaseSchedule>> schedules;
    QString dosage;
    QString duration;
    QString advice;
    QString route;
    QString specialInstructions;
    QString quantity;
    QString frequency;
    QString interval;
    QString tillNumber;
    QString tillUnit;
    QList<Medicine> combinedMedicines;
    std::optional<QString> premedForId;
    std::optional<int> premedOffsetMinutes;
    QString premedRelation = QStringLiteral("before");
    std::optional<QString> premedCustomText;
    QString entryKind = QStringLiteral("medicine");
    QString noteStyle = QStringLiteral("plain");
    int repeatCycleCount = 0;
    QString repeatCycleUntilValue;
    QString repeatCycleUntilUnit = QStringLiteral("মাস");

    bool isNote() const { return entryKind == QLatin1String("note"); }
    bool isDrug() const { return !isNote(); }

    // The schedules' display texts joined with ", " (durations in parentheses, later phases
    // marked "তারপর " when they ask for it); the dosage text when there are no schedules.
    QString schedulesDisplayString() const;
    // The pre-medication offset in the largest whole unit (বছর, মাস, দিন, ঘণ্টা, মিনিট);
    // empty when absent or not above 0.
    QString premedOffsetDisplay() const;

    // Reads the snake_case keys; missing or null gives the defaults ("Tab." for "type").
    // Throws FormatError when a text key holds a non-text, "repeat_cycle_count" a non-number,
    // an element of "combined_medicines" or "schedules" is not a map, or the schedule factory
    // refuses a schedule map.
    static Medicine fromJson(const QJsonObject &json);
    // Every always-written key, plus the link, note, repeat-cycle and schedule keys only when
    // they carry something.
    QJsonObject toJson() const;

    // A fresh note line: every text empty, the defaults of a new line, entry kind "note".
    static Medicine note(const QString &id);

    // The fields copyWith may replace; an unset member keeps the old value.
    struct Changes
    {
        std::optional<QString> advice{};
        bool clearPremed = false;
        std::optional<QList<Medicine>> combinedMedicines{};
        std::optional<QString> dosage{};
        std::optional<QString> id{};
        std::optional<QString> name{};
        std::optional<QString> noteStyle{};
        std::optional<QString> premedCustomText{};
        std::optional<QString> premedForId{};
        std::optional<int> premedOffsetMinutes{};
        std::optional<QString> premedRelation{};
        std::optional<QList<std::shared_ptr<BaseSchedule>>> schedules{};
        std::optional<QString> type{};
    };
    // With clearPremed the link, offset and custom text become absent whatever was given;
    // the relation still takes the given or old value.
    Medicine copyWith(const Changes &changes) const;
};

} // namespace orvanta
