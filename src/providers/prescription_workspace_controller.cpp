#include "providers/prescription_workspace_controller.h"

namespace orvanta {

PrescriptionWorkspaceController::PrescriptionWorkspaceController(QObject *parent) : QObject(parent) {}

QString PrescriptionWorkspaceController::normalizeKey(const std::optional<QString> &key)
{
    if (!key || key->isEmpty())
        return {};
    QString k = *key;
    if (k.startsWith(QLatin1String("chiefComplaint")))
        k = QStringLiteral("chiefComplaint");
    else if (k.startsWith(QLatin1String("otNote")))
        k = QStringLiteral("otNote");
    const qsizetype colon = k.indexOf(QLatin1Char(':'));
    return colon >= 0 ? k.left(colon) : k;
}

bool PrescriptionWorkspaceController::expandedFor(const QString &key) const
{
    const QString k = normalizeKey(key);
    return !k.isEmpty() && _expanded.value(k, false);
}

void PrescriptionWorkspaceController::setActiveField(const std::optional<QString> &key)
{
    if (key == _activeKey)
        return;
    _activeKey = key;
    if (!key)
        _panelOpen = false;
    Q_EMIT changed();
}

void PrescriptionWorkspaceController::setLeftKeys(const QStringList &keys)
{
    if (keys == _leftKeys)
        return;
    _leftKeys = keys;
    Q_EMIT changed();
}

void PrescriptionWorkspaceController::setExpandedBySection(const QMap<QString, bool> &map)
{
    if (map == _expanded)
        return;
    _expanded = map;
    if (!expandedFor(_activeKey.value_or(QString())))
        _panelOpen = false;
    Q_EMIT changed();
}

void PrescriptionWorkspaceController::collapseFor(const QString &sectionKey)
{
    const bool expanded = expandedFor(sectionKey) || _expanded.value(QStringLiteral("*"), false);
    if (expanded) {
        if (_panelOpen && _activeKey == sectionKey)
            return;
        _panelOpen = true;
        _activeKey = sectionKey;
        Q_EMIT changed();
        return;
    }
    if (!_panelOpen && _activeKey == sectionKey)
        return;
    _panelOpen = false;
    _activeKey = sectionKey;
    Q_EMIT changed();
}

void PrescriptionWorkspaceController::expandPanel()
{
    if (!_panelOpen)
        return;
    _panelOpen = false;
    Q_EMIT changed();
    if (_expand)
        _expand();
}

void PrescriptionWorkspaceController::closeWorkspace()
{
    if (!_panelOpen && !_activeKey)
        return;
    _panelOpen = false;
    _activeKey.reset();
    Q_EMIT changed();
}

void PrescriptionWorkspaceController::openSection(const QString &sectionKey)
{
    if (_openSection)
        _openSection(sectionKey);
}

void PrescriptionWorkspaceController::registerCallbacks(std::function<void()> expand,
                                                        std::function<void(const QString &)> openSection)
{
    _expand = std::move(expand);
    _openSection = std::move(openSection);
}

void PrescriptionWorkspaceController::unregister()
{
    _expand = {};
    _openSection = {};
    _panelOpen = false;
    _activeKey.reset();
    _leftKeys.clear();
    Q_EMIT changed();
}

} // namespace orvanta
