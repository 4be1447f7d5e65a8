#pragma once
// The "Presets" page of the medicine information dialog: the built-in dosing protocols and the
// doctor's own. With an apply action (the card, the editor) choosing a protocol closes the
// dialog and hands the protocol over; without one (the search) the protocol becomes a dose of
// one schedule per phase ("তারপর" before each later phase) handed to onDoseSelected, and the
// dialog stays open.
//
// Object names: "protocolRow" (property "protocolId"), "protocolCustomStamp", "protocolEdit",
// "protocolDelete", "protocolsEmpty", "presetVariant".

#include "models/medicine/dose_default.h"
#include "models/medicine/dose_memory.h"
#include "models/medicine/medicine.h"
#include "services/medicine/dosing_protocols.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QDialog;
class QVBoxLayout;

namespace orvanta {

class MedicineInfoPresetsTab : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        Medicine medicine;
        // Null: the built-in list.
        std::optional<QList<ProtocolTemplate>> protocols;
        QList<ProtocolTemplate> customProtocols;
        bool useEnglish = false;
        std::function<void(const ProtocolTemplate &)> onApplyProtocol;
        std::function<void(const DoseMemory &)> onDoseSelected;
        std::function<void(const ProtocolTemplate &, bool custom)> onEditProtocol;
        std::function<void(const ProtocolTemplate &)> onDeleteProtocol;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    MedicineInfoPresetsTab(Options options, QDialog *dialog, QWidget *parent = nullptr);

    // One schedule JSON map per phase, as the line's form reads it.
    static QList<QJsonObject> scheduleDataFromProtocol(const ProtocolTemplate &protocol, const QString &form,
                                                       bool useEnglish);
    void choose(const ProtocolTemplate &protocol);
    // The generic default's disease variants, listed under the protocols; choosing one hands it
    // over as a dose (the dialog stays open).
    void setGenericDefault(const std::optional<ResolvedDefault> &resolved);
    void chooseVariant(const DoseVariant &variant);

private:
    void rebuild();

    Options _options;
    QPointer<QDialog> _dialog;
    std::optional<ResolvedDefault> _genericDefault;
    QVBoxLayout *_list = nullptr;
};

} // namespace orvanta
