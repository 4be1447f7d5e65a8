#pragma once
// The signature at the foot of a prescription column: space, a dashed signature line 160 px
// wide (narrower in a narrow column), the doctor's name and, when set, the subtitle below,
// aligned to the column's start or end. Nothing shows for a blank name.

#include <QWidget>

class QLabel;

namespace orvanta {

class PrescriptionFooter : public QWidget
{
    Q_OBJECT
public:
    PrescriptionFooter(const QString &name, const QString &subtitle, Qt::Alignment alignment,
                       QWidget *parent = nullptr);

    void setTexts(const QString &name, const QString &subtitle);
    // The dash rectangles of a strip `width` wide.
    static QList<QRectF> dashes(double width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect lineRect() const;

    Qt::Alignment _alignment;
    QLabel *_name;
    QLabel *_subtitle;
};

} // namespace orvanta
