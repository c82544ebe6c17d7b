#pragma once
// The greyed overlay that covers the main window while long work runs (a
// publication), with the title of that work. Calls nest: each show pushes
// its title and the window that was active, each hide pops one and shows the
// title below; the overlay goes with the last.
//
// The overlay appears only while it is enabled (the main window enables it
// from the settings "grayedbox" and "showgrayedbox") and where translucent
// windows are available; otherwise the routines do nothing, but
// RestoreGrayedSplash still shows the dialog it is given.
#include <string>

class QWidget;

void SetGrayedSplashEnabled(bool enabled);
bool GrayedSplashEnabled();

void ShowGrayedSplash(const std::string& title);
// The overlay, the window remembered last and `dialog` brought to the front.
void RestoreGrayedSplash(QWidget* dialog);
void HideGrayedSplash();

// The overlay while it exists (nullptr otherwise), and the title it shows.
QWidget* GrayedSplash();
std::string GrayedSplashTitle();
