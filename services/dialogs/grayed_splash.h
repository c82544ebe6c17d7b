#pragma once
// The greyed overlay that covers the main window while a dialog or long work
// is in front: a translucent dark form over the main window's bounds with a
// title on the right. Calls nest: each ShowGrayedSplash remembers its title
// and the form that was active; HideGrayedSplash brings that form back and
// shows the previous title, or frees the overlay after the last one.
//
// The overlay is used only when "grayedbox" (default 1) and "showgrayedbox"
// (default 0) of "CONFIG" are both set; otherwise the calls do nothing
// (RestoreGrayedSplash still shows the dialog given).
#include <string>

class QWidget;

void ShowGrayedSplash(const std::string& title);
// The overlay, the last remembered form and the dialog brought to the front.
void RestoreGrayedSplash(QWidget* dialog);
void HideGrayedSplash();
// The overlay's window while one is shown; nullptr otherwise.
QWidget* GrayedSplashWindow();
// The title the overlay shows ('' without one).
std::string GrayedSplashTitle();
