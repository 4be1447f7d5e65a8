#pragma once
// Ctrl+B flips the application-wide Bangla typing switch (the one given), whichever window has the focus (a
// keyboard handler for the whole application, as the workspace's), and says which mode is on
// for 1.2 s: "বাংলা মোড চালু" or "English mode". Cmd (Meta)+B and a plain B do nothing.
//
// Install it once, on the main window; it lives as long as that window. Object names: the
// shortcut "banglaToggleShortcut", the message "banglaModeMessage".

class QShortcut;
class QWidget;

namespace orvanta {

class BanglaInputProvider;

// `bangla` outlives the window.
QShortcut *installBanglaToggleShortcut(QWidget *window, BanglaInputProvider &bangla);

} // namespace orvanta
