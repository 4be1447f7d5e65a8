#pragma once
// Publishes box changes to listeners, each event delivered later on the event loop.

#include "hoardex/binary/frame.h"

#include <functional>
#include <vector>

namespace hoardex {

struct BoxEvent
{
    HoardexKey key;
    HoardexValue value;  // null for a deletion
    bool deleted = false;
    friend bool operator==(const BoxEvent &a, const BoxEvent &b) { return a.key == b.key && a.value == b.value; }
};

class ChangeNotifier
{
public:
    using Listener = std::function<void(const BoxEvent &)>;

    // Builds the event only for listeners: a value read lazily is not built for nobody.
    void notify(const Frame &frame)
    {
        if (!_closed && !_listeners.empty())
            publish(BoxEvent{frame.key, frame.value(), frame.deleted});
    }
    void notifyDeleted(const HoardexKey &key) { publish(BoxEvent{key, {}, true}); }
    void subscribe(Listener listener) { if (!_closed) _listeners.push_back(std::move(listener)); }
    void close()
    {
        _closed = true;
        _listeners.clear();
    }

private:
    void publish(BoxEvent event);
    std::vector<Listener> _listeners;
    bool _closed = false;
};

} // namespace hoardex
