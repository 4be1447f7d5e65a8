#pragma once
// The header of the medicine line editor: line number, dosage-form badge (its menu lists the
// catalogue's forms), name with the combined medicines, the action buttons and the chips that
// remove a combined medicine. It shows what the editor gives it and reports every click.

#include "models/medicine/multi_medicine_memory.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QToolButton;

namespace orvanta {

class MedicineEditHeader : public QWidget
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void(const QString &form)> formChosen;
        std::function<void()> addCombined;
        std::function<void(QMenu *menu)> fillProtocols; // right before the protocol menu opens
        std::function<void()> info;
        std::function<void()> remove;
        std::function<void(int index)> removeCombined;
        std::function<void()> premedication; // the owner's pre-medication action
        std::function<void()> nameClicked;
    };
    MedicineEditHeader(bool english, Callbacks callbacks, QWidget *parent = nullptr);

    // The name's subtitle, when given, follows it in parentheses in smaller italic type.
    void show(int index, const QString &form, const QString &name, const std::optional<QString> &subtitle,
              const QList<CombinedMedicineEntry> &combined);
    // The link button shows only when offered; filled while the line is a pre-medication.
    void setPremedication(bool offered, bool isPremedication);
    QString nameText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildChips(const QList<CombinedMedicineEntry> &combined);

    bool _english;
    Callbacks _callbacks;
    QLabel *_number = nullptr;
    QToolButton *_formBadge = nullptr;
    QLabel *_name = nullptr;
    QToolButton *_addCombined = nullptr;
    QToolButton *_premed = nullptr;
    QWidget *_chips = nullptr;
    QList<CombinedMedicineEntry> _shownCombined;
};

} // namespace orvanta
