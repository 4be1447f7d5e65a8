#pragma once
// What the workspace reads of the built-in clinical reference catalogues (symptom protocols,
// history and systemic enquiry options, diagnoses). The catalogues themselves come later; until
// then callers hold a null pointer, and no catalogue means no match, never an invented one.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvanta {

struct SymptomProtocol
{
    QString id;
    QString nameEn;
    QString nameBn;
    QString category;
    QString icd10;
    std::optional<QString> snomedCtId;
    // Another protocol's key this one stands for.
    std::optional<QString> redirectKey;
};

struct DiagnosisItem
{
    QString name;
    QString code;
    QString group;
};

class ClinicalReferenceCatalogue
{
public:
    virtual ~ClinicalReferenceCatalogue() = default;

    // Key -> protocol, in catalogue order.
    virtual const QList<std::pair<QString, SymptomProtocol>> &symptomProtocols() const = 0;
    // The option texts of a history section key ("pastMedical", "drugHistory", ...); empty for
    // an unknown key.
    virtual QStringList historyOptions(const QString &section) const = 0;
    // Every systemic enquiry option, in system order.
    virtual QStringList systemicEnquiryOptions() const = 0;
    virtual std::optional<QString> systemForOption(const QString &option) const = 0;
    virtual QList<DiagnosisItem> diagnoses() const = 0;

    // The trimmed text as a key, a key ignoring case, an English name ignoring case, then an
    // exact Bangla name.
    std::optional<SymptomProtocol> findProtocolWithoutRedirect(const QString &text) const;
    // As above, following one redirect to a key that exists.
    std::optional<SymptomProtocol> symptomProtocol(const QString &text) const;
};

} // namespace orvanta
