#pragma once
// The tab lists of template-1 popups, cut down to the categories the doctor keeps.

#include "services/prescription/template1/template1_category_visibility_store.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace orvanta {

class Template1CategoryFilter
{
public:
    static bool isEnabled(Template1CategoryVisibilityStore &store, Template1SectionKey section, const QString &id)
    {
        return store.isEnabled(section, id);
    }

    // The enabled ids among `ids`, in the given order.
    static QStringList filterIds(Template1CategoryVisibilityStore &store, Template1SectionKey section,
                                 const QStringList &ids)
    {
        QStringList out;
        for (const QString &id : ids) {
            if (store.isEnabled(section, id))
                out.append(id);
        }
        return out;
    }

    // The items whose id is enabled, in the given order.
    template<typename T>
    static QList<T> filterById(Template1CategoryVisibilityStore &store, Template1SectionKey section,
                               const QList<T> &items, const std::function<QString(const T &)> &idOf)
    {
        QList<T> out;
        for (const T &item : items) {
            if (store.isEnabled(section, idOf(item)))
                out.append(item);
        }
        return out;
    }
};

} // namespace orvanta
