#pragma once
// The small drawn pieces of a medicine card: the dose counts with stacked fractions, the
// dotted leader between dose, advice and duration, and the interaction and duplicate badges.

#include "models/interaction/ddi_severity.h"
#include "models/safety/drug_safety_findings.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace orvanta {

class ClinicalListMarkerCache;

// One counted dose row: the codes as Bangla digits and stacked fractions with "+" between
// them, then the unit.
class MedicineCardDoseCounts : public QWidget
{
    Q_OBJECT
public:
    MedicineCardDoseCounts(QList<int> codes, QString unit, QColor ink, QColor prefix, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<int> _codes;
    QString _unit;
    QColor _ink;
    QColor _prefix;
};

// The dotted leader; follows the doctor's leader switch (hidden when off) unless `visible`
// forces it.
class MedicineFieldLeader : public QWidget
{
    Q_OBJECT
public:
    MedicineFieldLeader(ClinicalListMarkerCache *markers, QColor color, std::optional<bool> visible = std::nullopt,
                        QWidget *parent = nullptr);
    QSize sizeHint() const override { return {16, 12}; }

    // The dashes over `width`: [start, end) pairs, 3 long with 2.5 between.
    static QList<QPair<double, double>> dashes(double width, double dash = 3, double gap = 2.5);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void follow();

    ClinicalListMarkerCache *_markers;
    QColor _color;
    std::optional<bool> _visible;
};

// "⚠ DDI" and friends: pulses (six 700 ms sweeps) while the finding is fresh.
class MedicineCardInteractionBadge : public QWidget
{
    Q_OBJECT
public:
    MedicineCardInteractionBadge(DdiSeverity severity, bool pulse, std::function<void()> onTap, QWidget *parent = nullptr);
    void setPulse(bool pulse);
    bool isPulsing() const;
    QString label() const;
    QColor color() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    DdiSeverity _severity;
    std::function<void()> _onTap;
    QVariantAnimation *_anim = nullptr;
    double _t = 0;
};

// "⚠ DUP" / "! GRP" / "ℹ GRP".
class MedicineCardDuplicateBadge : public QWidget
{
    Q_OBJECT
public:
    MedicineCardDuplicateBadge(DuplicateSeverity severity, std::function<void()> onTap, QWidget *parent = nullptr);
    QString label() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    DuplicateSeverity _severity;
    std::function<void()> _onTap;
};

} // namespace orvanta
