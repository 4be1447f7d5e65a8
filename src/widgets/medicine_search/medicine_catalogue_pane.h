#pragma once
// The medicines tab (the AI button and suggestions above the doctor's most used, pinned and
// custom medicines as chips) and the medicine groups tab of the search dialog, drawn from its
// state and rebuilt in place when the state changes.

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvanta {

class MedicineGroupService;
class MedicineGroup;
class MedicineSearchDialogState;
struct AiMedicineSuggestion;
struct MedicineData;

class MedicineCataloguePane : public QWidget
{
    Q_OBJECT
public:
    enum class Page { Medicines, Groups };

    struct Actions
    {
        std::function<void(const MedicineData &)> info;
        // Opens the group editor (a group to edit, or none).
        std::function<void(const QString &groupId)> editGroup;
        // Empties the search field (a press on the medicines tab beside its chips).
        std::function<void()> clearSearch;
        // The tray layout shows the first few medicines and a "Load more" button.
        bool paged = false;
    };

    MedicineCataloguePane(MedicineSearchDialogState &state, Page page, Actions actions, QWidget *parent = nullptr);

    // Rebuilds when what it shows has changed.
    void rebuild();

protected:
    // Presses the chips and buttons do not take arrive here.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildMedicines();
    // The AI suggestion button, its cancel while a request runs, the disclaimer badge and a
    // failure's message.
    void buildAiButton(QVBoxLayout *layout);
    void buildGroups();
    QWidget *chipFor(const MedicineData &row);
    QWidget *aiChipFor(const AiMedicineSuggestion &suggestion);
    QString signature() const;
    // Asks before the group goes; no nested event loop.
    void confirmDelete(const MedicineGroup &group);

    MedicineSearchDialogState &_state;
    Page _page;
    Actions _actions;
    QWidget *_content = nullptr;
    QVBoxLayout *_column;
    QString _signature;
};

} // namespace orvanta
