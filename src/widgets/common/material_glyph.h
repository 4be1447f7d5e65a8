#pragma once
// Material Icons by glyph name, drawn from the Material Icons font (its ligatures turn a name
// such as "search" into the glyph). Sizes are device-independent pixels.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

namespace orvanta::MaterialGlyph {

QFont font(double size);
// A label showing the glyph, exactly size by size.
QLabel *label(const QString &name, double size, const QColor &color, QWidget *parent);
// Re-targets a label made by label().
void set(QLabel *label, const QString &name, double size, const QColor &color);
// The glyph as an icon (for buttons and line-edit actions).
QIcon icon(const QString &name, double size, const QColor &color);

} // namespace orvanta::MaterialGlyph
