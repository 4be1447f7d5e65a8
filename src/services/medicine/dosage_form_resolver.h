#pragma once
// Turns a raw dosage form (catalogue, scribe or drug-service wording), with the generic and
// brand names, into one of the 45 canonical form labels of a medicine line. Pure; never
// empty; safe from any thread once the first call has built its tables.

#include <QString>
#include <QStringList>

namespace orvanta {

class DosageFormResolver
{
public:
    DosageFormResolver() = delete;

    static const QStringList &canonicalLabels();
    static QString resolve(const QString &dosageForm, const QString &genericName, const QString &brandName);

private:
    static bool _isInsulin(const QString &f, const QString &g, const QString &n);
};

} // namespace orvanta
