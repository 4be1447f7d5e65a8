#include "widgets/prescription/layout/template2_popup_state.h"

namespace orvanta {

Template2PopupState::Template2PopupState(std::function<qint64()> nowMs) : _now(std::move(nowMs)) {}

Template2PopupState::Opened Template2PopupState::open(const QString &key)
{
    if (consumeDismissToggle(key))
        return Opened::nothing;
    if (key == QLatin1String("medicines"))
        return Opened::medicines;
    if (key == QLatin1String("advice")) {
        _adviceOpen = true;
        _activeKey.reset();
        return Opened::advice;
    }
    _adviceOpen = false;
    _activeKey = key;
    return Opened::section;
}

void Template2PopupState::closeFromOutside()
{
    recordDismiss(_adviceOpen ? QStringLiteral("advice") : _activeKey.value_or(QString()));
    closeAll();
}

void Template2PopupState::closeAll()
{
    _adviceOpen = false;
    _activeKey.reset();
}

void Template2PopupState::recordDismiss(const QString &key)
{
    _dismissKey = key.isEmpty() ? std::nullopt : std::optional(key);
    _dismissAt = _now();
}

bool Template2PopupState::consumeDismissToggle(const QString &key)
{
    if (!_dismissKey || *_dismissKey != key)
        return false;
    if (_now() - _dismissAt < kDismissToggleMs)
        return true;
    _dismissKey.reset();
    return false;
}

std::optional<QString> Template2PopupState::editorKey() const
{
    if (_adviceOpen)
        return QStringLiteral("advice");
    return _activeKey;
}

} // namespace orvanta
