#pragma once
// The collapsed medicine line editor: one row per phase with its parts (schedule, advice,
// duration) in the doctor's column order and a dashed leader between two parts, then the cycle
// line. A click anywhere on it runs `onClick` (the editor expands).

#include "services/medicine/medicine_collapsed_summary.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace orvanta {

class MedicineCollapsedView : public QWidget
{
    Q_OBJECT
public:
    explicit MedicineCollapsedView(std::function<void()> onClick, QWidget *parent = nullptr);

    // Redraws only when the lines or the cycle text changed.
    void show(const QList<QList<CollapsedPart>> &lines, const QString &cycleLine);
    // Each shown row's part texts joined by " | " (rows without parts are not shown).
    QStringList rowTexts() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuild();
    QWidget *partLabel(const CollapsedPart &part, QWidget *parent) const;

    std::function<void()> _onClick;
    QVBoxLayout *_column = nullptr;
    QList<QList<CollapsedPart>> _lines;
    QString _cycle;
    bool _built = false;
};

} // namespace orvanta
