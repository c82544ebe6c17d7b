#pragma once
// TVrMessageBox: the small notification window that tells the author
// something without stopping the work. It shows one or a few lines in front
// of everything, centred on the screen, and goes away by itself: a fading
// box loses opacity step by step (every 100 ms, 15 at a time) and is hidden
// after 17 steps; the main window's idle work hides any box, fading or not,
// once more than 3000 ms passed since it was last shown with fading.
//
// One instance serves the whole run (VrMessageBox()).
#include <QWidget>
#include <cstdint>
#include <string>

#include "platform/vcl/dialogs.h"

class QFrame;
class QLabel;
class QTimer;

class TVrMessageBox : public QWidget {
 public:
  TVrMessageBox();
  ~TVrMessageBox() override;

  // Shows the text with fading (as ShowFading).
  void ShowInfo(const std::string& text) { ShowFading(text); }
  // Shows the text at full opacity, notes the time and lets the fade run;
  // a fade already running goes on from its current step.
  void ShowFading(const std::string& text, const std::string& ignored = std::string());
  // Shows the text without fading and without noting the time.
  void ShowPersistent(const std::string& text);
  // Stops the fade, puts the opacity back to full and hides the box.
  void HideBox();

  // One step of the fade (what the timer does every 100 ms).
  void FadeStep();

  QFrame* Panel1 = nullptr;  // top margin, 15 pixels
  QFrame* Panel2 = nullptr;  // bottom margin, 15 pixels
  QLabel* info = nullptr;    // the message
  QTimer* Timer1 = nullptr;  // the fade; its "Tag" is the next opacity
  // The tick count when the box was last shown with fading.
  std::uint64_t TimeStart = 0;
  // The opacity last applied (255 fully opaque).
  int Opacity() const { return opacity_; }

 private:
  void Present(const std::string& text);
  int opacity_ = 255;
};

// The one notification box of the run, made on first use and freed when the
// application object goes.
TVrMessageBox& VrMessageBox();

// Tells the author that a stand-in command did nothing,
// rather than leave the click without an answer.
void ShowCommandUnavailable();

// Asks the author through the main window's message box (which a test
// answers), or through the system's box when there is no main window.
TModalResult AskAuthor(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
