#pragma once
// The header of the item a picker (or a small detail card) edits: an accent bar, the item's
// name in the accent, an optional subtitle, and a close mark.

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;

namespace orvanta {

class ClinicalDetailSolidHeader : public QFrame
{
    Q_OBJECT
public:
    ClinicalDetailSolidHeader(const QColor &accent, const QString &name, const QString &subtitle,
                              std::function<void()> onClose, int maxLines = 2, QWidget *parent = nullptr);

    QFrame *accentBar() const { return _bar; } // 32 high with a subtitle, else 16
    QLabel *subtitleLabel() const { return _subtitle; } // null without a subtitle
    QToolButton *closeButton() const { return _close; }

private:
    QFrame *_bar;
    QLabel *_subtitle = nullptr;
    QToolButton *_close;
};

} // namespace orvanta
