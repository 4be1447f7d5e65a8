#pragma once
// The scope placed over the medicine line editor that its Bangla typing fields report to when
// they gain focus. A field finds the nearest enclosing scope through its parents; the scope
// tells its listeners which text control registered and keeps nothing.

#include <QObject>

class QWidget;

namespace orvanta {

class MedicineBanglaHelperScope : public QObject
{
    Q_OBJECT
public:
    // The scope over `root` and everything under it; owned by `root`.
    explicit MedicineBanglaHelperScope(QWidget *root);

    // The scope over `field` or its nearest ancestor; null when none encloses it.
    static MedicineBanglaHelperScope *nearest(const QWidget *field);
    // Reports `control` to the scope enclosing `field`; nothing without one.
    static void registerField(const QWidget *field, QObject *control);

Q_SIGNALS:
    void fieldRegistered(QObject *control);
};

} // namespace orvanta
