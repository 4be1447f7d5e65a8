#pragma once
// Notifiers without data that tell open screens a saved layout setting changed: the section
// order, and the signature's side. One of each per process, owned by the composition root.

#include <QObject>

namespace orvanta {

class SectionOrderBus : public QObject
{
    Q_OBJECT
public:
    explicit SectionOrderBus(QObject *parent = nullptr) : QObject(parent) {}
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

class SignatureLayoutBus : public QObject
{
    Q_OBJECT
public:
    explicit SignatureLayoutBus(QObject *parent = nullptr) : QObject(parent) {}
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

} // namespace orvanta
