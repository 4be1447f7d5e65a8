#pragma once
// What the main window's page header shows: the prescription toolbar while a prescription
// screen is registered, the patient list's title and counts, the AI credit balance and the
// online mode. The template search field's text lives here so that the header's field and the
// screen share it; the popups that hang below the header find their anchors by object name
// ("appBarUserButton", "appBarTemplateSearch", "appBarLayoutSettingsButton").

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

class OnlineModeService;

struct RxToolbarCallbacks
{
    std::function<void()> newPrescription;
    std::function<void()> printPreview;
    std::function<void()> openLayoutSettings;
    std::function<void()> templateSearchTapped;
    std::function<void(const QString &)> templateSearchChanged;
    std::function<void(const QString &)> createTemplateFromSearch;
    std::function<void(const QString &)> updateExistingTemplate;
};

class GlobalAppBarController : public QObject
{
    Q_OBJECT
public:
    // `onlineMode` is the program's switch; it outlives the controller.
    explicit GlobalAppBarController(OnlineModeService &onlineMode, QObject *parent = nullptr);

    bool isRegistered() const { return _registered; }
    const RxToolbarCallbacks &callbacks() const { return _callbacks; }
    std::optional<int> creditBalance() const { return _creditBalance; }
    // Follows the online-mode switch (and notifies) whoever switches it.
    bool onlineMode() const { return _onlineMode; }
    const std::optional<QString> &pageTitle() const { return _title; }
    std::optional<int> shownCount() const { return _shown; }
    std::optional<int> totalCount() const { return _total; }
    bool isLocalOnly() const { return _localOnly; }
    bool isPatientListSyncing() const { return _syncing; }
    // The header shows counts only when both are set.
    bool showsCounts() const { return _shown.has_value() && _total.has_value(); }

    QString searchText() const { return _searchText; }
    void setSearchText(const QString &text);

    void registerToolbar(RxToolbarCallbacks callbacks, std::optional<int> creditBalance, bool onlineMode);
    // Clears the toolbar, the search text, the balance and the page header; notifies on the
    // next turn of the event loop (the screen that unregisters is being torn down).
    void unregister();
    void updateCredits(std::optional<int> balance);
    // Switches the online mode and copies its resulting state; always notifies.
    void updateOnlineMode(bool online);
    void setPatientListHeader(int shown, int total, bool localOnly = false);
    void setPatientListSyncing(bool syncing);
    // Does nothing on an already empty header; else clears it (and the syncing flag) and
    // notifies on the next turn of the event loop.
    void clearPageHeader();

Q_SIGNALS:
    void changed();
    void searchTextChanged(const QString &text);

private:
    bool clearHeaderFields();

    OnlineModeService &_online;
    bool _registered = false;
    RxToolbarCallbacks _callbacks;
    QString _searchText;
    std::optional<int> _creditBalance;
    bool _onlineMode = true;
    std::optional<QString> _title;
    std::optional<int> _shown;
    std::optional<int> _total;
    bool _localOnly = false;
    bool _syncing = false;
};

} // namespace orvanta
