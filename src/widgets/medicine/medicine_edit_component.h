#pragma once
// The inline editor of one medicine line: its phases (dose boxes, form fields, durations), its
// protocols, advice and combined medicines, in Bangla or English.
//
// The editor never changes the line it is given and stores nothing in the prescription: after
// each change it builds a complete new line from its phases and hands it to onMedicineChanged,
// at most once per event-loop turn (any number of changes in one turn give one write-back).
// The owner stores the line and may give it back with setMedicine; the same line (same id,
// name and type) keeps the editor's phases. Input that makes no dose or number shows a message
// and changes nothing.

#include "models/medicine/dose_memory.h"
#include "models/medicine/medicine.h"
#include "services/medicine/dosing_protocols.h"
#include "services/medicine/medicine_line_rows.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <variant>

class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace orvanta {

class AdviceSection;
class MedicineCollapsedView;
class MedicineEditHeader;
class MedicinePhaseColumn;
class BanglaInputProvider;
class MedicineLineMemory;
class OptionMemoryService;
class PhoneticBanglaService;
class ProtocolStore;

class MedicineEditComponent : public QFrame
{
    Q_OBJECT
public:
    struct Deps
    {
        BanglaInputProvider &bangla;
        const PhoneticBanglaService &phonetic;
        ProtocolStore *protocols = nullptr; // null: built-in protocols only
        MedicineLineMemory *memory = nullptr; // null: nothing remembered or recalled
        OptionMemoryService *options = nullptr; // null: fields offer their built-in options only
        // The doctor's printed medicine columns, read once per editor for the collapsed order;
        // empty: the built-in order.
        std::function<QCoro::Task<QList<QVariantMap>>()> columnSettings;
    };
    struct Inputs
    {
        Medicine medicine;
        int index = 0;
        bool useEnglish = false; // read once
        bool initiallyExpanded = true;
        bool genericFirst = false; // the generic name leads
        bool showOtherName = true; // the other name in parentheses; off drops a trailing one
        bool premedicationOffered = false; // the header's link button (needs onPremedication)
        bool isPremedication = false;
    };
    // The owner's callbacks; each may be empty.
    struct Hooks
    {
        std::function<void(const Medicine &)> onMedicineChanged;
        std::function<void()> onRemove;
        std::function<void(bool expanded)> onExpandedChanged;
        // The owner's drug-information dialog and combined-medicine picker; they call back
        // applyRememberedDose, applyProtocol, setCombinedMedicines and the like.
        std::function<void(MedicineEditComponent &)> openInfoDialog;
        std::function<void(MedicineEditComponent &)> openCombinedPicker;
        std::function<void(MedicineEditComponent &)> onPremedication;
    };

    MedicineEditComponent(Deps deps, Inputs inputs, Hooks hooks, QWidget *parent = nullptr);
    ~MedicineEditComponent() override;

    // The owner's line: the same id, name and type keep the phases; another line reloads.
    void setMedicine(const Medicine &medicine);
    void setIndex(int index);
    // The owner's change; not reported back through onExpandedChanged.
    void setExpanded(bool expanded);
    void setNameDisplay(bool genericFirst, bool showOtherName);
    void setPremedication(bool offered, bool isPremedication);
    const QStringList &collapsedFieldOrder() const { return _fieldOrder; }
    bool isExpanded() const { return _expanded; }

    const Medicine &medicine() const { return _medicine; }
    const MedicineLineDraft &draft() const { return _draft; }
    bool useEnglish() const { return _useEnglish; }
    QString message() const;

    // Phase edits (the controls call these; owners and tests may too).
    void setSlot(int row, int slot, int code, const QString &customText);
    bool setInsulinDose(int row, int slot, const QString &doseText);
    void replaceRow(int row, const ScheduleRowData &next);
    bool setDurationValue(int row, const QString &value);
    void setDurationUnit(int row, const QString &unit);
    void changeDoseTimes(int row, int delta);
    bool setEveryNDays(int row, const QString &days);
    void addPhase();
    void removePhase(int row);
    void setForm(const QString &form);
    void setRepeatCycle(bool on);
    bool setRepeatCycleEnding(const QString &count, const QString &untilValue, const QString &untilUnit);

    // Whole-schedule replacements.
    void applyProtocol(const ProtocolTemplate &protocol);
    QString applyTaper(const DosingProtocols::TaperInput &input);
    QString applyTitration(const DosingProtocols::TitrationInput &input);
    void applyRememberedDose(const DoseMemory &dose);
    void setCombinedMedicines(const QList<CombinedMedicineEntry> &combined);

    // Advice.
    void addAdvice(const QString &advice);
    void removeAdvice(const QString &advice);
    void addCustomAdvice(const QString &advice);
    AdviceSection *adviceSection() const { return _advice; }

    // Protocol dialogs, opened by the header menu and by the owner's information dialog.
    void openTaperDialog();
    void openTitrationDialog();
    void openProtocolEditor(std::optional<ProtocolTemplate> existing);
    // The repeat-cycle dialog (the chip turns the repetition on first) and a phase's settings.
    void openRepeatDialog();
    void openPhaseSettings(int row);
    void deleteCustomProtocol(const QString &id);

Q_SIGNALS:
    void messageShown(const QString &text);

private:
    friend class MedicineEditDialogs; // the dialogs edit the draft the way the controls do

    void buildHeader(QVBoxLayout *column);
    MedicinePhaseColumn *buildPhases(QWidget *parent);
    void expandByDoctor();
    QCoro::Task<void> loadFieldOrder();
    void loadLine();
    void requestWriteBack();
    void writeBack();
    void syncView();
    // One edit of a phase's advanced panel; the view follows and the line is written back.
    void advancedEdit(const std::function<bool(MedicineLineDraft &)> &edit);
    void syncHeader();
    void syncCollapsed();
    void showMessage(const QString &text);
    void clearMessage();
    void replaceRows(const QList<ScheduleRowData> &rows, const QMap<QString, QString> &customTexts);
    QString applyGenerated(const std::variant<GeneratedRows, QString> &result);
    // After an edit: the view follows the draft and the line is written back this turn.
    void changed();
    // An edit that may refuse its input: shows the message, or takes the change.
    bool takeEdit(const QString &message);
    ScheduleRowData blankRow(const QString &unit, const QString &value, int sequence) const;
    QString lineForm() const;
    QCoro::Task<void> checkDefaults(Medicine line);

    Deps _deps;
    Hooks _hooks;
    Medicine _medicine;
    MedicineLineDraft _draft;
    int _index = 0;
    bool _useEnglish = false;
    bool _expanded = true;
    bool _updatePending = false;
    bool _genericFirst = false;
    bool _showOtherName = true;
    bool _premedOffered = false;
    bool _isPremedication = false;
    QStringList _fieldOrder;

    MedicineEditHeader *_header = nullptr;
    QWidget *_body = nullptr;
    MedicinePhaseColumn *_phases = nullptr;
    AdviceSection *_advice = nullptr;
    QLabel *_message = nullptr;
    MedicineCollapsedView *_collapsed = nullptr;
    QToolButton *_toggle = nullptr;
};

} // namespace orvanta
