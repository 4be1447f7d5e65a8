#include "widgets/prescription/prescription_footer_bar.h"

#include "services/prescription/prescription_workspace_state.h"
#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace orvanta {

PrescriptionFooterBar::PrescriptionFooterBar(Deps deps, QWidget *parent) : QWidget(parent), _deps(std::move(deps))
{
    setObjectName(QStringLiteral("prescriptionFooterBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(4);
    _save = _button(QStringLiteral("footerSave"), QStringLiteral("save"), QStringLiteral("Save"));
    _save->setAccessibleName(QStringLiteral("প্রেসক্রিপশন সংরক্ষণ করুন / Save prescription"));
    _sms = _button(QStringLiteral("footerSendSms"), QStringLiteral("sms"), QStringLiteral("Send SMS"));
    _print = _button(QStringLiteral("footerSaveAndPrint"), QStringLiteral("print"), QStringLiteral("Save && Print"));
    for (auto *b : {_save, _sms, _print})
        row->addWidget(b, 1);
    connect(_save, &QPushButton::clicked, this, &PrescriptionFooterBar::saveClicked);
    connect(_sms, &QPushButton::clicked, this, &PrescriptionFooterBar::sendSmsClicked);
    connect(_print, &QPushButton::clicked, this, &PrescriptionFooterBar::saveAndPrintClicked);
    const auto *state = &_deps.state;
    connect(state, &PrescriptionWorkspaceState::patientChanged, this, &PrescriptionFooterBar::refresh);
    connect(state, &PrescriptionWorkspaceState::savingChanged, this, &PrescriptionFooterBar::refresh);
    _restyle();
    refresh();
}

QPushButton *PrescriptionFooterBar::_button(const QString &name, const QString &glyph, const QString &label)
{
    auto *b = new QPushButton(label, this);
    b->setObjectName(name);
    b->setProperty("glyph", glyph);
    b->setMinimumHeight(40);
    b->setIconSize(QSize(18, 18));
    // Disabled buttons still show their tooltip.
    b->setAttribute(Qt::WA_AlwaysShowToolTips);
    return b;
}

QString PrescriptionFooterBar::buttonStyle(QRgb colour, const AppTokens &tokens, bool premium)
{
    const int radius = premium ? 10 : 8;
    if ((colour & 0xFFFFFF) == 0xFFFFFF) {
        return QStringLiteral("QPushButton{background:transparent;border:1px solid %1;border-radius:%2px;color:%3;"
                              "font-weight:600;padding:0 12px;}QPushButton:disabled{color:%4;}")
            .arg(tokens.border.name())
            .arg(radius)
            .arg(tokens.ink.name(), tokens.inkMuted.name());
    }
    const QColor content(ColorContrast::computeLuminanceColor(colour));
    QColor faded = content;
    faded.setAlphaF(0.5);
    return QStringLiteral("QPushButton{background:%1;border:none;border-radius:%2px;color:%3;font-weight:600;"
                          "padding:0 12px;}QPushButton:disabled{color:%4;}")
        .arg(QColor(colour).name())
        .arg(radius)
        .arg(content.name(), faded.name(QColor::HexArgb));
}

void PrescriptionFooterBar::_restyle()
{
    const struct
    {
        QPushButton *button;
        QRgb colour;
    } buttons[] = {{_save, _deps.theme.saveButtonColor()},
                   {_sms, _deps.theme.sendSmsButtonColor()},
                   {_print, _deps.theme.saveAndPrintButtonColor()}};
    for (const auto &[b, colour] : buttons) {
        b->setStyleSheet(buttonStyle(colour, _deps.tokens, _deps.premium));
        const bool outlined = (colour & 0xFFFFFF) == 0xFFFFFF;
        const QColor content = outlined ? _deps.tokens.ink : QColor(ColorContrast::computeLuminanceColor(colour));
        b->setIcon(MaterialGlyph::icon(b->property("glyph").toString(), 18, content));
    }
    update();
}

void PrescriptionFooterBar::setTheme(const PrescriptionTheme &theme, const AppTokens &tokens, bool premium)
{
    _deps.theme = theme;
    _deps.tokens = tokens;
    _deps.premium = premium;
    _restyle();
}

void PrescriptionFooterBar::refresh()
{
    const bool named = !_deps.state.patientInfo().name().trimmed().isEmpty();
    const bool severe = _deps.severeUnacknowledged && _deps.severeUnacknowledged();
    const bool saving = _deps.state.saving();
    const bool canSave = named && !severe && !saving;
    const QString why = severe ? kAcknowledgeFirst : saving ? kSaving : QString();
    for (auto *b : {_save, _print}) {
        b->setEnabled(canSave);
        b->setToolTip(canSave ? QString() : why);
    }
    _sms->setEnabled(named && !saving);
}

void PrescriptionFooterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A soft upward shadow, then the surface and its top border line.
    const int shadow = _deps.premium ? 6 : 4;
    for (int i = 0; i < shadow; ++i) {
        QColor c(0, 0, 0);
        c.setAlphaF((_deps.premium ? 0.05 : 0.03) * (shadow - i) / shadow);
        p.fillRect(QRect(0, i, width(), 1), c);
    }
    p.fillRect(rect().adjusted(0, shadow, 0, 0), _deps.tokens.surface);
    p.fillRect(QRect(0, shadow, width(), 1), _deps.tokens.border);
}

} // namespace orvanta
