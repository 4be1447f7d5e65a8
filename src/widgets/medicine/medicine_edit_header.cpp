#include "widgets/medicine/medicine_edit_header.h"

#include "models/medicine/medicine_form_type.h"
#include "theme/app_tokens.h"
#include "widgets/common/material_glyph.h"
#include "widgets/text_input/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QMenu>
#include <QToolButton>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QToolButton *button(const QString &objectName, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

MedicineEditHeader::MedicineEditHeader(bool english, Callbacks callbacks, QWidget *parent)
    : QWidget(parent), _english(english), _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("medicineEditHeader"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    _number = new QLabel(this);
    row->addWidget(_number);

    _formBadge = button(QStringLiteral("formBadge"), QString(), english ? QStringLiteral("Form") : QStringLiteral("ফর্ম"),
                        this);
    _formBadge->setPopupMode(QToolButton::InstantPopup);
    auto *forms = new QMenu(_formBadge);
    for (const MedicineFormType &f : MedicineFormType::all()) {
        forms->addAction(f.code + QStringLiteral("  ") + (english ? f.nameEn : f.nameBn), this, [this, code = f.code] {
            if (_callbacks.formChosen)
                _callbacks.formChosen(code);
        });
    }
    _formBadge->setMenu(forms);
    row->addWidget(_formBadge);

    _name = new QLabel(this);
    _name->setObjectName(QStringLiteral("medicineName"));
    _name->setWordWrap(true);
    _name->setTextFormat(Qt::RichText);
    QFont bold = _name->font();
    bold.setBold(true);
    _name->setFont(bold);
    // At most two lines; the full name is in the tooltip.
    _name->setMaximumHeight(QFontMetrics(bold).lineSpacing() * 2 + 2);
    _name->installEventFilter(this);
    row->addWidget(_name, 1);

    _addCombined = button(QStringLiteral("addCombined"), QStringLiteral("+"),
                          english ? QStringLiteral("Add combined medicine") : QStringLiteral("সাথে ঔষধ যোগ করুন"), this);
    connect(_addCombined, &QToolButton::clicked, this, [this] {
        if (_callbacks.addCombined)
            _callbacks.addCombined();
    });
    row->addWidget(_addCombined);
    _premed = button(QStringLiteral("medicine_premed_link"), QString(), QString(), this);
    connect(_premed, &QToolButton::clicked, this, [this] {
        if (_callbacks.premedication)
            _callbacks.premedication();
    });
    _premed->hide();
    row->addWidget(_premed);
    auto *protocols = button(QStringLiteral("protocolButton"), english ? QStringLiteral("Protocols") : QStringLiteral("প্রোটোকল"),
                             english ? QStringLiteral("Dosing protocols") : QStringLiteral("ডোজ প্রোটোকল"), this);
    protocols->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(protocols);
    protocols->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        if (_callbacks.fillProtocols)
            _callbacks.fillProtocols(menu);
    });
    row->addWidget(protocols);
    auto *info = button(QStringLiteral("medicineOptions"), QStringLiteral("☰"), QStringLiteral("Medicine options"), this);
    connect(info, &QToolButton::clicked, this, [this] {
        if (_callbacks.info)
            _callbacks.info();
    });
    row->addWidget(info);
    auto *remove = button(QStringLiteral("removeMedicine"), QStringLiteral("✕"), QStringLiteral("Remove"), this);
    remove->setStyleSheet(QStringLiteral("color:#DC2626;"));
    connect(remove, &QToolButton::clicked, this, [this] {
        if (_callbacks.remove)
            _callbacks.remove();
    });
    row->addWidget(remove);
    column->addLayout(row);

    _chips = new QWidget(this);
    new FlowLayout(_chips, 6);
    _chips->hide();
    column->addWidget(_chips);
}

void MedicineEditHeader::show(int index, const QString &form, const QString &name,
                              const std::optional<QString> &subtitle, const QList<CombinedMedicineEntry> &combined)
{
    _number->setText(QString::number(index + 1) + QStringLiteral(". "));
    _formBadge->setText(form.isEmpty() ? QStringLiteral("Form") : form);
    const AppTokens t = AppTokensX::tokens(this);
    _formBadge->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:%2;border-radius:6px;"
                                             "padding:1px 6px;font-weight:bold;}")
                                  .arg(withAlpha(t.primary, 0.16).name(QColor::HexArgb), t.primary.name()));
    QString html = name.toHtmlEscaped();
    QString plain = name;
    if (subtitle) {
        html += QStringLiteral(" <i style=\"font-weight:normal;font-size:small;\">(%1)</i>").arg(subtitle->toHtmlEscaped());
        plain += QStringLiteral(" (") + *subtitle + QLatin1Char(')');
    }
    for (const CombinedMedicineEntry &c : combined) {
        html += QStringLiteral(" + <span style=\"color:#059669;\">%1</span>").arg(c.displayName().toHtmlEscaped());
        plain += QStringLiteral(" + ") + c.displayName();
    }
    _name->setText(html);
    _name->setToolTip(plain);
    _name->setProperty("plainText", plain);
    _addCombined->setVisible(combined.size() < 3);
    if (combined != _shownCombined)
        rebuildChips(combined);
}

QString MedicineEditHeader::nameText() const
{
    return _name->property("plainText").toString();
}

void MedicineEditHeader::setPremedication(bool offered, bool isPremedication)
{
    _premed->setVisible(offered);
    const AppTokens t = AppTokensX::tokens(this);
    _premed->setIcon(MaterialGlyph::icon(isPremedication ? QStringLiteral("link") : QStringLiteral("add_link"), 16,
                                         isPremedication ? t.accent : t.inkSoft));
    _premed->setToolTip(isPremedication ? QStringLiteral("Edit premedication link")
                                        : QStringLiteral("Link as premedication"));
}

bool MedicineEditHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _name && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && _callbacks.nameClicked)
        _callbacks.nameClicked();
    return QWidget::eventFilter(watched, event);
}

void MedicineEditHeader::rebuildChips(const QList<CombinedMedicineEntry> &combined)
{
    _shownCombined = combined;
    QLayout *flow = _chips->layout();
    while (QLayoutItem *item = flow->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater(); // it may be the chip whose click is running
        }
        delete item;
    }
    for (int i = 0; i < combined.size(); ++i) {
        auto *chip = button(QStringLiteral("combinedChip"),
                            QStringLiteral("Remove ") + combined.at(i).displayName() + QStringLiteral(" ✕"), QString(),
                            _chips);
        chip->setStyleSheet(QStringLiteral("color:#DC2626;"));
        connect(chip, &QToolButton::clicked, this, [this, i] {
            if (_callbacks.removeCombined)
                _callbacks.removeCombined(i);
        });
        flow->addWidget(chip);
    }
    _chips->setVisible(!combined.isEmpty());
}

} // namespace orvanta
