#pragma once
// A drug monograph source, the outside service the quick enrich reads one drug from. Served by
// the fake backend under its own path so the source's address can point at it; no sign-in.
// Not installed by default: backend.install(registerFakeBackendDrugSource).
//
//   GET /drug-source/monograph?name=<drug>   200 {"monograph": {...}} or 404 {"found": false}
//
// Every name asked for is recorded exactly as the server decoded it.

#include "support/backend/fake_backend.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

namespace orvanta::test {

struct FakeDrugSourceState
{
    // Monographs by lower-case name: brand_name, generic_name, dosage_form, strength,
    // manufacturer, completeness.
    QHash<QString, QJsonObject> monographs;
    QStringList askedNames;
};

void registerFakeBackendDrugSource(FakeBackend &backend);

} // namespace orvanta::test
