#pragma once
// A medicine picked in the search dialog and the working values it keeps while the dialog is
// open, and the rules that turn those values into a prescription line and back.
//
// Every value may be absent; an absent value reads as the line builders say (an absent
// duration unit is "দিন", absent dose codes are [0, 0, 0]). The values are the dialog's, the
// line is the prescription's: a line built here is handed over, never shared.

#include "models/medicine/dose_memory.h"
#include "models/medicine/medicine.h"
#include "models/medicine/medicine_data.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvanta {

struct SelectedMedicineItem
{
    QString id;
    MedicineData medicine;
    int order = 0;
};

struct SelectedMedicineValues
{
    std::optional<QString> durationText;
    std::optional<QString> durationUnit;
    std::optional<QString> unitType;
    std::optional<int> scheduleCount;
    std::optional<QList<int>> scheduleValues;
    QStringList adviceItems;
    std::optional<QString> interval;
    std::optional<QString> tillNumber;
    std::optional<QString> tillUnit;
    std::optional<QString> dosage;
    QList<Medicine> combinedMedicines;
    std::optional<QString> formType;
    std::optional<QString> route;
    std::optional<QString> displayName;
    std::optional<QString> genericName;
    std::optional<QString> composition;
    std::optional<Medicine> line;
    QList<QJsonObject> rememberedScheduleData;
    // Raised whenever the line is replaced from outside the editor, so a fresh one is made.
    int editorGeneration = 0;
};

class SelectedMedicineLines
{
public:
    SelectedMedicineLines() = delete;

    static inline const QString kContinuing = QStringLiteral("চলবে");
    static inline const QString kDefaultUnit = QStringLiteral("টি");

    // The line handed to the prescription when the medicine is picked (one dose phase, no
    // remembered dosage). Stores the resolved form in the values when none was set.
    static Medicine firstLine(const SelectedMedicineItem &item, SelectedMedicineValues &values);
    // The item's line rebuilt from its values at any later time.
    static Medicine currentLine(const SelectedMedicineItem &item, SelectedMedicineValues &values);

    // A remembered dose written into the values (schedule data first, else a pipe string).
    static void applyDefaultDose(SelectedMedicineValues &values, const DoseMemory &dose);
    // A dose-code text ("1+0+1", "১+০+১") or a pipe storage string written into the values.
    static void parseDosageString(SelectedMedicineValues &values, const QString &dosage);
    // An edited line copied back into the values; true when it names another medicine than
    // before (the caller then makes a fresh editor).
    static bool syncFromLine(const SelectedMedicineItem &item, SelectedMedicineValues &values, const Medicine &line);
    // The values a prescription line already in the prescription starts with.
    static SelectedMedicineValues seedFromLine(const Medicine &line);
    // The catalogue row a line already in the prescription stands for.
    static MedicineData rowFromLine(const Medicine &line);

    // "৭ দিন" -> {"৭", "দিন"}: digits (ASCII or Bangla), optional blanks, then the rest as
    // written. None without leading digits.
    static std::optional<std::pair<QString, QString>> readDuration(const QString &text);
    // Dose codes of a "+"-joined text, Bangla-aware, anything unreadable 0.
    static QList<int> readCodes(const QString &text);

private:
    static Medicine buildLine(const SelectedMedicineItem &item, SelectedMedicineValues &values, bool first);
    static void applyScheduleData(SelectedMedicineValues &values, const QList<QJsonObject> &data);
    static void applyPipeFields(SelectedMedicineValues &values, const QStringList &fields);
    static void applyDurationField(SelectedMedicineValues &values, const QString &field);
};

} // namespace orvanta
