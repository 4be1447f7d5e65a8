#pragma once
// The small presentation pieces the pages of the medicine information dialog share: chips,
// headings, stamps, badges, outlined buttons and row frames, in the dialog's dark slate and
// accent red-orange.

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace orvanta::medicine_info_style {

inline constexpr quint32 kSlate = 0xFF1E293B;
inline constexpr quint32 kAccent = 0xFFE8572A;

// A tab or sub-tab chip: filled dark with white text when selected.
QString chip(bool selected);
// A row outlined in the accent (the default dose) or light grey.
QString rowFrame(bool accented);
QLabel *sectionLabel(const QString &text, QWidget *parent, const QColor &color = QColor(0xFF64748B));
QLabel *stamp(const QString &text, QWidget *parent);
QLabel *badge(const QString &text, QWidget *parent);
QPushButton *textButton(const QColor &color, const QString &label, QWidget *parent);
QPushButton *iconButton(const QString &glyph, const QString &tooltip, const QColor &color, QWidget *parent);

} // namespace orvanta::medicine_info_style
