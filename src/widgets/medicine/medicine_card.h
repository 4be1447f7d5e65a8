#pragma once
// One line of the prescription's medicine list. A drug line shows its number, form, name (the
// other name in brackets), combined medicines, safety badges, pre-medication link, and under
// the name the connected rows of dose, advice and duration with the doctor's gaps and dotted
// leaders; a double click turns it into the inline line editor and back. An instruction line
// is one editable row (phonetic Bangla typing), stored trimmed.
//
// The card never changes the line: every change leaves it as a complete new line through
// Hooks::onUpdate, and the list hands the card the stored version back with setInputs.
//
// Object names: "medicineCard", "cardNumber", "cardName", "cardSubtitle", "contraChip",
// "interactionBadge", "duplicateBadge", "premedChip", "doseRow" (one per connected row),
// "doseText", "doseCounts", "adviceText", "durationText", "cardOptions", "cardLink",
// "cardRemove", "noteField", "noteStyle", "noteRemove".

#include "models/interaction/ddi_severity.h"
#include "models/medicine/medicine.h"
#include "models/safety/drug_safety_findings.h"
#include "services/medicine/dosing_protocols.h"
#include "widgets/medicine/medicine_edit_component.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace orvanta {

class BanglaInputProvider;
class ClinicalListMarkerCache;
class PhoneticAutocompleteField;

class MedicineCard : public QFrame
{
    Q_OBJECT
public:
    struct Deps
    {
        BanglaInputProvider &bangla;
        ClinicalListMarkerCache *markers = nullptr;
        // What the inline editor is built with; null: no editing.
        const MedicineEditComponent::Deps *editor = nullptr;
        // Opens the medicine information dialog for the line: from the card's "Medicine options"
        // (`editor` null: choices change the line) or from its open editor (choices go into it).
        std::function<void(MedicineCard &card, const Medicine &line, MedicineEditComponent *editor)> openInfoDialog;
        // Opens the pre-medication picker for the line.
        std::function<void(MedicineCard &card, const Medicine &line)> openPremedPicker;
    };

    struct Inputs
    {
        Medicine medicine;
        int index = 0;
        bool isEditing = false;
        bool preferGenericName = false;
        bool showGenericSubtitle = true;
        std::optional<DdiSeverity> interactionSeverity;
        bool hasFreshInteraction = false;
        std::optional<DuplicateSeverity> duplicateSeverity;
        bool isContraindicated = false;
        // The other lines that are not notes: the possible pre-medication targets.
        QList<Medicine> premedCandidates;
    };

    struct Hooks
    {
        std::function<void(const QString &id, const Medicine &line)> onUpdate;
        std::function<void(const QString &id)> onRemove;
        std::function<void(bool editing)> onEditingChanged;
        std::function<void()> onInteractionTap;
        std::function<void()> onDuplicateTap;
    };

    MedicineCard(Deps deps, Inputs inputs, Hooks hooks, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    const Inputs &inputs() const { return _inputs; }
    const Medicine &medicine() const { return _inputs.medicine; }
    MedicineEditComponent *editor() const;

    // The chip text of a linked line: the custom text, else "Premed: [offset ]relation target";
    // "unknown" as target when it is not among the candidates.
    static QString premedChipText(const Medicine &line, const QList<Medicine> &candidates);

    // A protocol chosen in the options dialog: one schedule per phase ("তারপর" before each
    // later phase), the dosage text cleared, through onUpdate.
    void applyProtocol(const ProtocolTemplate &protocol);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void rebuild();
    void buildNote(QVBoxLayout *column);
    void buildDisplay(QVBoxLayout *column);
    void buildEditor(QVBoxLayout *column);
    QWidget *nameLine();
    QWidget *connectedRows();
    QWidget *connectedRow(const QString &advice, const QString &duration, QWidget *dose);
    QWidget *premedChip();
    void commitNote(const QString &text);
    void toggleNoteStyle();

    Deps _deps;
    Inputs _inputs;
    Hooks _hooks;
    bool _hovered = false;
    QPointer<MedicineEditComponent> _editor;
    QPointer<PhoneticAutocompleteField> _noteField;
    QWidget *_body = nullptr;
};

} // namespace orvanta
