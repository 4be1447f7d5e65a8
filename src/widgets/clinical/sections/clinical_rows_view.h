#pragma once
// A long list of section rows drawn by one widget: headings with a checkbox (and a link to
// their editor tab), sub-headings, and finding rows with a remove cross that turns red under
// the pointer. An examination of a few hundred lines is one widget, not a thousand.

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace orvanta {

class ClinicalRowsView : public QWidget
{
    Q_OBJECT
public:
    struct Row
    {
        enum class Kind {
            heading,
            item
        };
        Kind kind = Kind::item;
        QString text;
        int indent = 0; // levels of 14 px
        bool checked = true; // headings
        bool checkEnabled = true; // headings
        bool dimmed = false; // greyed text
        bool link = false; // the heading opens its editor tab
    };
    struct Actions
    {
        std::function<void(int row)> onRemove;
        std::function<void(int row, bool checked)> onToggle;
        std::function<void(int row)> onLink;
    };

    ClinicalRowsView(QList<Row> rows, const QColor &accent, Actions actions, QWidget *parent = nullptr);

    int count() const { return int(_rows.size()); }
    const Row &row(int i) const { return _rows[i]; }
    // Where the parts of row `i` are, for the pointer (and for tests).
    QRect rowRect(int i) const;
    QRect removeRect(int i) const;
    QRect checkRect(int i) const;
    QRect textRect(int i) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int layoutRows(int width) const; // fills _rects for `width`, answers the height
    int rowAt(const QPoint &p) const;

    QList<Row> _rows;
    QColor _accent;
    Actions _actions;
    mutable QList<QRect> _rects;
    mutable int _laidOutWidth = -1;
    mutable int _laidOutHeight = 0;
    int _hovered = -1;
};

} // namespace orvanta
