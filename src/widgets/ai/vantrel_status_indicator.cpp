#include "widgets/ai/vantrel_status_indicator.h"

#include "providers/dashboard_home_source.h"
#include "theme/app_tokens.h"
#include "widgets/common/busy_spinner.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>

#include <exception>

namespace orvanta {

VantrelStatusIndicator::VantrelStatusIndicator(const DashboardHomeSource &records, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vantrelStatus"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(6);
    _dot = new QLabel(this);
    _dot->setObjectName(QStringLiteral("vantrelDot"));
    _dot->setFixedSize(8, 8);
    _spinner = new BusySpinner(12, 2, QColor(0x3B82F6), this);
    _spinner->setObjectName(QStringLiteral("vantrelSpinner"));
    _text = new QLabel(this);
    _text->setObjectName(QStringLiteral("vantrelText"));
    _text->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(AppTokensX::tokens(this).inkMuted.name()));
    row->addWidget(_dot);
    row->addWidget(_text);
    row->addWidget(_spinner);
    row->addStretch();
    _total = patientsBookedNext7Days(records);
    refresh();
}

int VantrelStatusIndicator::patientsBookedNext7Days(const DashboardHomeSource &records)
{
    try {
        const QDate today = records.now().toLocalTime().date();
        QSet<QString> patients;
        for (int day = 0; day < 7; ++day) {
            for (const Appointment &a : records.appointmentsOn(today.addDays(day))) {
                const QString key
                    = a.patientPid.value_or(a.patientId ? QString::number(*a.patientId) : a.patientName.trimmed());
                if (!key.isEmpty())
                    patients.insert(key);
            }
        }
        return patients.size();
    } catch (const std::exception &) {
        // No signed-in doctor or no open appointment box: nobody is booked as far as we know.
        return 0;
    }
}

void VantrelStatusIndicator::setStatus(const QString &status)
{
    _status = status;
    refresh();
}

void VantrelStatusIndicator::setLookAhead(int prepared, int total)
{
    _prepared = prepared;
    _total = total;
    refresh();
}

QString VantrelStatusIndicator::text() const { return _text->text(); }

void VantrelStatusIndicator::refresh()
{
    QColor dot(0x9CA3AF);
    QString text;
    if (_status == QStringLiteral("computing")) {
        dot = QColor(0x3B82F6);
        text = QStringLiteral("AI প্রস্তুতি নিচ্ছে");
    } else if (_status == QStringLiteral("ready")) {
        dot = QColor(0x10B981);
        text = QStringLiteral("AI প্রস্তুত");
    } else if (_total <= 0) {
        text = QStringLiteral("AI নিষ্ক্রিয়");
    } else {
        if (_prepared > 0)
            dot = QColor(0x10B981);
        text = QStringLiteral("AI %1/%2 প্রস্তুত (৭ দিন)").arg(_prepared).arg(_total);
    }
    _spinner->setVisible(_status == QStringLiteral("computing"));
    _dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(dot.name()));
    _text->setText(text);
}

} // namespace orvanta
