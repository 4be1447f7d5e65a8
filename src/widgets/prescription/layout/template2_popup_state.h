#pragma once
// Which editor of a two-column layout is open (advice, one clinical section, or none) and the
// click that closed one from outside: the press outside an editor closes it, and the click on
// the same section's title that this press belongs to, arriving within 400 ms, must not
// reopen it. The clock is passed in, so the rule is driven without waiting.

#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

class Template2PopupState
{
public:
    static constexpr qint64 kDismissToggleMs = 400;

    enum class Opened { nothing, medicines, advice, section };

    // Milliseconds since the epoch.
    explicit Template2PopupState(std::function<qint64()> nowMs);

    // A click on a section title (or a line's edit action). `nothing` when the click belongs
    // to the press that just closed this key's editor.
    Opened open(const QString &key);
    // A press outside the open editor: everything closes and the key is remembered.
    void closeFromOutside();
    // Closes without remembering a key (the medicine overlay opening over an editor).
    void closeAll();
    // True when a click on `key` must be ignored; a stale record is forgotten.
    bool consumeDismissToggle(const QString &key);
    // The medicine overlay was closed by a press outside it.
    void recordDismiss(const QString &key);

    // The open chief complaint item moved or closed under its editor (rows reordered or removed).
    void retarget(std::optional<QString> key) { _activeKey = std::move(key); }

    bool adviceOpen() const { return _adviceOpen; }
    const std::optional<QString> &activeKey() const { return _activeKey; }
    bool anyOpen() const { return _adviceOpen || _activeKey.has_value(); }
    // The key the open editor answers to: "advice", the section key, or none.
    std::optional<QString> editorKey() const;

private:
    std::function<qint64()> _now;
    bool _adviceOpen = false;
    std::optional<QString> _activeKey;
    std::optional<QString> _dismissKey;
    qint64 _dismissAt = 0;
};

} // namespace orvanta
