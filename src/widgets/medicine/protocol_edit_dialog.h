#pragma once
// The doctor's protocol editor: Bangla and English names and one row per phase (labels, dose
// hint, duration and unit). Save builds the protocol and hands it to the owner; nothing is
// stored before Save.

#include "services/medicine/dosing_protocols.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace orvanta {

class ProtocolEditDialog : public QDialog
{
    Q_OBJECT
public:
    // `existing` is the protocol to edit (a copy of a built-in one is edited the same way);
    // none for a new protocol, which takes the id "custom_" + nowMs.
    ProtocolEditDialog(std::optional<ProtocolTemplate> existing, bool english, qint64 nowMs,
                       QWidget *parent = nullptr);

    QLineEdit *nameBn() const { return _nameBn; }
    QLineEdit *nameEn() const { return _nameEn; }
    QTableWidget *phases() const { return _phases; }
    void addPhase(const QString &labelBn = QString(), const QString &labelEn = QString(),
                  const QString &hint = QString(), const QString &duration = QStringLiteral("১"),
                  const QString &unit = QStringLiteral("দিন"));
    // The protocol as the fields now describe it.
    ProtocolTemplate result() const;

private:
    QString _id;
    QLineEdit *_nameBn = nullptr;
    QLineEdit *_nameEn = nullptr;
    QTableWidget *_phases = nullptr;
};

} // namespace orvanta
