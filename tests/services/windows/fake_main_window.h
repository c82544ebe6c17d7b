#pragma once
// The main window as the shared routines see it through its door: the
// source editor, the topic views and the dialog parent a test gives.
#include <QTabWidget>

#include "services/windows/main_window_commands.h"

struct TFakeMainWindow : TMainWindowCommands {
  QsciScintilla* Source = nullptr;
  QTabWidget* Views = nullptr;
  QWidget* Parent = nullptr;
  QWidget* DialogParent() override { return Parent; }
  QsciScintilla* SourceEditor() override { return Source; }
  int TopicView() override { return Views != nullptr ? Views->currentIndex() : -1; }
};
