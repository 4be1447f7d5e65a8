#pragma once
// A chosen item in a picker's list: its title, an optional subtitle and meta line, and a small
// close mark; the active item is tinted with its section's accent.

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;

namespace orvanta {

class ClinicalSelectedItemTile : public QFrame
{
    Q_OBJECT
public:
    struct Options
    {
        QColor accent;
        QString title;
        QString subtitle;
        QString meta;
        bool active = false;
        std::function<void()> onTap;
        std::function<void()> onRemove;
    };

    explicit ClinicalSelectedItemTile(Options options, QWidget *parent = nullptr);

    QList<QLabel *> lines() const { return _lines; }
    QToolButton *removeButton() const { return _remove; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> _onTap;
    QList<QLabel *> _lines;
    QToolButton *_remove;
};

} // namespace orvanta
