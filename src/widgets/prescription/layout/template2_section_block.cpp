#include "widgets/prescription/layout/template2_section_block.h"

#include "services/clinical/clinical_section_texts.h"
#include "theme/app_tokens.h"
#include "widgets/prescription/layout/paper_tokens.h"
#include "widgets/clinical/sections/reorderable_column.h"
#include "widgets/prescription/rx_symbol.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

bool numbered(Template2SectionId id)
{
    return id == Template2SectionId::notes || id == Template2SectionId::medicines;
}

QWidget *titleFor(const Template2SectionBlock::Args &a, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    const AppTokens t = layoutTokens(parent);
    if (a.id == Template2SectionId::medicines) {
        row->addWidget(new RxSymbol(30, t.ink, true, box, a.assets));
    } else {
        auto *title = new QLabel(template2::title(a.id), box);
        title->setObjectName(QStringLiteral("t2SectionTitle"));
        title->setStyleSheet(QStringLiteral("font-family:ProductSans;font-size:15px;font-weight:700;color:%1;"
                                            "background:transparent;")
                                 .arg(t.ink.name()));
        row->addWidget(title);
    }
    auto *plus = new QLabel(QStringLiteral("+"), box);
    plus->setStyleSheet(
        QStringLiteral("font-size:18px;font-weight:500;color:%1;background:transparent;").arg(t.ink.name()));
    row->addWidget(plus);
    return box;
}

} // namespace

Template2SectionBlock::Template2SectionBlock(Args args, QWidget *parent) : QFrame(parent), _args(std::move(args))
{
    setObjectName(QStringLiteral("t2Block_") + template2::styleKey(_args.id));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(12, 4, 12, 4);
    _column->setSpacing(2);

    _header = new QWidget(this);
    _header->setObjectName(QStringLiteral("t2Header"));
    _header->setAttribute(Qt::WA_StyledBackground);
    _headerRow = new QHBoxLayout(_header);
    _headerRow->setContentsMargins(0, 2, 0, 2);
    _title = titleFor(_args, _header);
    _headerRow->addWidget(_title);
    _headerRow->addStretch(1);
    _column->addWidget(_header);
    _header->installEventFilter(this);
    _header->setCursor(_args.onOpen ? Qt::PointingHandCursor : Qt::ArrowCursor);
    restyleHeader();
}

void Template2SectionBlock::addHeaderControl(QWidget *control)
{
    control->setParent(_header);
    _headerRow->addWidget(control);
}

void Template2SectionBlock::setActive(bool active)
{
    if (_active == active)
        return;
    _active = active;
    restyleHeader();
}

void Template2SectionBlock::restyleHeader()
{
    QString style = QStringLiteral("#t2Header{border-radius:4px;background:transparent;}");
    if (_active)
        style = QStringLiteral("#t2Header{border-radius:4px;background:#DBEAFE;border-left:3px solid #2563EB;}");
    else if (_hovered && _args.onOpen)
        style = QStringLiteral("#t2Header{border-radius:4px;background:%1;}")
                    .arg(layoutTokens(this).surfaceAlt.name());
    _header->setStyleSheet(style);
}

bool Template2SectionBlock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _header) {
        switch (event->type()) {
        case QEvent::Enter:
            _hovered = true;
            restyleHeader();
            break;
        case QEvent::Leave:
            _hovered = false;
            restyleHeader();
            break;
        case QEvent::MouseButtonRelease:
            if (_args.onOpen && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                && _header->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
                _args.onOpen();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void Template2SectionBlock::replaceBody(QWidget *body)
{
    if (_body) {
        // Deleted later: a row may be removing itself from inside its own click.
        _body->hide();
        _body->deleteLater();
    }
    _body = body;
    if (_body)
        _column->addWidget(_body);
}

void Template2SectionBlock::setContent(QWidget *content)
{
    _lines.clear();
    replaceBody(content);
}

QWidget *Template2SectionBlock::lineRow(int index, const QString &text, QWidget *parent)
{
    const AppTokens t = layoutTokens(parent);
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("t2-line-%1").arg(index));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(12, 1, 4, 1);
    h->setSpacing(6);
    QString shown = template2::withoutLeadingMarker(text);
    if (numbered(_args.id)) {
        shown = QStringLiteral("%1. %2").arg(index + 1).arg(shown);
    } else {
        auto *marker = new QLabel(QStringLiteral("•"), row);
        marker->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(t.ink.name()));
        h->addWidget(marker, 0, Qt::AlignTop);
    }
    auto *label = new QLabel(shown, row);
    label->setObjectName(QStringLiteral("t2LineText"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-family:ProductSans;font-size:13px;font-weight:600;color:%1;"
                                        "background:transparent;")
                             .arg(t.ink.name()));
    h->addWidget(label, 1);
    if (_args.onRemoveLine) {
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("t2LineRemove"));
        remove->setText(QStringLiteral("✕"));
        remove->setFixedSize(18, 18);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setStyleSheet(QStringLiteral(
            "QToolButton{background:#EF4444;color:white;border:none;border-radius:9px;font-size:10px;}"));
        connect(remove, &QToolButton::clicked, this, [this, index] { _args.onRemoveLine(index); });
        h->addWidget(remove, 0, Qt::AlignTop);
    }
    if (_args.onReorderLine)
        row->setCursor(Qt::OpenHandCursor);
    return row;
}

void Template2SectionBlock::setLines(const QStringList &lines)
{
    if (_body && _body->objectName() == QLatin1String("t2Lines") && lines == _lines)
        return;
    _lines = lines;
    if (lines.isEmpty()) {
        replaceBody(nullptr);
        return;
    }
    QWidget *body = nullptr;
    if (_args.onReorderLine) {
        auto *column = new ReorderableColumn(
            [this](int from, int to) { _args.onReorderLine(from, ClinicalSectionTexts::dropIndex(from, to)); }, this);
        for (int i = 0; i < lines.size(); ++i)
            column->addRow(lineRow(i, lines[i], column));
        body = column;
    } else {
        body = new QWidget(this);
        auto *v = new QVBoxLayout(body);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        for (int i = 0; i < lines.size(); ++i)
            v->addWidget(lineRow(i, lines[i], body));
    }
    body->setObjectName(QStringLiteral("t2Lines"));
    replaceBody(body);
}

} // namespace orvanta
