#include "widgets/medicine/schedule_option_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

constexpr int kRowHeight = 30;
constexpr int kGap = 5;
constexpr int kFoldedRows = 3;
constexpr int kChipsPerRow = 5;

QString tint(const QString &accent, int alpha)
{
    const QColor c(accent);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

QToolButton *cardButton(const char *objectName, const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setText(text);
    b->setFocusPolicy(Qt::NoFocus); // the field keeps the focus while the doctor picks
    b->setFixedHeight(kRowHeight);
    return b;
}

} // namespace

ScheduleOptionCard::ScheduleOptionCard(Callbacks callbacks, QWidget *parent)
    : QFrame(parent), _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("optionChips"));
    setStyleSheet(QStringLiteral("#optionChips{background:white;border:1px solid #E2E8F0;border-radius:10px;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(kGap);
}

QStringList ScheduleOptionCard::filtered(const QStringList &options, const QString &query)
{
    if (query.isEmpty())
        return options;
    QStringList out;
    const QString q = query.toLower();
    for (const QString &o : options) {
        if (o.toLower().contains(q))
            out.append(o);
    }
    return out;
}

bool ScheduleOptionCard::offersCreate(const QStringList &options, const QString &query)
{
    const QString trimmed = query.trimmed();
    return !trimmed.isEmpty() && !options.contains(trimmed, Qt::CaseSensitive);
}

int ScheduleOptionCard::chipWidth(const QString &text)
{
    return std::clamp(int(std::lround(text.size() * 8.5 + 20)), 90, 160);
}

QList<QStringList> ScheduleOptionCard::packRows(const QStringList &shown, int sectionWidth)
{
    const int budget = std::clamp(sectionWidth - 32, 120, 580);
    QList<QStringList> rows;
    int used = 0;
    for (const QString &option : shown) {
        const int w = chipWidth(option) + kGap;
        if (rows.isEmpty() || rows.last().size() >= kChipsPerRow || (used + w > budget && !rows.last().isEmpty())) {
            rows.append(QStringList());
            used = 0;
        }
        rows.last().append(option);
        used += w;
    }
    return rows;
}

void ScheduleOptionCard::clear()
{
    QLayout *column = layout();
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QLayout *row = item->layout()) {
            while (QLayoutItem *inner = row->takeAt(0)) {
                if (QWidget *w = inner->widget()) {
                    w->hide();
                    w->deleteLater(); // it may be the chip whose press is running
                }
                delete inner;
            }
        }
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

int ScheduleOptionCard::fill(const Content &c, int sectionWidth, int windowWidth)
{
    clear();
    auto *column = static_cast<QVBoxLayout *>(layout());
    const QStringList shown = filtered(c.options, c.query);
    const QList<QStringList> rows = packRows(shown, sectionWidth);
    const int visible = c.showAllRows ? int(rows.size()) : std::min<int>(kFoldedRows, int(rows.size()));

    int widest = 0;
    for (const QStringList &row : rows) {
        int w = 16;
        for (const QString &o : row)
            w += chipWidth(o);
        widest = std::max(widest, w + kGap * std::max<int>(0, int(row.size()) - 1));
    }
    const int limit = std::clamp(sectionWidth - 16, 200, std::max(200, windowWidth - 24));
    const int width = std::clamp(std::max(widest, 300), 200, limit);

    const QString chipStyle =
        QStringLiteral("QToolButton{background:#F8FAFC;border:1px solid #E2E8F0;border-radius:8px;color:#1E293B;"
                       "font-size:12pt;font-weight:600;padding:0 6px;}"
                       "QToolButton:hover{background:%1;border-color:%2;}"
                       "QToolButton:checked{background:%3;border:1.5px solid %4;color:%4;font-weight:bold;}")
            .arg(tint(c.accent, 18), tint(c.accent, 128), tint(c.accent, 38), c.accent);
    if (shown.isEmpty()) {
        auto *none = new QLabel(c.english ? QStringLiteral("No options") : QStringLiteral("কোনো বিকল্প নেই"), this);
        none->setObjectName(QStringLiteral("noOptionsLabel"));
        none->setStyleSheet(QStringLiteral("color:#64748B;font-size:12pt;"));
        column->addWidget(none);
    }
    for (int r = 0; r < visible; ++r) {
        auto *line = new QHBoxLayout;
        line->setSpacing(kGap);
        for (const QString &option : rows.at(r)) {
            QToolButton *chip = cardButton("optionChip", option, this);
            chip->setFixedWidth(chipWidth(option));
            chip->setCheckable(true);
            chip->setChecked(option == c.value);
            chip->setToolTip(option);
            chip->setStyleSheet(chipStyle);
            connect(chip, &QToolButton::pressed, this, [this, option] {
                if (_callbacks.choose)
                    _callbacks.choose(option);
            });
            line->addWidget(chip);
        }
        line->addStretch();
        column->addLayout(line);
    }
    const int hidden = int(rows.size()) - visible;
    if (hidden > 0) {
        const QString n = QString::number(hidden);
        QToolButton *more = cardButton("expandRowsButton",
                                       c.english ? QStringLiteral("Show %1 more rows").arg(n)
                                                 : QStringLiteral("আরো %1 সারি দেখুন").arg(n),
                                       this);
        more->setToolButtonStyle(Qt::ToolButtonTextOnly);
        more->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        more->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid %2;border-radius:8px;color:%3;}")
                                .arg(tint(c.accent, 18), tint(c.accent, 77), c.accent));
        connect(more, &QToolButton::pressed, this, [this] {
            if (_callbacks.expand)
                _callbacks.expand();
        });
        column->addWidget(more);
    }
    const bool create = offersCreate(c.options, c.query);
    if (create) {
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);
        const QString q = QLatin1Char('"') + c.query.trimmed() + QLatin1Char('"');
        QToolButton *chip = cardButton("createOptionChip",
                                       c.english ? QString(QStringLiteral("➕  Create ") + q)
                                                 : QString(QStringLiteral("➕  ") + q + QStringLiteral(" তৈরি করুন")),
                                       this);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chip->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:8px;color:%2;"
                                           "font-weight:bold;}")
                                .arg(tint(c.accent, 23), c.accent));
        const QString query = c.query.trimmed();
        connect(chip, &QToolButton::pressed, this, [this, query] {
            if (_callbacks.create)
                _callbacks.create(query);
        });
        column->addWidget(chip);
    }
    const int shownRows = std::max(visible, 1);
    _estimatedHeight = shownRows * kRowHeight + 16 + (shownRows - 1) * kGap + (hidden > 0 ? 35 : 0) + (create ? 39 : 0);
    setFixedWidth(width);
    adjustSize();
    return width;
}

} // namespace orvanta
