#pragma once
// Dosing protocols: named lists of phases that replace a line's schedule rows in one step
// (the 24 built-in ones and the doctor's own), and the two generators that build rows from a
// few typed numbers, the steroid taper (dose stepping down) and the weekly titration (dose
// stepping up). Pure functions; the doctor's protocols are kept by ProtocolStore.

#include "models/medicine/schedules/schedule_row_data.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace orvanta {

struct ProtocolPhase
{
    QString labelBn;
    QString labelEn;
    QString dosageHintBn;
    QString dosageHintEn;
    QString durationValue; // Bangla digits
    QString durationUnit; // Bangla unit
    QString durationValueEn;
    QString durationUnitEn;
    QList<int> defaultScheduleValues{1, 0, 0};
    std::optional<QString> foodRelationName; // a FoodRelation name
    std::optional<QString> frequencyTypeName; // a ScheduleFrequencyType name

    bool operator==(const ProtocolPhase &) const = default;
};

struct ProtocolTemplate
{
    QString id;
    QString nameBn;
    QString nameEn;
    QList<ProtocolPhase> phases;

    bool operator==(const ProtocolTemplate &) const = default;
};

// Rows made by a generator, with the custom slot texts ("row-slot") that carry their doses.
struct GeneratedRows
{
    QList<ScheduleRowData> rows;
    QMap<QString, QString> customTexts;
};

class DosingProtocols
{
public:
    static constexpr int kMaxTaperRows = 52;

    // The built-in protocols, in the order the presets list shows them.
    static const QList<ProtocolTemplate> &builtIns();
    static std::optional<ProtocolTemplate> builtIn(const QString &id);

    // One row per phase: its slots, the duration in the chosen language, food relation and
    // frequency by name (unknown names give none and daily), "তারপর" before every phase
    // after the first.
    static QList<ScheduleRowData> apply(const ProtocolTemplate &protocol, bool useEnglish,
                                        const QString &lineType);

    // A new empty row of the line (unit, amount, sequence), as the editor's blank row.
    using BlankRow = std::function<ScheduleRowData(const QString &unit, const QString &value, int sequence)>;

    struct TaperInput
    {
        QString start = QStringLiteral("40");
        QString step = QStringLiteral("10");
        QString interval = QStringLiteral("7"); // days per step, kept as typed
        QString unit = QStringLiteral("mg");
    };
    // Rows start, start - step, ... while above 0, each lasting `interval` days. Numbers may
    // be typed in Bangla digits. The result is the rows, or the message to show when a field
    // is no number, start or step is not above 0, or more than kMaxTaperRows rows would result.
    static std::variant<GeneratedRows, QString> steroidTaper(const TaperInput &input, const BlankRow &blankRow,
                                                             bool english);

    struct TitrationInput
    {
        QString start = QStringLiteral("25");
        QString target = QStringLiteral("100");
        QString weeks = QStringLiteral("2"); // weeks per step, kept as typed
        QString unit = QStringLiteral("mg");
    };
    // Daily rows from start up to target in at most ten equal steps (the last holds the
    // target); each step lasts `weeks` weeks. Messages as for the taper.
    static std::variant<GeneratedRows, QString> weeklyTitration(const TitrationInput &input,
                                                                const BlankRow &blankRow, bool english);

    // The stored form of one protocol.
    static QJsonObject toJson(const ProtocolTemplate &protocol);
    // Missing keys take their defaults ("custom_" + nowMs for the id). Throws FormatError for
    // a missing or non-array "phases", a non-text value under a text key or a non-integer
    // schedule value.
    static ProtocolTemplate fromJson(const QJsonObject &json, qint64 nowMs);
    // A custom copy of a built-in protocol: id "custom_<id>_<nowMs>", names marked as a copy.
    static ProtocolTemplate copyOf(const ProtocolTemplate &protocol, qint64 nowMs);
};

} // namespace orvanta
