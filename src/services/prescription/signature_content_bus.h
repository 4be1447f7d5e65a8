#pragma once
// Tells open signature sections that the doctor's signature lines were saved. No data of its
// own; one per process, owned by the composition root and handed to whoever saves or listens.

#include <QObject>

namespace orvanta {

class SignatureContentBus : public QObject
{
    Q_OBJECT
public:
    explicit SignatureContentBus(QObject *parent = nullptr) : QObject(parent) {}
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

} // namespace orvanta
