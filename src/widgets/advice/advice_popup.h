#pragma once
// The advice picker: the prescription's advice lines, in order, each removable, and a field
// that adds a typed line (Enter or "Add"; phonetic Bangla while Bangla typing is on). Every
// change reports the complete new list at once; a blank line or one already listed is not
// added. showAdvicePopup() opens it as a floating clinical popup.
//
// Object names: "advicePopup", "advicePopupField", "advicePopupAdd", "advicePopupRow"
// (property "index"), "advicePopupRemove", "advicePopupClose", "advicePopupEmpty".

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace orvanta {

class BanglaInputProvider;
class ClinicalPopup;
class PhoneticAutocompleteField;

class AdvicePopup : public QWidget
{
    Q_OBJECT
public:
    using Changed = std::function<void(const QStringList &advice)>;

    // `bangla` outlives the picker. `onClose` is the close control's action.
    AdvicePopup(BanglaInputProvider &bangla, QStringList current, Changed onChanged, std::function<void()> onClose,
                QWidget *parent = nullptr);

    const QStringList &selection() const { return _selection; }
    // Adds the trimmed text as the last line; false (nothing reported) when it is blank or
    // already listed.
    bool add(const QString &text);
    // Adds what is typed in the field (then empties it), as add() does.
    void commitTyped();
    void remove(int index);

private:
    void rebuild();

    QStringList _selection;
    Changed _onChanged;
    PhoneticAutocompleteField *_field = nullptr;
    QVBoxLayout *_rows = nullptr;
};

struct AdvicePopupRequest
{
    // Where the popup points; over the medicines column it opens below it, else over the
    // clinical column (`column`, when given) pointing at it.
    QWidget *anchor = nullptr;
    QWidget *column = nullptr;
    QWidget *footer = nullptr;
    bool overMedicines = true;
    QStringList current;
    AdvicePopup::Changed onChanged;
    // Runs once when the popup has gone, or at once when the anchor is not shown.
    std::function<void()> onClosed;
};

QPointer<ClinicalPopup> showAdvicePopup(BanglaInputProvider &bangla, AdvicePopupRequest request);

} // namespace orvanta
