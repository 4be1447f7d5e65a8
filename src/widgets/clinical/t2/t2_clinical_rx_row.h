#pragma once
// One line of a template-2 section: a marker, the name with an optional detail below it in
// italics, a red round remove button; the row turns blue under the pointer.

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;

namespace orvanta {

class T2ClinicalRxRow : public QFrame
{
    Q_OBJECT
public:
    T2ClinicalRxRow(const QString &name, const QString &detail, std::function<void()> onTap,
                    std::function<void()> onRemove, bool useListMarker, QWidget *parent = nullptr);

    QLabel *detailLabel() const { return _detail; } // null when the detail is blank
    QToolButton *removeButton() const { return _remove; }
    bool isHovered() const { return _hovered; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> _onTap;
    QLabel *_detail = nullptr;
    QToolButton *_remove;
    bool _hovered = false;
};

} // namespace orvanta
