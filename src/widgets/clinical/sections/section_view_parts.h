#pragma once
// Small pieces the section views share: a column, a wrapping flow, the chip of history and
// systemic enquiry lines, the rail chip of referral and follow-up, and text readers.

#include "models/prescription/clinical_data.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QVBoxLayout;
class QWidget;

namespace orvanta {

class SectionViewParts
{
public:
    // The text form of an entry's value; empty when absent.
    static QString text(const ClinicalEntry &e, const char *key);
    static QWidget *column(QVBoxLayout **layout, int spacing = 2);
    // A pill with a dot in the accent, the label and a remove cross; a tap on the label opens.
    static QWidget *chip(const QString &label, const QColor &accent, std::function<void()> onTap,
                         std::function<void()> onRemove);
    static QWidget *flow(const QList<QWidget *> &items);
    static QWidget *railChip(const QString &glyph, const QString &label, bool empty, const QColor &accent,
                             std::function<void()> onTap);
    // The non-blank lines of the notes text.
    static QStringList noteLines(const QString &notes);
};

} // namespace orvanta
