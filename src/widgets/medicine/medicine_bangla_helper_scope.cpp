#include "widgets/medicine/medicine_bangla_helper_scope.h"

#include <QVariant>
#include <QWidget>

namespace orvanta {

namespace {

constexpr const char *kProperty = "orvantaMedicineBanglaScope";

} // namespace

MedicineBanglaHelperScope::MedicineBanglaHelperScope(QWidget *root) : QObject(root)
{
    setObjectName(QStringLiteral("medicineBanglaHelperScope"));
    root->setProperty(kProperty, QVariant::fromValue<QObject *>(this));
}

MedicineBanglaHelperScope *MedicineBanglaHelperScope::nearest(const QWidget *field)
{
    for (const QWidget *w = field; w; w = w->parentWidget()) {
        if (auto *scope = qobject_cast<MedicineBanglaHelperScope *>(w->property(kProperty).value<QObject *>()))
            return scope;
    }
    return nullptr;
}

void MedicineBanglaHelperScope::registerField(const QWidget *field, QObject *control)
{
    if (MedicineBanglaHelperScope *scope = nearest(field))
        Q_EMIT scope->fieldRegistered(control);
}

} // namespace orvanta
