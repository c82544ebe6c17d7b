#pragma once
// What the topic model asks of the screen: its width, for objects whose code
// gives none. The user interface installs the answer of the real screen; the
// default is a 1024-pixel screen, as a topic is measured without a display
// (tests, publication runs started without a window).
class TScreenMetrics {
 public:
  virtual ~TScreenMetrics() = default;
  virtual int ScreenWidth() { return 1024; }
};

// The installed metrics, else the default one.
TScreenMetrics& ScreenMetrics();
// Installs metrics (nullptr puts the default back); not owned.
void SetScreenMetrics(TScreenMetrics* metrics);
