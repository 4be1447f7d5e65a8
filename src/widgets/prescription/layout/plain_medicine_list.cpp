#include "widgets/prescription/layout/plain_medicine_list.h"

#include "services/prescription/prescription_workspace_state.h"
#include "theme/app_tokens.h"
#include "widgets/prescription/layout/paper_tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QString lineText(int number, const Medicine &m)
{
    if (m.isNote())
        return m.name;
    QStringList parts{QString(m.type + QLatin1Char(' ') + m.name).trimmed()};
    const QString dose = m.schedulesDisplayString();
    if (!dose.isEmpty())
        parts.append(dose);
    if (!m.duration.isEmpty())
        parts.append(m.duration);
    return QStringLiteral("%1. %2").arg(number).arg(parts.join(QStringLiteral(" — ")));
}

} // namespace

PlainMedicineList::PlainMedicineList(PrescriptionWorkspaceState &state, QWidget *parent)
    : QWidget(parent), _state(state)
{
    setObjectName(QStringLiteral("rxMedicineList"));
    _rows = new QVBoxLayout(this);
    _rows->setContentsMargins(12, 2, 4, 2);
    _rows->setSpacing(4);
    connect(&state, &PrescriptionWorkspaceState::medicinesChanged, this, &PlainMedicineList::redraw);
    redraw();
}

int PlainMedicineList::rowCount() const { return _rows->count(); }

void PlainMedicineList::redraw()
{
    while (QLayoutItem *item = _rows->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const AppTokens t = layoutTokens(this);
    int number = 0;
    const QList<Medicine> &lines = _state.medicines();
    for (const Medicine &m : lines) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("rxMedicineRow"));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto *text = new QLabel(lineText(m.isNote() ? number : ++number, m), row);
        // One line each: a wrapped label costs a text layout per width on every layout pass,
        // and a list of thirty lines is laid out often.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        text->setToolTip(text->text());
        text->setStyleSheet(QStringLiteral("font-size:13px;font-weight:%1;color:%2;background:transparent;")
                                .arg(m.isNote() ? 400 : 600)
                                .arg(m.isNote() ? t.inkSoft.name() : t.ink.name()));
        h->addWidget(text, 1);
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("rxMedicineRemove"));
        remove->setText(QStringLiteral("✕"));
        remove->setToolTip(QStringLiteral("Remove"));
        remove->setAutoRaise(true);
        remove->setStyleSheet(QStringLiteral("QToolButton{color:%1;border:none;background:transparent;}")
                                  .arg(t.inkSoft.name()));
        // By identity, not index: a redraw may be pending when the click lands.
        connect(remove, &QToolButton::clicked, this, [this, id = m.id] { _state.removeMedicineById(id); });
        h->addWidget(remove, 0, Qt::AlignTop);
        _rows->addWidget(row);
    }
}

} // namespace orvanta
