#pragma once
// Titles and empty-section hints of the workspace's clinical sections, shared by every doctor
// on the machine: "rx_show_section_hints", "rx_section_title_case", "rx_section_title_<id>",
// "rx_section_hint_<id>".

#include "models/prescription/prescription_theme.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class Preferences;

class ClinicalSectionDisplayProvider : public QObject
{
    Q_OBJECT
public:
    // The stored settings are read and written in `preferences`, which outlives the holder.
    explicit ClinicalSectionDisplayProvider(Preferences &preferences, QObject *parent = nullptr);

    // The 16 section ids in order, and their built-in titles.
    static const QStringList &sectionIds();
    static QString builtInTitle(const QString &id);

    bool showSectionHints() const { return _showSectionHints; }
    SectionTitleCase titleCase() const { return _titleCase; }
    std::optional<QString> customTitle(const QString &id) const;
    std::optional<QString> customHint(const QString &id) const;

    QString rawTitle(const QString &id) const;
    QString displayTitle(const QString &id) const;
    std::optional<QString> emptyHint(const QString &id) const;

    void setCustomTitle(const QString &id, const QString &text);
    void setCustomHint(const QString &id, const QString &text);
    void setTitleCase(SectionTitleCase c);
    void setShowSectionHints(bool show);
    void resetSectionLabels();

Q_SIGNALS:
    void changed();

private:
    Preferences &_prefs;
    bool _showSectionHints = false;
    SectionTitleCase _titleCase = SectionTitleCase::uppercase;
    QHash<QString, QString> _customTitles;
    QHash<QString, QString> _customHints;
};

} // namespace orvanta
