#pragma once
// One line of a section preview: a marker, the text (a second line in smaller grey; three or
// more lines each in full size), an edit pencil when editing is offered and a close cross.
// The cross and the pencil turn from grey to their colour while the pointer is over the row.

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;

namespace orvanta {

class ClinicalItemRow : public QFrame
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> onRemove;
        std::function<void()> onTap; // may be empty
        std::function<void()> onEdit; // may be empty: no pencil
    };

    ClinicalItemRow(const QString &text, const QColor &accent, Actions actions, QWidget *parent = nullptr);

    QString text() const { return _text; }
    QToolButton *removeButton() const { return _remove; }
    QToolButton *editButton() const { return _edit; }
    // Greys the text (an unchecked examination group while reviewing).
    void setDimmed(bool dimmed);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);

    QString _text;
    QColor _accent;
    Actions _actions;
    QToolButton *_remove = nullptr;
    QToolButton *_edit = nullptr;
    bool _hovered = false;
};

} // namespace orvanta
