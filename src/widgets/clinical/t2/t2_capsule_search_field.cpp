#include "widgets/clinical/t2/t2_capsule_search_field.h"

#include "widgets/clinical/t2/t2_tap_region.h"
#include "widgets/common/material_glyph.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace orvanta {

namespace {
constexpr int kHeight = 32;
constexpr double kBorder = 1.25;
constexpr int kMinSuffix = 22;
} // namespace

T2CapsuleSearchField::T2CapsuleSearchField(BanglaInputProvider &bangla, const Options &options, QWidget *parent)
    : QFrame(parent), _options(options)
{
    setObjectName(QStringLiteral("t2CapsuleSearchField"));
    setFixedHeight(kHeight);
    T2TapRegion::join(this, _options.groupId);
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(12, 0, 6, 0);
    _row->setSpacing(6);
    _icon = MaterialGlyph::label(QStringLiteral("search"), 16, _options.iconColor, this);
    _icon->setObjectName(QStringLiteral("searchIcon"));
    _row->addWidget(_icon);

    PhoneticAutocompleteField::Options fo;
    fo.maxLines = 1;
    fo.autofocus = false;
    fo.inlineSuggestions = false;
    fo.showBanglaHelper = false;
    fo.overlayWidth = 260;
    fo.borderless = true;
    _field = new PhoneticAutocompleteField(bangla, fo, this);
    if (QLineEdit *edit = lineEdit()) {
        edit->setPlaceholderText(_options.hintText);
        edit->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;font-size:12px;"
                                           "color:#111827;padding:0;}"));
        QPalette p = edit->palette();
        p.setColor(QPalette::PlaceholderText, QColor(0xFF9CA3AF));
        edit->setPalette(p);
    }
    _row->addWidget(_field, 1);
    connect(_field, &PhoneticAutocompleteField::changed, this, &T2CapsuleSearchField::changed);
    connect(_field, &PhoneticAutocompleteField::submitted, this, &T2CapsuleSearchField::submitted);
    qApp->installEventFilter(this);
}

QLineEdit *T2CapsuleSearchField::lineEdit() const { return qobject_cast<QLineEdit *>(_field->editor()); }

QString T2CapsuleSearchField::text() const { return _field->text(); }

void T2CapsuleSearchField::setText(const QString &text) { _field->setText(text); }

void T2CapsuleSearchField::setSuffix(QWidget *suffix)
{
    if (_suffix == suffix)
        return;
    if (_suffix) {
        // Later: the suffix's own clear button may be what emptied the field.
        _row->removeWidget(_suffix);
        _suffix->hide();
        _suffix->deleteLater();
    }
    _suffix = suffix;
    if (!suffix)
        return;
    suffix->setParent(this);
    suffix->setMinimumSize(suffix->minimumSize().expandedTo(QSize(kMinSuffix, kMinSuffix)));
    _row->addWidget(suffix, 0, Qt::AlignVCenter);
    suffix->show();
}

bool T2CapsuleSearchField::isInside(const QWidget *w) const
{
    if (T2TapRegion::contains(w, _options.groupId) || w == this || isAncestorOf(w))
        return true;
    const QWidget *overlay = _field->overlay();
    return overlay && (w == overlay || overlay->isAncestorOf(w));
}

bool T2CapsuleSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !isVisible())
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != window())
        return false;
    auto *press = static_cast<QMouseEvent *>(event);
    if (press->timestamp() == _lastPressTime && press->globalPosition() == _lastPressPos)
        return false; // the same press, passed on to a parent
    _lastPressTime = press->timestamp();
    _lastPressPos = press->globalPosition();
    if (!isInside(w))
        Q_EMIT tappedOutside();
    return false; // the press still reaches the widget under the pointer
}

void T2CapsuleSearchField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2);
    p.setPen(QPen(_options.borderColor, kBorder));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

} // namespace orvanta
