#pragma once
// The "Suggestions" page of the medicine information dialog: the generic default dose of the
// medicine's generic and form (the doctor's override or the built-in one) with its disease
// variants, and the doses the doctor remembered for this medicine, best first. Choosing one
// hands it to the dialog's opener; the page also curates the dose memory (make or remove the
// default, edit, delete, remove the override) and reloads after each change.
//
// An edit is one replace in the dose memory: a failing store keeps the old dose, an edited
// default stays the default, and an edit that would leave no dose is refused in the edit
// dialog with a message, the typed text kept.
//
// Object names: "suggestionsSubTab" (two chips), "doseRow" (property "dosage"),
// "doseEditButton", "doseDeleteButton", "doseMakeDefault", "doseRemoveDefault",
// "genericDefaultBanner", "genericDefaultApply", "removeOverrideButton", "variantRow",
// "suggestionsEmpty", "suggestionsMessage", and in the edit dialog "editDosageField",
// "editAdviceField", "editDoseError".

#include "models/medicine/dose_default.h"
#include "models/medicine/dose_memory.h"
#include "models/medicine/medicine.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace orvanta {

class DoseMemoryService;
class GenericDoseDefaultService;
class MedicineDoseLookup;

class MedicineInfoSuggestionsTab : public QWidget
{
    Q_OBJECT
public:
    struct Deps
    {
        MedicineDoseLookup &lookup;
        DoseMemoryService &doses;
        GenericDoseDefaultService &generics;
        // The saved-combinations page ("Multi Medicine"); null shows nothing there.
        std::function<QWidget *(QWidget *parent, const QString &medicineId, const QString &medicineName)> multiMedicinePage;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    MedicineInfoSuggestionsTab(Deps deps, Medicine medicine, std::function<void(const DoseMemory &)> onDoseSelected,
                               QWidget *parent = nullptr);

    // Reloads the doses and the generic default (also run at creation).
    QCoro::Task<void> load();
    bool isLoading() const { return _isLoading; }
    const QList<DoseMemory> &doses() const { return _doses; }
    const std::optional<ResolvedDefault> &genericDefault() const { return _genericDefault; }
    // The dose-memory id of the medicine: form + "_" + name without its form word.
    QString canonicalMedicineId() const;

    // The actions of a dose row (public for the dialog's keyboard and tests).
    QCoro::Task<void> setDefault(DoseMemory dose);
    QCoro::Task<void> removeDefault();
    QCoro::Task<void> editDose(DoseMemory dose);
    QCoro::Task<void> deleteDose(DoseMemory dose);

Q_SIGNALS:
    // After every load: the generic default of the medicine's generic and form, if any.
    void genericDefaultLoaded(const std::optional<ResolvedDefault> &resolved);

private:
    void rebuild();
    QWidget *buildPane();
    QWidget *genericDefaultBanner(const ResolvedDefault &resolved);
    QWidget *variantRow(const DoseVariant &variant, const DoseDefault &dflt);
    QWidget *doseRow(const DoseMemory &dose);
    QString genericScheduleText(const DoseDefault &dflt) const;
    void applyGenericDefault(const ResolvedDefault &resolved);
    void applyVariant(const DoseVariant &variant, const DoseDefault &dflt);
    void pickDose(const DoseMemory &dose);
    QCoro::Task<void> removeOverride();
    void showMessage(const QString &text);

    Deps _deps;
    Medicine _medicine;
    std::function<void(const DoseMemory &)> _onDoseSelected;
    QList<DoseMemory> _doses;
    std::optional<DoseMemory> _defaultDose;
    std::optional<ResolvedDefault> _genericDefault;
    bool _isLoading = true;
    int _subTab = 0;
    QStackedWidget *_stack = nullptr;
    QWidget *_paneHost = nullptr;
    QVBoxLayout *_paneLayout = nullptr;
    QLabel *_message = nullptr;
    QList<QWidget *> _subTabChips;
};

} // namespace orvanta
