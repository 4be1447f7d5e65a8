#include "widgets/prescription/patient_header_row.h"

#include "theme/app_tokens.h"
#include "widgets/prescription/layout/paper_tokens.h"
#include "widgets/common/material_glyph.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace orvanta {

namespace {

const QList<QPair<QString, QString>> kFields{{"name", "Name"},       {"age", "Age"},
                                             {"gender", "Sex"},      {"phone", "Phone"},
                                             {"patientId", "ID"},    {"date", "Date"}};

} // namespace

PatientHeaderRow::PatientHeaderRow(Style style, std::function<void()> onEdit, std::function<void()> onDetails,
                                   QWidget *parent)
    : QFrame(parent), _style(style), _onEdit(std::move(onEdit)), _onDetails(std::move(onDetails))
{
    setObjectName(QStringLiteral("patientHeaderRow"));
    const AppTokens t = layoutTokens(parent);
    auto *row = new QHBoxLayout(this);
    if (style == Style::template2)
        row->setContentsMargins(16, 12, 8, 10);
    else if (style == Style::upperSection)
        row->setContentsMargins(12, 6, 12, 6);
    else
        row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(16);
    // The name takes what is left; the other fields keep their text's width, so a phone number
    // is never cut on a narrow window.
    for (const auto &[id, label] : kFields)
        row->addWidget(field(id, label), id == QLatin1String("name") ? 1 : 0);

    _profile = new QToolButton(this);
    _profile->setObjectName(QStringLiteral("patientProfileButton"));
    _profile->setIcon(MaterialGlyph::icon(QStringLiteral("account_circle"), 18, QColor(0xFF607D8B)));
    _profile->setToolTip(QStringLiteral("Patient details"));
    _profile->setCursor(Qt::PointingHandCursor);
    _profile->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid #E2E8F0;border-radius:6px;"
                                           "padding:6px;}")
                                .arg(t.surface.name()));
    connect(_profile, &QToolButton::clicked, this, [this] {
        if (_onDetails)
            _onDetails();
    });
    row->addWidget(_profile);
    const QString rule = style == Style::template2 ? t.ink.name() : t.border.name();
    setStyleSheet(QStringLiteral("#patientHeaderRow{background:%1;border:none;border-bottom:1px solid %2;}")
                      .arg(t.surface.name(), rule));
}

QWidget *PatientHeaderRow::field(const QString &id, const QString &label)
{
    const AppTokens t = layoutTokens(parentWidget());
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("patientField_") + id);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(_style == Style::template2 ? 6 : 10);
    auto *caption = new QLabel(_style == Style::template2 ? label + QLatin1Char(':') : label.toUpper(), box);
    caption->setStyleSheet(_style == Style::template2
                               ? QStringLiteral("font-weight:500;color:%1;background:transparent;").arg(t.ink.name())
                               : QStringLiteral("font-size:11px;font-weight:700;letter-spacing:0.5px;color:%1;"
                                                "background:transparent;")
                                     .arg(t.inkMuted.name()));
    auto *value = new QLabel(box);
    value->setObjectName(QStringLiteral("patientValue_") + id);
    value->setMinimumWidth(24);
    value->setSizePolicy(id == QLatin1String("name") ? QSizePolicy::Ignored : QSizePolicy::Preferred,
                         QSizePolicy::Preferred);
    h->addWidget(caption);
    h->addWidget(value, 1);
    _values.insert(id, value);
    // The classic card opens the patient entry from any field, the two-column header from the
    // name only.
    if (_style != Style::template2 || id == QLatin1String("name")) {
        box->setCursor(Qt::PointingHandCursor);
        box->installEventFilter(this);
    }
    return box;
}

void PatientHeaderRow::setPatient(const PrescriptionPatientInfo &p, const QDateTime &visit)
{
    const AppTokens t = layoutTokens(this);
    const bool t2 = _style == Style::template2;
    const QHash<QString, QString> values{
        {"name", p.name().trimmed()},
        {"age", p.age()},
        {"gender", p.gender()},
        {"phone", p.phone().value_or(QString())},
        {"patientId", p.patientId()},
        {"date", visit.date().toString(t2 ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd MMM yyyy"))}};
    for (auto it = values.begin(); it != values.end(); ++it) {
        QLabel *label = _values.value(it.key());
        const bool isName = it.key() == QLatin1String("name");
        QString text = it.value();
        QString colour = t.ink.name();
        if (isName && text.isEmpty()) {
            text = t2 ? QStringLiteral("+ Add Patient") : QStringLiteral("＋ Add Patient");
            colour = t2 ? QStringLiteral("#2563EB") : t.ink.name();
        } else if (text.isEmpty()) {
            text = QStringLiteral("--");
        } else if (!t2 && it.key() == QLatin1String("age")) {
            colour = QStringLiteral("#2563EB");
        }
        const int size = isName && !t2 ? 16 : 14;
        label->setText(text);
        label->setToolTip(text);
        label->setStyleSheet(QStringLiteral("font-family:ProductSans;font-size:%1px;font-weight:%2;color:%3;"
                                            "background:transparent;")
                                 .arg(size)
                                 .arg(isName || t2 ? 600 : 400)
                                 .arg(colour));
    }
}

QString PatientHeaderRow::shownValue(const QString &field) const
{
    const QLabel *l = _values.value(field);
    return l ? l->text() : QString();
}

bool PatientHeaderRow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && _onEdit) {
        _onEdit();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace orvanta
