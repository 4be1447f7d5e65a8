#pragma once
// The one rule by which two drug names become an order-independent pair, shared by every
// record that is keyed by a drug pair: trim (Unicode white space and the byte-order mark),
// lower-case, then put the smaller name (by UTF-16 code units) first. Equal names keep
// their order, so a pair of one drug is that name twice, not an error.

#include <QString>

#include <utility>

namespace orvanta {

QString normaliseDrugName(const QString &name);
// Both names normalised and ordered.
std::pair<QString, QString> orderedDrugPair(const QString &a, const QString &b);
// The ordered pair joined by `separator`.
QString drugPairKey(const QString &a, const QString &b, const QString &separator);

} // namespace orvanta
