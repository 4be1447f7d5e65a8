#pragma once
// Which examination systems the doctor keeps as quick-access tabs and which extra tabs the
// examination popup shows. Installation-wide settings ("examination_quick_access",
// "examination_extra_popup", JSON lists of category ids).

#include <QCoro/QCoroTask>
#include <QStringList>

namespace orvanta {

class Preferences;

class ExaminationSections
{
public:
    virtual ~ExaminationSections() = default;
    // "general" first (added when missing); the four built-in tabs when nothing is stored.
    // Throws std::runtime_error when the stored text is not a JSON list.
    virtual QCoro::Task<QStringList> getQuickAccessSections() = 0;
    // Empty when nothing is stored.
    virtual QCoro::Task<QStringList> getExtraPopupTabs() = 0;
};

class ExaminationSectionsService : public ExaminationSections
{
public:
    struct Deps
    {
        Preferences &prefs;
    };
    explicit ExaminationSectionsService(Deps deps) : _deps(deps) {}

    QCoro::Task<QStringList> getQuickAccessSections() override;
    QCoro::Task<QStringList> getExtraPopupTabs() override;

private:
    Deps _deps;
};

} // namespace orvanta
