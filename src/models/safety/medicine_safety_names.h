#pragma once
// How the medicine list, its safety strip and the interaction and duplicate checks name the
// drug of a line, so that findings and lines meet:
//
//   generic-or-brand name  the generic name when not empty, else the name (untrimmed)
//   generic key            that name trimmed and lower-cased
//   row key                line id + "::" + generic key
//   duplicate key          the name normalised for duplicate matching (strengths and
//                          bracketed salts dropped), or the name itself when that leaves nothing
//
// Note lines have an empty name and never reach a check.

#include "models/medicine/medicine.h"
#include "models/safety/drug_safety_findings.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orvanta::safety_names {

QString genericOrBrandName(const Medicine &line);
QString genericKey(const Medicine &line);
QString rowKey(const Medicine &line);
QString duplicateKey(const Medicine &line);

// The non-empty generic keys of the lines.
QSet<QString> genericKeySet(const QList<Medicine> &lines);
// Row keys of the lines that have a name, in order.
QStringList rowKeyList(const QList<Medicine> &lines);

// "Paracetamol 500 mg + Caffeine 65mg" -> "Paracetamol + Caffeine": every "+" part without
// bracketed text and strengths (mg, mcg, µg, ug, g, ml, iu, u, %), white space runs folded,
// empty parts dropped.
QString normaliseGenericForDup(const QString &text);

// Generic-or-brand names of the lines that have one, in list order, untrimmed. With
// `lastKey` the lines whose generic key it is go last (in their order): the checks treat the
// last name as the newly added drug.
QStringList interactionNames(const QList<Medicine> &lines, const QString &lastKey = {});
// One drug per line that has a name, ordered as interactionNames.
QList<DuplicateCheckDrug> duplicateDrugs(const QList<Medicine> &lines, const QString &lastKey = {});

} // namespace orvanta::safety_names
