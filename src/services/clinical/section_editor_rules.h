#pragma once
// Which clinical section editor opens docked in the workspace and which floats beside its
// section, and which one counts as open.
//
// The workspace reports its docked editor as a key that may carry a suffix after ":"
// ("chiefComplaintItem:3"); the panel keeps its own mark of the editor it opened. Pure rules.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class SectionEditorRules
{
public:
    struct DockSettings
    {
        bool defaultInner = true; // true when any section is set to docked
        QHash<QString, bool> innerBySection; // per section: docked
        QHash<QString, bool> expandedBySection;
    };

    // The 15 clinical section keys in the panel's table order.
    static const QStringList &sectionKeys();

    // "followUpRefer" -> "followUp"; any "chiefComplaint…" -> "chiefComplaint"; else the part
    // before the first ":".
    static QString normaliseKey(const QString &key);

    // Docked for this key: an expanded editor always is; else the section's own setting; else
    // the default.
    static bool innerFor(const QString &key, const DockSettings &settings);

    // The rule in force for the editor in question: the panel's mark, else the workspace's
    // docked key, else the default.
    static bool useInnerPopup(const std::optional<QString> &openKey, const std::optional<QString> &activeKey,
                              const DockSettings &settings);

    // The key's editor is open: the workspace shows it docked (the key, or the key + ":")
    // or the panel marked it open.
    static bool isOpen(const QString &key, const std::optional<QString> &openKey,
                       const std::optional<QString> &activeKey);
    static bool isActiveDocked(const QString &key, const std::optional<QString> &activeKey);

    // The position named by "otNoteItem:<n>", none for a new note (absent, negative or not a number).
    static std::optional<int> otNoteEditIndex(const QString &key);
};

} // namespace orvanta
