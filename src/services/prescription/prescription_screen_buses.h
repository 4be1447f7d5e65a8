#pragma once
// Notifiers without data for two workspace settings the open screens follow at once: the
// patient header's text size and the template-2 clinical column width. One of each per
// process, owned by the composition root.

#include <QObject>

namespace orvanta {

class PatientHeaderFontBus : public QObject
{
    Q_OBJECT
public:
    explicit PatientHeaderFontBus(QObject *parent = nullptr) : QObject(parent) {}
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

class Template2ColumnRatioBus : public QObject
{
    Q_OBJECT
public:
    explicit Template2ColumnRatioBus(QObject *parent = nullptr) : QObject(parent) {}
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

} // namespace orvanta
