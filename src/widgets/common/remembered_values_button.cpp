#include "widgets/common/remembered_values_button.h"

#include "services/clinical/clinical_field_memory.h"
#include "widgets/common/material_glyph.h"

#include <QDebug>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QWidgetAction>

#include <algorithm>
#include <exception>

namespace orvanta {

RememberedValuesButton::RememberedValuesButton(ClinicalFieldMemory &memory, Options options, QWidget *parent)
    : QToolButton(parent), _memory(memory), _options(std::move(options))
{
    setObjectName(QStringLiteral("rememberedValuesButton"));
    setIcon(MaterialGlyph::icon(QStringLiteral("arrow_drop_down"), _options.iconSize, _options.iconColor));
    const int size = qRound(_options.iconSize);
    setIconSize(QSize(size, size));
    setFixedSize(size, size);
    setToolTip(QStringLiteral("Previously used"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"
                                 " QToolButton:hover { background: rgba(0,0,0,0.06); border-radius: 8px; }"));
    // A hidden widget takes no room in its layout.
    hide();
    connect(this, &QToolButton::clicked, this, &RememberedValuesButton::openValues);
    auto started = load();
}

QCoro::Task<void> RememberedValuesButton::load()
{
    QPointer<RememberedValuesButton> self(this);
    try {
        auto loading = _memory.ensureLoaded();
        co_await loading;
    } catch (const std::exception &e) {
        qWarning().noquote() << "RememberedValuesButton: memory not loaded: " + QString::fromUtf8(e.what());
        co_return;
    }
    if (!self)
        co_return;
    _loaded = true;
    refresh();
}

void RememberedValuesButton::refresh()
{
    const bool any = _loaded && !_memory.values(_options.section, _options.item, _options.field).isEmpty();
    setVisible(any);
}

void RememberedValuesButton::openValues()
{
    const QStringList values = _memory.values(_options.section, _options.item, _options.field);
    if (values.isEmpty())
        return;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *list = new QListWidget(menu);
    list->setObjectName(QStringLiteral("rememberedValuesList"));
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(true);
    list->setTextElideMode(Qt::ElideRight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet(QStringLiteral("QListWidget { font-size: 12.5px; outline: none; }"
                                       " QListWidget::item { padding: 0 10px; }"
                                       " QListWidget::item:hover { background: #F1F5F9; }"));
    for (const QString &v : values) {
        auto *item = new QListWidgetItem(v, list);
        item->setSizeHint(QSize(0, 36));
        item->setToolTip(v);
    }
    const int width = std::max(180, list->sizeHintForColumn(0) + 24);
    list->setFixedSize(std::min(width, 360), std::min(132, int(values.size()) * 36));
    connect(list, &QListWidget::itemClicked, menu, [this, menu](QListWidgetItem *item) {
        const QString value = item->text();
        menu->close();
        _apply(value);
    });
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(list);
    menu->addAction(action);
    _menu = menu;
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void RememberedValuesButton::_apply(const QString &value)
{
    if (_options.controller) {
        _options.controller->setText(value);
        _options.controller->setCursorPosition(int(value.size()));
    }
    if (_options.onSelected)
        _options.onSelected(value);
}

} // namespace orvanta
