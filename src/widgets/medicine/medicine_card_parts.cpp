#include "widgets/medicine/medicine_card_parts.h"

#include "services/print/clinical_list_marker_cache.h"
#include "widgets/medicine/dose_fraction_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace orvanta {

namespace {

QFont banglaFont(double size, int weight)
{
    QFont f;
    f.setFamilies({QStringLiteral("SolaimanLipi"), QStringLiteral("Kalpurush"), QStringLiteral("NotoSansBengali"),
                   QStringLiteral("HindSiliguri")});
    f.setPixelSize(int(size));
    f.setWeight(QFont::Weight(weight));
    return f;
}

constexpr double kGap = 3;

} // namespace

MedicineCardDoseCounts::MedicineCardDoseCounts(QList<int> codes, QString unit, QColor ink, QColor prefix, QWidget *parent)
    : QWidget(parent), _codes(std::move(codes)), _unit(std::move(unit)), _ink(ink), _prefix(prefix)
{
    setObjectName(QStringLiteral("doseCounts"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize MedicineCardDoseCounts::sizeHint() const
{
    const QFont glyph = banglaFont(16, 800);
    const QFont unit = banglaFont(14, 800);
    double w = 0, h = QFontMetricsF(glyph).height();
    const double plus = QFontMetricsF(glyph).horizontalAdvance(QStringLiteral("+")) + 2 * kGap;
    for (int i = 0; i < _codes.size(); ++i) {
        const QSizeF s = DoseFractionPainter::size(DoseFractionPainter::faceOf(_codes.at(i), true), glyph);
        w += s.width() + (i ? plus : 0);
        h = std::max(h, s.height());
    }
    w += QFontMetricsF(unit).horizontalAdvance(QLatin1Char(' ') + _unit);
    return {int(std::ceil(w)) + 2, int(std::ceil(h)) + 2};
}

void MedicineCardDoseCounts::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont glyph = banglaFont(16, 800);
    const QFont unit = banglaFont(14, 800);
    double x = 0;
    const double plusW = QFontMetricsF(glyph).horizontalAdvance(QStringLiteral("+"));
    for (int i = 0; i < _codes.size(); ++i) {
        if (i) {
            p.setFont(glyph);
            p.setPen(_prefix);
            p.drawText(QRectF(x + kGap, 0, plusW, height()), Qt::AlignCenter, QStringLiteral("+"));
            x += plusW + 2 * kGap;
        }
        const auto face = DoseFractionPainter::faceOf(_codes.at(i), true);
        const QSizeF s = DoseFractionPainter::size(face, glyph);
        DoseFractionPainter::paint(p, QRectF(x, 0, s.width(), height()), face, glyph, _ink);
        x += s.width();
    }
    p.setFont(unit);
    p.setPen(_ink);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, QLatin1Char(' ') + _unit);
}

MedicineFieldLeader::MedicineFieldLeader(ClinicalListMarkerCache *markers, QColor color, std::optional<bool> visible,
                                         QWidget *parent)
    : QWidget(parent), _markers(markers), _color(color), _visible(visible)
{
    setObjectName(QStringLiteral("medicineFieldLeader"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(12);
    setContentsMargins(4, 0, 4, 0);
    if (_markers)
        connect(_markers, &ClinicalListMarkerCache::changed, this, &MedicineFieldLeader::follow);
    follow();
}

void MedicineFieldLeader::follow()
{
    const bool shown = _visible.value_or(_markers ? _markers->showMedicineFieldLeader() : true);
    setVisible(shown);
}

QList<QPair<double, double>> MedicineFieldLeader::dashes(double width, double dash, double gap)
{
    QList<QPair<double, double>> out;
    for (double x = 0; width > 0 && x < width; x += dash + gap)
        out.append({x, std::min(x + dash, width)});
    return out;
}

void MedicineFieldLeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(_color, 1.1);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRectF area = contentsRect();
    const double y = area.center().y();
    for (const auto &[a, b] : dashes(area.width()))
        p.drawLine(QPointF(area.left() + a, y), QPointF(area.left() + b, y));
}

MedicineCardInteractionBadge::MedicineCardInteractionBadge(DdiSeverity severity, bool pulse,
                                                           std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), _severity(severity), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("interactionBadge"));
    _anim = new QVariantAnimation(this);
    _anim->setDuration(700);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    _anim->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _t = v.toDouble();
        update();
    });
    // Six sweeps, alternating direction, then rest.
    connect(_anim, &QVariantAnimation::finished, this, [this] {
        const int done = _anim->property("sweeps").toInt() + 1;
        _anim->setProperty("sweeps", done);
        if (done >= 6)
            return;
        _anim->setDirection(_anim->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                               : QAbstractAnimation::Forward);
        _anim->start();
    });
    if (_onTap) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Tap to view interaction details"));
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPulse(pulse);
}

