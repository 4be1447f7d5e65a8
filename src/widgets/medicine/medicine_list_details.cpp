#include "widgets/medicine/medicine_list_details.h"

#include "services/interaction/duplicate_group_trigger_service.h"
#include "widgets/common/unified_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QDialog *frame(QWidget *parent, const QString &name, const QString &title, QVBoxLayout **body)
{
    auto *d = new QDialog(parent);
    d->setObjectName(name);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(title);
    auto *col = new QVBoxLayout(d);
    auto *head = new QLabel(title, d);
    head->setStyleSheet(QStringLiteral("font-weight:700;font-size:15px;"));
    col->addWidget(head);
    auto *scroll = new QScrollArea(d);
    scroll->setWidgetResizable(true);
    auto *host = new QWidget(scroll);
    *body = new QVBoxLayout(host);
    scroll->setWidget(host);
    col->addWidget(scroll, 1);
    auto *close = new QPushButton(QStringLiteral("Close"), d);
    QObject::connect(close, &QPushButton::clicked, d, &QDialog::close);
    col->addWidget(close, 0, Qt::AlignRight);
    d->resize(520, 420);
    return d;
}

QString severityName(DuplicateSeverity s)
{
    switch (s) {
    case DuplicateSeverity::critical:
        return QStringLiteral("critical");
    case DuplicateSeverity::high:
        return QStringLiteral("high");
    case DuplicateSeverity::moderate:
        return QStringLiteral("moderate");
    case DuplicateSeverity::info:
        return QStringLiteral("info");
    case DuplicateSeverity::none:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

void MedicineListDetails::showInteractions(QWidget *parent, const QString &drug, const QList<InteractionPair> &pairs)
{
    QVBoxLayout *body = nullptr;
    auto *d = frame(parent, QStringLiteral("interactionDetails"), drug + QStringLiteral(" — interactions"), &body);
    for (const InteractionPair &p : pairs) {
        auto *l = new QLabel(QStringLiteral("<b>%1 + %2</b> · %3<br>%4<br><i>%5</i>")
                                 .arg(p.drugAGeneric.toHtmlEscaped(), p.drugBGeneric.toHtmlEscaped(), toName(p.severity),
                                      p.clinicalEffect.value(QStringLiteral("en")).toHtmlEscaped(),
                                      p.management.value(QStringLiteral("en")).toHtmlEscaped()),
                             d);
        l->setWordWrap(true);
        body->addWidget(l);
    }
    body->addStretch();
    d->open();
}

QCoro::Task<std::optional<QString>> MedicineListDetails::askReason(QWidget *context)
{
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    auto *text = new QPlainTextEdit(content);
    text->setObjectName(QStringLiteral("acknowledgeText"));
    text->setPlaceholderText(QStringLiteral("Reason for co-prescribing (optional)\nসহ-প্রেসক্রিপশনের কারণ (ঐচ্ছিক)"));
    text->setMaximumHeight(80);
    col->addWidget(text);
    auto *ok = UnifiedProDialog::primaryButton(QColor(0xFF1565C0), QStringLiteral("Acknowledge"), {});
    QObject::connect(ok, &QPushButton::clicked, ok, [ok, text] {
        const QString reason = text->toPlainText().trimmed();
        UnifiedProDialog::closeFrom(ok, reason.isEmpty() ? QStringLiteral("Doctor acknowledged") : reason);
    });
    auto *cancel = UnifiedProDialog::secondaryButton({});
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { UnifiedProDialog::closeFrom(cancel); });
    const QList<QWidget *> actions{cancel, ok};
    const QString title = QStringLiteral("Acknowledge Duplicate\nডুপ্লিকেট স্বীকৃতি");
    const QVariant answer = co_await UnifiedProDialog::show(actions, content, context, QColor(0xFF1565C0), title);
    if (answer.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return answer.toString();
}

void MedicineListDetails::showDuplicates(QWidget *parent, const QString &drug, const QList<DuplicatePair> &pairs,
                                         DuplicateGroupTriggerService &service, std::optional<QString> prescriptionUuid)
{
    QVBoxLayout *body = nullptr;
    auto *d = frame(parent, QStringLiteral("duplicateDetails"), drug + QStringLiteral(" — duplicate therapy"), &body);
    QPointer<QDialog> guard(d);
    for (const DuplicatePair &p : pairs) {
        for (const DuplicateReason &r : p.reasons) {
            auto *l = new QLabel(QStringLiteral("<b>%1 + %2</b> · %3<br>%4")
                                     .arg(p.firstGeneric.toHtmlEscaped(), p.secondGeneric.toHtmlEscaped(),
                                          severityName(r.severity), r.detailEn.toHtmlEscaped()),
                                 d);
            l->setWordWrap(true);
            body->addWidget(l);
            auto *ack = new QPushButton(QStringLiteral("Acknowledge"), d);
            ack->setObjectName(QStringLiteral("acknowledgeReason"));
            QObject::connect(ack, &QPushButton::clicked, d, [guard, p, r, &service, prescriptionUuid] {
                auto run = [](QPointer<QDialog> dialog, DuplicatePair pair, DuplicateReason reason,
                              DuplicateGroupTriggerService *svc, std::optional<QString> uuid) -> QCoro::Task<void> {
                    const auto text = co_await askReason(dialog);
                    if (!text || !dialog)
                        co_return;
                    const bool stored = co_await svc->recordOverride(pair.firstGeneric, pair.secondGeneric, reason.kind,
                                                                     uuid, *text, reason.severity);
                    if (stored && dialog)
                        dialog->close();
                };
                run(guard, p, r, &service, prescriptionUuid);
            });
            body->addWidget(ack, 0, Qt::AlignLeft);
        }
    }
    body->addStretch();
    d->open();
}

} // namespace orvanta
