#pragma once
// Order and header slot of the prescription toolbar's actions, kept in the (global)
// preferences "rx_toolbar_item_order" and "rx_toolbar_item_slots".

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace orvanta {

class Preferences;

enum class RxToolbarItemId { banglaToggle = 0, newRx = 1, preview = 2, layoutSettings = 3, draft = 4, templateSearch = 5 };
enum class RxToolbarAlignment { left = 0, center = 1, right = 2 };

namespace RxToolbarItem {
QString storageKey(RxToolbarItemId id);
std::optional<RxToolbarItemId> fromStorageKey(const QString &key);
// The four items the toolbar shows, in their default order.
const QList<RxToolbarItemId> &defaultOrder();
QString encodeOrder(const QList<RxToolbarItemId> &order);
// Default order for none, blank text or text naming no item; otherwise the named items once
// each in stored order, the missing toolbar items appended, hidden items dropped.
QList<RxToolbarItemId> decodeOrder(const std::optional<QString> &text);
} // namespace RxToolbarItem

class RxToolbarSettingsProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kOrderKey = "rx_toolbar_item_order";
    static constexpr const char *kSlotsKey = "rx_toolbar_item_slots";

    // The stored settings are read and written in `preferences`, which outlives the holder.
    explicit RxToolbarSettingsProvider(Preferences &preferences, QObject *parent = nullptr);

    QList<RxToolbarItemId> order() const { return _order; }
    RxToolbarAlignment slotFor(RxToolbarItemId id) const;
    // Every slot present, left to right, each with its items in configured order.
    QMap<RxToolbarAlignment, QList<RxToolbarItemId>> groupedOrder() const;

    void setOrder(const QList<RxToolbarItemId> &order);
    // Reorder-list convention: newIndex counts positions before the item is taken out.
    void moveItem(int oldIndex, int newIndex);
    void setItemSlot(RxToolbarItemId id, RxToolbarAlignment slot);
    void setAllSlots();

Q_SIGNALS:
    void changed();

private:
    void load();
    void writeSlots();

    Preferences &_prefs;
    QList<RxToolbarItemId> _order;
    QMap<RxToolbarItemId, RxToolbarAlignment> _slots;
};

} // namespace orvanta
