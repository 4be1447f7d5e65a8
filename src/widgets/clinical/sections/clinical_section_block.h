#pragma once
// One section of the clinical sections panel: a header bar whose title label opens the
// section's editor (and is the anchor its floating editor points at), then the content or
// the empty hint, and, while the layout is being edited, the four move buttons.
//
// The content is replaced as a whole when the section changes; the old content is deleted
// later, so a row may remove itself from inside its own click.

#include "services/print/prescription_layout_edit_bus.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace orvanta {

class ClinicalSectionBlock : public QFrame
{
    Q_OBJECT
public:
    ClinicalSectionBlock(const QString &key, QWidget *parent = nullptr);

    const QString &key() const { return _key; }
    void setTitle(const QString &title);
    void setColors(const QColor &headerBackground, const QColor &headerForeground, const QColor &accent, double radius);
    // Without the bar (history grouped under its own headings) the block itself is the anchor.
    void setHeaderVisible(bool visible);
    void setOnOpen(std::function<void()> open) { _onOpen = std::move(open); }
    void setContent(QWidget *content);
    // A widget kept under the content across its rebuilds (the examination quick search).
    void setTrailing(QWidget *trailing);
    QWidget *content() const { return _content; }
    // Positions in the column's order decide which buttons are enabled; -1 hides them.
    void setMovePosition(int position, int count, std::function<void(SectionMoveAction)> onMove);

    // The header label a floating editor points at.
    QWidget *anchor() const;
    QPushButton *headerLabel() const { return _title; }
    QColor accent() const { return _accent; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString _key;
    QFrame *_bar;
    QPushButton *_title;
    QWidget *_moves;
    QVBoxLayout *_body;
    QPointer<QWidget> _content;
    QColor _accent;
    std::function<void()> _onOpen;
};

} // namespace orvanta
