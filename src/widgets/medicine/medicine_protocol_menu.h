#pragma once
// The editor's protocol menu: the steroid taper, the weekly titration, a new protocol, then
// every built-in protocol (apply, copy and edit) and the doctor's own (apply, edit, delete).
// Filled afresh each time it opens, so protocols saved in another editor show at once.

#include "services/medicine/dosing_protocols.h"

#include <functional>
#include <optional>

class QMenu;

namespace orvanta {

class ProtocolStore;

class MedicineProtocolMenu
{
public:
    struct Actions
    {
        std::function<void()> taper;
        std::function<void()> titration;
        std::function<void(std::optional<ProtocolTemplate> existing)> edit; // none: a new one
        std::function<void(const ProtocolTemplate &)> apply;
        std::function<void(const QString &id)> remove;
    };
    // `store` null: built-in protocols only, nothing to copy or edit.
    static void fill(QMenu *menu, bool english, ProtocolStore *store, const Actions &actions);
};

} // namespace orvanta
