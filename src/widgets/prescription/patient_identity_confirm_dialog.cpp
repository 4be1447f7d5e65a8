#include "widgets/prescription/patient_identity_confirm_dialog.h"

#include "widgets/common/material_glyph.h"

#include <QCoro/QCoroSignal>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

PatientIdentityConfirmDialog::PatientIdentityConfirmDialog(const SaveAndPrintFlow::IdentityQuestion &q, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("patientIdentityConfirmDialog"));
    setWindowTitle(QStringLiteral("Confirm Patient"));
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 18, 22, 16);
    auto *title = new QLabel(QStringLiteral("তথ্য যাচাই করুন"), this);
    title->setStyleSheet(QStringLiteral("font-weight:700;font-size:15pt;"));
    auto *subtitle = new QLabel(QStringLiteral("Confirm Patient"), this);
    const auto faded = [this](double alpha) {
        QColor c = palette().color(QPalette::WindowText);
        c.setAlphaF(alpha);
        return c.name(QColor::HexArgb);
    };
    subtitle->setStyleSheet(QStringLiteral("color:%1;").arg(faded(0.6)));
    column->addWidget(title);
    column->addWidget(subtitle);
    if (SaveAndPrintFlow::isIncomplete(q.name, q.patientId)) {
        auto *warning = new QLabel(QStringLiteral("⚠  Incomplete patient info"), this);
        warning->setObjectName(QStringLiteral("identityIncomplete"));
        warning->setStyleSheet(QStringLiteral("background:rgba(245,158,11,38);border:1px solid #F59E0B;"
                                              "border-radius:6px;padding:6px 10px;color:#B45309;"));
        column->addWidget(warning);
    }
    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(10);
    int r = 0;
    const auto addRow = [&](const char *glyph, const char *label, const QString &value, const char *name) {
        rows->addWidget(MaterialGlyph::label(QLatin1String(glyph), 18, QColor(faded(0.55)), this), r, 0);
        auto *l = new QLabel(QLatin1String(label), this);
        l->setFixedWidth(48);
        l->setStyleSheet(QStringLiteral("color:%1;").arg(faded(0.55)));
        rows->addWidget(l, r, 1);
        auto *v = new QLabel(value, this);
        v->setObjectName(QLatin1String(name));
        v->setStyleSheet(QStringLiteral("font-weight:600;"));
        rows->addWidget(v, r, 2);
        ++r;
    };
    addRow("person", "Name", q.name.trimmed().isEmpty() ? QStringLiteral("—") : q.name, "identityName");
    if (!q.age.trimmed().isEmpty())
        addRow("cake", "Age", q.age, "identityAge");
    if (!q.patientId.trimmed().isEmpty())
        addRow("badge", "ID", q.patientId, "identityId");
    if (!q.phone.trimmed().isEmpty())
        addRow("phone", "Phone", SaveAndPrintFlow::maskPhone(q.phone), "identityPhone");
    column->addSpacing(8);
    column->addLayout(rows);
    column->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(MaterialGlyph::icon(QStringLiteral("close"), 16, palette().color(QPalette::Text)),
                                   QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("identityCancel"));
    auto *confirm = new QPushButton(MaterialGlyph::icon(QStringLiteral("check"), 16, Qt::white),
                                    QStringLiteral("Confirm && Save"), this);
    confirm->setObjectName(QStringLiteral("identityConfirm"));
    confirm->setDefault(true);
    confirm->setStyleSheet(QStringLiteral("QPushButton{background:#16A34A;color:white;border:none;border-radius:6px;"
                                          "padding:7px 16px;font-weight:600;}"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}

QCoro::Task<bool> PatientIdentityConfirmDialog::ask(QWidget *parent, SaveAndPrintFlow::IdentityQuestion question)
{
    QPointer<PatientIdentityConfirmDialog> dialog = new PatientIdentityConfirmDialog(question, parent);
    dialog->open();
    const auto result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace orvanta
