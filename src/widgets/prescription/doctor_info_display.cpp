#include "widgets/prescription/doctor_info_display.h"

#include "models/auth/user_model.h"
#include "theme/app_tokens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvanta {

DoctorInfoDisplay::DoctorInfoDisplay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("doctorInfoDisplay"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(12, 8, 12, 8);
    v->setSpacing(4);
    const AppTokens t = AppTokensX::tokens(parent);
    _name = new QLabel(this);
    _name->setAlignment(Qt::AlignCenter);
    _name->setStyleSheet(QStringLiteral("font-size:16px;font-weight:700;color:%1;").arg(t.ink.name()));
    _detail = new QLabel(this);
    _detail->setAlignment(Qt::AlignCenter);
    _detail->setStyleSheet(QStringLiteral("font-size:12px;color:%1;").arg(t.inkMuted.name()));
    v->addWidget(_name);
    v->addWidget(_detail);
    setUser(nullptr);
}

void DoctorInfoDisplay::setUser(const std::shared_ptr<const UserModel> &user)
{
    const QString name = user ? user->name.trimmed() : QString();
    _name->setText(name.isEmpty() ? QStringLiteral("Dr. Your Name") : name);
    const QString detail = detailLine(user.get());
    _detail->setText(detail);
    _detail->setVisible(!detail.isEmpty());
}

QString DoctorInfoDisplay::detailLine(const UserModel *user)
{
    if (!user)
        return QStringLiteral("01XXXXXXXXX • General Medicine • MBBS, FCPS • 10 yrs exp");
    QStringList parts;
    for (const std::optional<QString> &part : {user->phone, user->specialization, user->qualification})
        if (part && !part->trimmed().isEmpty())
            parts.append(part->trimmed());
    if (user->experienceYears.value_or(0) > 0)
        parts.append(QStringLiteral("%1 yrs exp").arg(*user->experienceYears));
    return parts.join(QStringLiteral(" • "));
}

QString DoctorInfoDisplay::nameText() const { return _name->text(); }
QString DoctorInfoDisplay::detailText() const { return _detail->text(); }

} // namespace orvanta