void MedicineCardInteractionBadge::setPulse(bool pulse)
{
    if (pulse && _anim->state() != QAbstractAnimation::Running && !property("pulsing").toBool()) {
        _anim->setProperty("sweeps", 0);
        _anim->setDirection(QAbstractAnimation::Forward);
        _anim->start();
    } else if (!pulse && _anim->state() == QAbstractAnimation::Running) {
        _anim->stop();
        _t = 0;
        update();
    }
    setProperty("pulsing", pulse);
}

bool MedicineCardInteractionBadge::isPulsing() const { return _anim->state() == QAbstractAnimation::Running; }

QString MedicineCardInteractionBadge::label() const
{
    switch (_severity) {
    case DdiSeverity::contraindicated:
        return QStringLiteral("✕ DDI");
    case DdiSeverity::major:
        return QStringLiteral("⚠ DDI");
    default:
        return QStringLiteral("! DDI");
    }
}

QColor MedicineCardInteractionBadge::color() const
{
    switch (_severity) {
    case DdiSeverity::contraindicated:
        return QColor(0xFFB71C1C);
    case DdiSeverity::major:
        return QColor(0xFFC62828);
    case DdiSeverity::moderate:
        return QColor(0xFFE65100);
    default:
        return QColor(0xFFF9A825);
    }
}

QSize MedicineCardInteractionBadge::sizeHint() const
{
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    return {int(QFontMetrics(f).horizontalAdvance(label())) + 16, 20};
}

void MedicineCardInteractionBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = color();
    QRectF tag = QRectF(rect()).adjusted(3, 3, -3, -3);
    if (isPulsing()) {
        const double scale = 1.0 + 0.18 * _t;
        p.translate(tag.center());
        p.scale(scale, scale);
        p.translate(-tag.center());
        QColor glow = c;
        glow.setAlphaF(0.55 * _t * 0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(tag.adjusted(-1.5 * _t, -1.5 * _t, 1.5 * _t, 1.5 * _t), 5, 5);
    }
    QColor fill = c;
    fill.setAlphaF(0.12);
    p.setBrush(fill);
    p.setPen(QPen(c, 1));
    p.drawRoundedRect(tag, 4, 4);
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(tag, Qt::AlignCenter, label());
}

void MedicineCardInteractionBadge::mouseReleaseEvent(QMouseEvent *e)
{
    if (_onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        _onTap();
}

MedicineCardDuplicateBadge::MedicineCardDuplicateBadge(DuplicateSeverity severity, std::function<void()> onTap,
                                                       QWidget *parent)
    : QWidget(parent), _severity(severity), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("duplicateBadge"));
    if (_onTap) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Tap to view duplicate / group details"));
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString MedicineCardDuplicateBadge::label() const
{
    switch (_severity) {
    case DuplicateSeverity::critical:
        return QStringLiteral("⚠ DUP");
    case DuplicateSeverity::high:
        return QStringLiteral("! GRP");
    default:
        return QStringLiteral("ℹ GRP");
    }
}

QSize MedicineCardDuplicateBadge::sizeHint() const
{
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    return {int(QFontMetrics(f).horizontalAdvance(label())) + 16, 20};
}

void MedicineCardDuplicateBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = _severity == DuplicateSeverity::critical ? QColor(0xFFB71C1C)
             : _severity == DuplicateSeverity::high     ? QColor(0xFFE64A19)
             : _severity == DuplicateSeverity::moderate ? QColor(0xFFF9A825)
                                                        : QColor(0xFF607D8B);
    QColor fill = c;
    fill.setAlphaF(0.12);
    const QRectF tag = QRectF(rect()).adjusted(3, 3, -3, -3);
    p.setBrush(fill);
    p.setPen(QPen(c, 1));
    p.drawRoundedRect(tag, 4, 4);
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(tag, Qt::AlignCenter, label());
}

void MedicineCardDuplicateBadge::mouseReleaseEvent(QMouseEvent *e)
{
    if (_onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        _onTap();
}

} // namespace orvanta
