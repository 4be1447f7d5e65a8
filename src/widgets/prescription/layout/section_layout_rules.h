#pragma once
// Which sections stand where and how they move, as plain functions: the effective column
// orders, the visible sections of a template-2 column, the move controls' enabled buttons,
// and where an added medicine line lands.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta::section_layout {

// The saved (or, while the layout is edited, the edited) orders with repeated keys dropped,
// first occurrence kept; the right order also drops every key of the left one.
QStringList activeLeftOrder(const QStringList &order);
QStringList activeRightOrder(const QStringList &order, const QStringList &activeLeft);

enum class SignaturePlacement { left, right, both };
SignaturePlacement signaturePlacementFromName(const QString &name);

// The style keys a template-2 column shows, in order: hidden keys skipped outside layout
// editing, comorbidities only when standalone, the signature only in the columns its
// placement allows, unknown keys dropped.
struct ColumnFilter
{
    bool isLeft = true;
    bool layoutEditing = false;
    QHash<QString, bool> visibility; // a missing key is visible
    SignaturePlacement signature = SignaturePlacement::right;
    bool comorbiditiesStandalone = false;
};
QStringList visibleTemplate2Keys(const QStringList &order, const ColumnFilter &filter);

// The four buttons of a section's move controls ("<", "^", "v", ">"). `position` is the key's
// index in the list that holds it (-1 when in none) of `count` keys; `column` 0 left, 1 right.
struct MoveButtons
{
    bool toLeft = false, up = false, down = false, toRight = false;
    bool operator==(const MoveButtons &) const = default;
};
MoveButtons moveButtons(int position, int count, int column);
// The classic right column's controls: "<" always, ">" never.
MoveButtons classicRightColumnMoveButtons(int position, int count);

} // namespace orvanta::section_layout
