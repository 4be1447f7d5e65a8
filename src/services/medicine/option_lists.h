#pragma once
// The remembered option fields of the medicine dosage forms and their built-in choices.

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

namespace orvanta {

// The value names are part of the stored preference keys.
enum class OptionType {
    injectionFrequency,
    injectionUnit,
    injectionRoute,
    ivDilution,
    ivInfusionRate,
    syrupUnit,
    tabletUnit,
    durationUnit,
    tillUnit,
    dropFrequency,
    topicalFrequency,
    dropTarget,
    dropQuantity,
    dropUnit,
    applicationArea,
    noseRoute,
    sprayUnit,
    inhalerUnit,
    inhalerDevice,
    inhalerRoute,
    suppositoryRoute,
    applicationTime,
    applicationInstruction,
    injectionQuantity,
    inhalerQuantity,
};

class OptionLists
{
public:
    OptionLists() = delete;

    // type -> (Bangla choices, English choices)
    using Table = QHash<OptionType, QPair<QStringList, QStringList>>;

    static const Table &table();
    // The general frequency list of the preset data settings.
    static const QStringList &frequencies();
    static QString name(OptionType type);
    static const QList<OptionType> &all();
};

} // namespace orvanta
