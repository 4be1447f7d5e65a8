#pragma once
// The dialog that links a medicine line as the pre-medication of another line (take it a given
// time before, after or with that line), changes the link or removes it. It never writes the
// line: the chosen link goes to the caller, which stores it through the workspace.
//
// A target that is no longer among the candidates is not kept: the dialog opens without one
// (Save disabled until a target is chosen). An offset that is no whole number (ASCII or Bangla
// digits) is refused with a message and the dialog stays open with what was typed.
//
// Object names: "premedTarget", "premedNoTargets", "premedOffset", "premedUnit",
// "premedRelation", "premedCustomize", "premedText", "premedError", "premedSave",
// "premedUnlink", "premedCancel".

#include "models/medicine/medicine.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvanta {

// What the picker reports: a link, or (forId absent) the removal of the link.
struct PremedLinkChoice
{
    std::optional<QString> forId;
    std::optional<int> offsetMinutes;
    QString relation = QStringLiteral("before");
    std::optional<QString> customText;

    bool operator==(const PremedLinkChoice &) const = default;
};

class PreMedicationPicker : public QDialog
{
    Q_OBJECT
public:
    PreMedicationPicker(Medicine source, QList<Medicine> candidates, bool useEnglish, QWidget *parent = nullptr);

    // Shows the picker over `context` and calls `onChanged` once when the doctor saves or
    // unlinks; closing it any other way calls nothing.
    static QCoro::Task<void> show(QList<Medicine> candidates, QWidget *context,
                                  std::function<void(const PremedLinkChoice &)> onChanged, Medicine medicine,
                                  bool useEnglish = false);

    const std::optional<PremedLinkChoice> &choice() const { return _choice; }
    QString generatedText() const;

private:
    void refresh();
    void save();

    Medicine _source;
    QList<Medicine> _candidates;
    QList<Medicine> _offered;
    std::optional<PremedLinkChoice> _choice;
    QComboBox *_target = nullptr;
    QLineEdit *_offset = nullptr;
    QComboBox *_unit = nullptr;
    QComboBox *_relation = nullptr;
    QCheckBox *_customize = nullptr;
    QLineEdit *_text = nullptr;
    QLabel *_error = nullptr;
    QPushButton *_save = nullptr;
};

} // namespace orvanta
