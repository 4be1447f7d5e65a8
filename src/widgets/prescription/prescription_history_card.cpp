#include "widgets/prescription/prescription_history_card.h"

#include "theme/app_tokens.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QString firstText(const QVariantMap &m, const char *key, const char *alternative, const char *missing)
{
    QString v = m.value(QLatin1String(key)).toString();
    if (v.isEmpty())
        v = m.value(QLatin1String(alternative)).toString();
    return v.isEmpty() ? QLatin1String(missing) : v;
}

} // namespace

QString PrescriptionHistoryCard::formatDate(const QString &text)
{
    // The value's own date: an offset or "Z" is read but not converted to local time.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ][0-9:.]+)?(?:Z|[+-]\\d{2}:?\\d{2})?$"));
    const QRegularExpressionMatch m = iso.match(text.trimmed());
    if (!m.hasMatch())
        return text;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return text;
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(QLatin1String(months[date.month() - 1])).arg(date.year());
}

QString PrescriptionHistoryCard::complaintSummary(const QVariantMap &entry)
{
    const QString text = firstText(entry, "chief_complaints", "cc", "No complaint recorded");
    return text.size() <= 100 ? text : text.left(100) + QStringLiteral("...");
}

QString PrescriptionHistoryCard::visitBadge(int index, int count) { return QStringLiteral("Visit #%1").arg(count - index); }

PrescriptionHistoryCard::PrescriptionHistoryCard(const QVariantMap &entry, int index, int count,
                                                 std::function<void()> onClose, QWidget *parent)
    : QFrame(parent)
{
    const QString id = entry.value(QStringLiteral("id")).toString();
    setObjectName(QStringLiteral("historyCard_") + (id.isEmpty() ? QString::number(index) : id));
    const AppTokens t = AppTokensX::tokens(parent);
    setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:10px;}")
                      .arg(objectName(), t.surface.name(), t.border.name()));
    auto *v = new QVBoxLayout(this);
    auto *head = new QPushButton(this);
    head->setObjectName(QStringLiteral("historyCardHeader"));
    head->setFlat(true);
    head->setStyleSheet(QStringLiteral("text-align:left;border:none;"));
    head->setText(visitBadge(index, count) + QStringLiteral("    ")
                  + formatDate(entry.value(QStringLiteral("created_at")).toString()) + QLatin1Char('\n')
                  + complaintSummary(entry));
    v->addWidget(head);

    _body = new QWidget(this);
    auto *b = new QVBoxLayout(_body);
    b->setContentsMargins(0, 0, 0, 0);
    const QString dx = firstText(entry, "diagnosis", "dx", "No diagnosis recorded");
    auto *dxRow = new QHBoxLayout;
    auto *dxLabel = new QLabel(QStringLiteral("Diagnosis:"), _body);
    dxLabel->setFixedWidth(80);
    dxRow->addWidget(dxLabel);
    dxRow->addWidget(new QLabel(dx, _body), 1);
    b->addLayout(dxRow);
    const QVariantList medicines = entry.value(QStringLiteral("medicines")).toList();
    if (!medicines.isEmpty()) {
        b->addWidget(new QLabel(QStringLiteral("Medicines:"), _body));
        for (const QVariant &m : medicines) {
            const QVariantMap med = m.toMap();
            b->addWidget(new QLabel(QStringLiteral("💊 %1 %2 - %3 - %4")
                                        .arg(med.value("type").toString(), med.value("name").toString(),
                                             med.value("dosage").toString(), med.value("duration").toString()),
                                    _body));
        }
    }
    auto *buttons = new QHBoxLayout;
    for (const QString &label : {QStringLiteral("View Full"), QStringLiteral("Follow Up")}) {
        auto *button = new QPushButton(label, _body);
        connect(button, &QPushButton::clicked, this, [onClose] {
            if (onClose)
                onClose();
        });
        buttons->addWidget(button);
    }
    b->addLayout(buttons);
    v->addWidget(_body);
    _body->hide();
    connect(head, &QPushButton::clicked, this, [this] { setExpanded(!isExpanded()); });
}

void PrescriptionHistoryCard::setExpanded(bool expanded) { _body->setVisible(expanded); }

bool PrescriptionHistoryCard::isExpanded() const { return !_body->isHidden(); }

} // namespace orvanta
