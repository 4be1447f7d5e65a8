#pragma once
// The workspace's section keys: their labels, tooltips and chip colour families, the keys a
// layout template owns, the rail keys, and the default visibility and column orders.

#include <QHash>
#include <QString>
#include <QStringList>

namespace orvanta::workspace_catalog {

QString label(const QString &key);
// The label followed by " — double-click to show sections".
QString tooltip(const QString &key);
// The chip colour family's name ("complaint", "negativeHistory", ...); "complaint" for keys
// without an entry.
QString chipSection(const QString &key);
// The Material glyph name of the key's icon.
QString iconGlyph(const QString &key);

// The 13 keys every layout template owns.
const QStringList &ownedSectionKeys();
// The keys the side rails offer while the workspace is collapsed (12).
const QStringList &railKeys();
const QHash<QString, bool> &defaultVisibility();
const QStringList &defaultLeftOrder();
const QStringList &defaultRightOrder();

} // namespace orvanta::workspace_catalog
