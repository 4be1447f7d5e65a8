#pragma once
// What the workspace needs of a scribe recording that runs while its dialog is closed: its
// elapsed seconds, none when no recording runs in the background. The scribe itself comes
// later; tests serve this with a fake.

#include <QObject>

#include <optional>

namespace orvanta {

class ScribeBackground : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~ScribeBackground() override = default;

    virtual std::optional<int> elapsedSeconds() const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace orvanta
