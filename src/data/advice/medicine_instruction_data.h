#pragma once
// The built-in catalogue of medicine instructions (English and Bangla, by category) and the
// position and behaviour instructions of a schedule phase. Constant data.

#include <QList>
#include <QString>
#include <QStringList>

namespace orvanta {

struct MedicineInstruction
{
    QString textEn;
    QString textBn;
    QString category; // one of MedicineInstructionData::categories()
};

class MedicineInstructionData
{
public:
    static const QList<MedicineInstruction> &all();
    // "timing_food", "course_completion", "technique", "safety_warning", "device_specific",
    // "route_specific", "storage", "lifestyle".
    static const QStringList &categories();
    // The Bangla label of a category; the key itself for an unknown key.
    static QString categoryLabelBn(const QString &category);
    // Position instructions: the whole list (favourites first, no repeats) for a blank query,
    // else those whose lower-cased text contains the trimmed, lower-cased query.
    static QStringList searchPositionInstructions(const QString &query);
};

} // namespace orvanta
