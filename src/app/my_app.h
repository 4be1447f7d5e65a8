#pragma once
// The application object: offers the application-wide state holders (each created on first
// lookup, destroyed with this object) and shows the first screen in the main window.
//
// Until the sign-in screens exist, the first screen is a placeholder that shows the boot
// sequence's status ("Loading " + step + "…") and "Ready" once the sequence has finished.

#include "providers/app_state_holders.h"

#include <QObject>
#include <QPointer>

namespace orvanta {

class Composition;
class MainAppWindow;

class MyApp : public QObject
{
    Q_OBJECT
public:
    // `composition` holds the services; it outlives this object.
    MyApp(MainAppWindow *window, Composition &composition, QObject *parent = nullptr);
    ~MyApp() override;

    // The running application object, or null.
    static MyApp *current();

    template<typename T>
    T *holder()
    {
        return _holders->get<T>();
    }
    AppStateHolders *holders() const { return _holders; }
    Composition &composition() const { return _composition; }
    MainAppWindow *window() const { return _window; }

    // Puts the first screen into the window.
    void showHome();

private:
    Composition &_composition;
    AppStateHolders *_holders;
    QPointer<MainAppWindow> _window;
};

} // namespace orvanta
