#include "app/composition_root.h"

#include "project/dialogs/project_dialogs.h"
#include "project/object/project_questions.h"

#include <QGuiApplication>
#include <QScreen>

#include "topic/markup/screen_metrics.h"

namespace {
// The width of the screen the program shows on.
class TPrimaryScreenMetrics : public TScreenMetrics {
 public:
  int ScreenWidth() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().width() : TScreenMetrics::ScreenWidth();
  }
};
}  // namespace

void WireLayers() {
  WireEngine();
  // The dialogs that answer the project object's questions to the author.
  static TProjectDialogs projectDialogs;
  SetProjectQuestions(&projectDialogs);
  static TPrimaryScreenMetrics screen;
  SetScreenMetrics(&screen);
}

void UnwireLayers() {
  SetProjectQuestions(nullptr);
  SetScreenMetrics(nullptr);
  UnwireEngine();
}
