#include "widgets/prescription/patient_identity_confirm_dialog.h"

#include "theme/app_tokens.h"
#include "widgets/common/material_glyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QWidget *infoRow(const QString &icon, const QString &label, const QString &value, const AppTokens &t, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("identityRow_") + label);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    h->addWidget(MaterialGlyph::label(icon, 18, withAlpha(t.ink, 0.55), row));
    auto *caption = new QLabel(label, row);
    caption->setFixedWidth(48);
    caption->setStyleSheet(QStringLiteral("color:%1;").arg(withAlpha(t.ink, 0.55).name(QColor::HexArgb)));
    auto *text = new QLabel(value, row);
    text->setObjectName(QStringLiteral("identityValue"));
    text->setStyleSheet(QStringLiteral("font-weight:600;color:%1;").arg(t.ink.name()));
    h->addWidget(caption);
    h->addWidget(text, 1);
    return row;
}

} // namespace

bool PatientIdentityConfirmDialog::isIncomplete(const QString &name, const QString &patientId)
{
    return name.trimmed().isEmpty() || patientId.trimmed().isEmpty();
}

QString PatientIdentityConfirmDialog::maskPhone(const QString &phone)
{
    QString digits;
    for (const QChar c : phone)
        if (c.isDigit())
            digits.append(c);
    if (digits.size() < 4)
        return QStringLiteral("****");
    return QString(digits.size() - 4, QLatin1Char('*')) + digits.right(4);
}

PatientIdentityConfirmDialog::PatientIdentityConfirmDialog(const QString &name, const QString &age,
                                                           const QString &patientId,
                                                           const std::optional<QString> &phone,
                                                           std::function<void()> onConfirm,
                                                           std::function<void()> onCancel, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("patientIdentityConfirmDialog"));
    const AppTokens t = AppTokensX::tokens(parent);
    auto *v = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("তথ্য যাচাই করুন"), this);
    title->setStyleSheet(QStringLiteral("font-size:16px;font-weight:700;color:%1;").arg(t.ink.name()));
    auto *subtitle = new QLabel(QStringLiteral("Confirm Patient"), this);
    subtitle->setStyleSheet(QStringLiteral("font-size:12px;color:%1;").arg(withAlpha(t.ink, 0.6).name(QColor::HexArgb)));
    v->addWidget(title);
    v->addWidget(subtitle);
    if (isIncomplete(name, patientId)) {
        auto *warning = new QWidget(this);
        warning->setObjectName(QStringLiteral("identityIncomplete"));
        warning->setAttribute(Qt::WA_StyledBackground);
        warning->setStyleSheet(
            QStringLiteral("#identityIncomplete{background:rgba(245,158,11,38);border:1px solid #F59E0B;border-radius:8px;}"));
        auto *h = new QHBoxLayout(warning);
        h->addWidget(MaterialGlyph::label(QStringLiteral("warning"), 18, QColor(0xFFB45309), warning));
        h->addWidget(new QLabel(QStringLiteral("Incomplete patient info"), warning), 1);
        v->addWidget(warning);
    }
    v->addWidget(infoRow(QStringLiteral("person"), QStringLiteral("Name"),
                         name.trimmed().isEmpty() ? QStringLiteral("—") : name, t, this));
    if (!age.trimmed().isEmpty())
        v->addWidget(infoRow(QStringLiteral("cake"), QStringLiteral("Age"), age, t, this));
    if (!patientId.trimmed().isEmpty())
        v->addWidget(infoRow(QStringLiteral("badge"), QStringLiteral("ID"), patientId, t, this));
    if (phone && !phone->trimmed().isEmpty())
        v->addWidget(infoRow(QStringLiteral("phone"), QStringLiteral("Phone"), maskPhone(*phone), t, this));
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(MaterialGlyph::icon(QStringLiteral("close"), 16, t.ink), QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("identityCancel"));
    auto *confirm = new QPushButton(MaterialGlyph::icon(QStringLiteral("check"), 16, Qt::white),
                                    QStringLiteral("Confirm & Save"), this);
    confirm->setObjectName(QStringLiteral("identityConfirm"));
    confirm->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    v->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [onCancel] {
        if (onCancel)
            onCancel();
    });
    connect(confirm, &QPushButton::clicked, this, [onConfirm] {
        if (onConfirm)
            onConfirm();
    });
}

} // namespace orvanta
