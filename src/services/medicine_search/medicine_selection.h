#pragma once
// The ordered selection of the medicine search dialog and each picked medicine's working
// values. Every pick is handed to the host at once as a new line (onAdd); every later change
// of that line (the default dose arriving, an edit, a replaced medicine, save-and-close) goes
// through onUpdate with the item id, removals through onRemove, drag reordering through
// onReorder with the full id order. The host owns the prescription's lines; this object keeps
// copies that end with the dialog.
//
// A non-UI model, tested without a window. The default dose and the usage count are looked
// up in the background; a result that arrives after the item was removed, or after this
// object is gone, changes nothing. Event loop thread only.

#include "models/ai/ai_medicine_suggestion.h"
#include "models/medicine/medicine_group.h"
#include "services/medicine_search/selected_medicine.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

class DefaultDoseResolver;
class MedicineUsageService;

class MedicineSelection : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        // Records one use per medicine handed to the prescription; may be null.
        MedicineUsageService *usage = nullptr;
        // The default dose of a newly picked catalogue medicine; may be null.
        DefaultDoseResolver *doses = nullptr;
        // Milliseconds since the epoch, for item ids.
        std::function<qint64()> clockMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
        // The host's handlers; each may be empty.
        std::function<void(const Medicine &)> onAdd;
        std::function<void(const QString &id, const Medicine &)> onUpdate;
        std::function<void(const QString &id)> onRemove;
        std::function<void(const QStringList &ids)> onReorder;
        // When set, a pick goes here instead of into the selection (the history popup).
        std::function<void(const MedicineData &)> onPickForHistory;
        // After a use was recorded (the owner refreshes its usage snapshot).
        std::function<void()> afterUsage;
        // Tray: new items go to the end; otherwise the newest pick comes first.
        bool trayMode = false;
    };

    explicit MedicineSelection(Deps deps, QObject *parent = nullptr);

    // The prescription's lines as selected items, in order (the last one expanded in tray mode).
    void preload(const QList<Medicine> &lines);

    const QList<SelectedMedicineItem> &items() const { return _items; }
    const SelectedMedicineValues *values(const QString &id) const;
    std::optional<Medicine> lineOf(const QString &id) const;
    bool isSelected(const MedicineData &row) const;
    const std::optional<QString> &expandedItemId() const { return _expanded; }
    void setExpanded(std::optional<QString> id);
    int nextOrder() const { return _nextOrder; }
    bool reorderEnabled() const { return bool(_deps.onReorder); }
    // Default-dose lookups and usage records still under way.
    int pendingWork() const { return _pending; }

    // A click on a catalogue medicine: selects it (a line at once, its default dose after) or,
    // when its unique key is selected already, removes that item.
    void toggle(const MedicineData &row);
    // The group's medicines not selected yet (by name, ignoring case), each a line at once.
    void addGroup(const MedicineGroup &group);
    // The suggested medicine as a line; false when it was selected already (it is expanded).
    bool addAiSuggestion(const AiMedicineSuggestion &suggestion);
    // From the drug information dialog: a remembered dose picked for a catalogue medicine adds
    // it with that dose, or applies the dose to it when it is selected already.
    void addWithDose(const MedicineData &row, const DoseMemory &dose);
    // A similar medicine picked for `opened`: replaces its item in place (same id and order)
    // when `opened` is selected, else adds `picked` with a blank dose.
    void replaceMedicine(const MedicineData &opened, const MedicineData &picked);
    void remove(const QString &id);
    // Drops `dragged` before or after `target`; nothing for unknown or equal ids.
    void move(const QString &dragged, const QString &target, bool after);
    // An edited line from the item's editor.
    void lineEdited(const QString &id, const Medicine &line);
    // A pre-medication link chosen for the item's line (target none: the link is removed).
    void setPremedLink(const QString &id, std::optional<QString> target, std::optional<int> offsetMinutes,
                       const QString &relation, std::optional<QString> customText);
    // Every item's current line handed back once, in order.
    void saveAndClose();

Q_SIGNALS:
    void changed();
    // The item's line was replaced from outside its editor: make a fresh editor.
    void editorReset(const QString &id);

private:
    QString newId(const QString &prefix = QString());
    qsizetype indexOf(const QString &id) const;
    qsizetype indexOfKey(const MedicineData &row) const;
    void reportRebuilt(const QString &id);
    void place(const SelectedMedicineItem &item);
    void handOver(const SelectedMedicineItem &item);
    QCoro::Task<void> applyDefaultDoseAfterAdd(QString id);

    Deps _deps;
    QList<SelectedMedicineItem> _items;
    QHash<QString, SelectedMedicineValues> _values;
    std::optional<QString> _expanded;
    int _nextOrder = 1;
    qint64 _lastIdMs = 0;
    int _pending = 0;
};

} // namespace orvanta
