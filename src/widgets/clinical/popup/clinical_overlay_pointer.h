#pragma once
// The card chrome of every floating clinical picker: a white bubble whose small triangular
// pointer aims at the section header the picker belongs to.
//
// The pointer's side and offset come from the nearest OverlayArrowScope (the popup host)
// and follow it; without one the widget's own side and offset 14 hold. Inside the
// workspace's expanded host the pointer is hidden and the card fills the rounded rectangle.

#include "widgets/clinical/popup/clinical_overlay_layout.h"

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

namespace orvanta {

class OverlayArrowScope;

class ClinicalOverlayPointer : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kDepth = 12;
    static constexpr double kBase = 18;
    static constexpr double kBodyInset = 11; // the depth less 1: the pointer overlaps the body
    static constexpr double kRadius = 10;

    // Takes `child` (the card) as its own.
    ClinicalOverlayPointer(QWidget *child, OverlayPointerSide side, bool showBorder, double pointerOffset = 14,
                           QWidget *parent = nullptr);

    // The bubble outline: body and pointer, corners as quadratic curves through the body's
    // corners. Without the pointer a rounded rectangle of the whole size.
    static QPainterPath bubblePath(bool showPointer, OverlayPointerSide side, const QSizeF &size, double pointerOffset);

    // The picker card inside the bubble: white, radius 10, an emphasised 2 px border or a light
    // 1.85 px one. Docked cards (no popup host) always take the light border.
    static QString cardStyleSheet(const QString &objectName, bool showBorder);
    // A card in a popup host fills the host's height; elsewhere it takes its content's height
    // up to 520. Never below 200.
    static void constrainCard(QWidget *card);

    bool showsPointer() const;
    OverlayPointerSide effectiveSide() const;
    double effectiveOffset() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void follow();
    void applyPadding();

    QWidget *_child;
    OverlayPointerSide _side;
    bool _showBorder;
    double _pointerOffset;
    QPointer<OverlayArrowScope> _scope;
};

} // namespace orvanta
