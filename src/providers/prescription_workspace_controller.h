#pragma once
// Carries the prescription workspace's section state to the main window's side rail, and the
// side rail's requests (open a section, expand the panel) back to the workspace. Nothing is
// stored on disk.

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

class PrescriptionWorkspaceController : public QObject
{
    Q_OBJECT
public:
    explicit PrescriptionWorkspaceController(QObject *parent = nullptr);

    // "" for none or ""; "chiefComplaint..." -> "chiefComplaint", "otNote..." -> "otNote";
    // then everything from the first ':' on is dropped.
    static QString normalizeKey(const std::optional<QString> &key);

    const QMap<QString, bool> &expandedBySection() const { return _expanded; }
    bool isPanelOpen() const { return _panelOpen; }
    const std::optional<QString> &activeKey() const { return _activeKey; }
    const QStringList &leftKeys() const { return _leftKeys; }

    // True when the normalised key is set to true ("*" is not consulted).
    bool expandedFor(const QString &key) const;

    void setActiveField(const std::optional<QString> &key);
    void setLeftKeys(const QStringList &keys);
    void setExpandedBySection(const QMap<QString, bool> &map);
    void collapseFor(const QString &sectionKey);
    void expandPanel();
    void closeWorkspace();
    void openSection(const QString &sectionKey);
    void registerCallbacks(std::function<void()> expand, std::function<void(const QString &)> openSection);
    void unregister();

Q_SIGNALS:
    void changed();

private:
    QMap<QString, bool> _expanded;
    bool _panelOpen = false;
    std::optional<QString> _activeKey;
    QStringList _leftKeys;
    std::function<void()> _expand;
    std::function<void(const QString &)> _openSection;
};

} // namespace orvanta
