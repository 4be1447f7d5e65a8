#pragma once
// The application object: offers the application-wide state holders (each created on first
// lookup, destroyed with this object) and shows the first screen in the main window.
//
// Until the sign-in screens exist, the first screen is a placeholder that shows the boot
// sequence's status ("Loading " + step + "…") and "Ready" once the sequence has finished.

#include "providers/app_state_holders.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace orvanta {

class MainAppWindow;
class MedicineMemory;

class MyApp : public QObject
{
    Q_OBJECT
public:
    explicit MyApp(MainAppWindow *window, QObject *parent = nullptr);
    ~MyApp() override;

    // The running application object, or null.
    static MyApp *current();

    template<typename T>
    T *holder()
    {
        return _holders->get<T>();
    }
    AppStateHolders *holders() const { return _holders; }
    MainAppWindow *window() const { return _window; }

    // Puts the first screen into the window.
    void showHome();

    // The medicine memory services of this application.
    MedicineMemory &medicineMemory() { return *_medicine; }

private:
    void wireMedicineMemory();

    AppStateHolders *_holders;
    std::unique_ptr<MedicineMemory> _medicine;
    QPointer<MainAppWindow> _window;
};

} // namespace orvanta
