#pragma once
// Tap groups of the template-2 search: a search capsule and its results drop-down share one
// group id, so a press in either is not a press "outside" the search. A widget joins a group
// by a property; everything inside it belongs to the group too.

#include <QString>

class QWidget;

namespace orvanta::T2TapRegion {

void join(QWidget *widget, const QString &groupId);
// True when `widget` or one of its ancestors joined `groupId`; false for null or an empty id.
bool contains(const QWidget *widget, const QString &groupId);

} // namespace orvanta::T2TapRegion
