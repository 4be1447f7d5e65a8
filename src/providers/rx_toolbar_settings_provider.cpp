#include "providers/rx_toolbar_settings_provider.h"

#include "services/config/preferences.h"

#include <QTimer>

namespace orvanta {

namespace {
bool isHidden(RxToolbarItemId id)
{
    return id == RxToolbarItemId::banglaToggle || id == RxToolbarItemId::draft;
}
} // namespace

namespace RxToolbarItem {

QString storageKey(RxToolbarItemId id)
{
    switch (id) {
    case RxToolbarItemId::banglaToggle: return QStringLiteral("bangla_toggle");
    case RxToolbarItemId::newRx: return QStringLiteral("new_rx");
    case RxToolbarItemId::preview: return QStringLiteral("preview");
    case RxToolbarItemId::layoutSettings: return QStringLiteral("layout_settings");
    case RxToolbarItemId::draft: return QStringLiteral("draft");
    case RxToolbarItemId::templateSearch: return QStringLiteral("template_search");
    }
    return {};
}

std::optional<RxToolbarItemId> fromStorageKey(const QString &key)
{
    for (int i = 0; i <= 5; ++i)
        if (storageKey(RxToolbarItemId(i)) == key)
            return RxToolbarItemId(i);
    return std::nullopt;
}

const QList<RxToolbarItemId> &defaultOrder()
{
    static const QList<RxToolbarItemId> d{RxToolbarItemId::newRx, RxToolbarItemId::preview,
                                          RxToolbarItemId::layoutSettings, RxToolbarItemId::templateSearch};
    return d;
}

QString encodeOrder(const QList<RxToolbarItemId> &order)
{
    QStringList keys;
    for (RxToolbarItemId id : order)
        keys << storageKey(id);
    return keys.join(QLatin1Char(','));
}

QList<RxToolbarItemId> decodeOrder(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return defaultOrder();
    QList<RxToolbarItemId> out;
    bool any = false;
    for (const QString &piece : text->split(QLatin1Char(','))) {
        const auto id = fromStorageKey(piece.trimmed());
        if (!id)
            continue;
        any = true;
        if (!out.contains(*id))
            out << *id;
    }
    if (!any)
        return defaultOrder();
    for (RxToolbarItemId id : defaultOrder())
        if (!out.contains(id))
            out << id;
    out.removeIf(isHidden);
    return out;
}

} // namespace RxToolbarItem

RxToolbarSettingsProvider::RxToolbarSettingsProvider(Preferences &preferences, QObject *parent)
    : QObject(parent), _prefs(preferences), _order(RxToolbarItem::defaultOrder())
{
    load();
    QTimer::singleShot(0, this, [this] { Q_EMIT changed(); });
}

void RxToolbarSettingsProvider::load()
{
    _order = RxToolbarItem::decodeOrder(_prefs.getString(QString::fromLatin1(kOrderKey)));
    _slots.clear();
    const auto stored = _prefs.getString(QString::fromLatin1(kSlotsKey));
    if (stored && !stored->isEmpty()) {
        for (const QString &entry : stored->split(QLatin1Char(','))) {
            const QStringList parts = entry.split(QLatin1Char(':'));
            if (parts.size() != 2)
                continue;
            const auto id = RxToolbarItem::fromStorageKey(parts.at(0).trimmed());
            bool ok = false;
            const int slot = parts.at(1).trimmed().toInt(&ok);
            if (id && ok && slot >= 0 && slot <= 2)
                _slots.insert(*id, RxToolbarAlignment(slot));
        }
    }
    for (RxToolbarItemId id : RxToolbarItem::defaultOrder())
        if (!_slots.contains(id))
            _slots.insert(id, RxToolbarAlignment::center);
}

RxToolbarAlignment RxToolbarSettingsProvider::slotFor(RxToolbarItemId id) const
{
    return _slots.value(id, RxToolbarAlignment::center);
}

QMap<RxToolbarAlignment, QList<RxToolbarItemId>> RxToolbarSettingsProvider::groupedOrder() const
{
    QMap<RxToolbarAlignment, QList<RxToolbarItemId>> g{
        {RxToolbarAlignment::left, {}}, {RxToolbarAlignment::center, {}}, {RxToolbarAlignment::right, {}}};
    for (RxToolbarItemId id : _order)
        g[slotFor(id)] << id;
    return g;
}

void RxToolbarSettingsProvider::setOrder(const QList<RxToolbarItemId> &order)
{
    _prefs.setString(QString::fromLatin1(kOrderKey), RxToolbarItem::encodeOrder(order));
    _order = order;
    Q_EMIT changed();
}

void RxToolbarSettingsProvider::moveItem(int oldIndex, int newIndex)
{
    const int n = int(_order.size());
    if (oldIndex < 0 || oldIndex >= n || newIndex < 0 || newIndex > n)
        return;
    if (oldIndex < newIndex)
        --newIndex;
    if (oldIndex == newIndex)
        return;
    QList<RxToolbarItemId> next = _order;
    const RxToolbarItemId item = next.takeAt(oldIndex);
    next.insert(newIndex, item);
    setOrder(next);
}

void RxToolbarSettingsProvider::writeSlots()
{
    QStringList entries;
    for (RxToolbarItemId id : RxToolbarItem::defaultOrder())
        entries << RxToolbarItem::storageKey(id) + QLatin1Char(':') + QString::number(int(slotFor(id)));
    _prefs.setString(QString::fromLatin1(kSlotsKey), entries.join(QLatin1Char(',')));
}

void RxToolbarSettingsProvider::setItemSlot(RxToolbarItemId id, RxToolbarAlignment slot)
{
    const auto it = _slots.constFind(id);
    if (it != _slots.constEnd() && it.value() == slot)
        return;
    _slots.insert(id, slot);
    writeSlots();
    Q_EMIT changed();
}

void RxToolbarSettingsProvider::setAllSlots()
{
    for (RxToolbarItemId id : RxToolbarItem::defaultOrder())
        _slots.insert(id, RxToolbarAlignment::center);
    writeSlots();
    Q_EMIT changed();
}

} // namespace orvanta
