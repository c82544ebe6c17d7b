/*
 * Passes each request from outside code straight to the main form it was built with, with no state
 * of its own beyond that reference. Only the two topic-view methods add checks of their own.
 */
#include "mainwindow/main_form_commands.h"

#include <QTabWidget>

#include "mainwindow/main_form.h"

QWidget* TMainFormCommands::DialogParent() { return &form_; }

void TMainFormCommands::SetStatusText(const std::string& text) { form_.StatusPanel().ShowStatusText(text); }

bool TMainFormCommands::IsProjectOpen() { return form_.ProjectIsOpen; }

bool TMainFormCommands::OpenProject(const std::string& file) { return form_.OpenProject(file); }

void TMainFormCommands::CloseProject() { form_.CloseShownProject(); }

TIniFile32* TMainFormCommands::CompileIni() { return form_.ProjectCompileIni; }

void TMainFormCommands::SelectTopic(int outlineLine) { form_.SelectTreeLine(outlineLine); }

void TMainFormCommands::RefreshTree() { form_.RebuildTree(); }

// The index comes from the topic views' page control. When that control does not exist, the result
// is -1, so callers can tell "no view" apart from the source tab 0.
int TMainFormCommands::TopicView() {
  QTabWidget* views = form_.EditorViews().Flatpage;
  return views != nullptr ? views->currentIndex() : -1;
}

void TMainFormCommands::ShowTopicView(int index) {
  QTabWidget* views = form_.EditorViews().Flatpage;
  // An index outside 0..count-1, or a missing page control, is ignored, so the current tab stays
  // as it was.
  if (views != nullptr && index >= 0 && index < views->count()) views->setCurrentIndex(index);
}

QsciScintilla* TMainFormCommands::SourceEditor() { return form_.EditorViews().Page; }

QsciScintilla* TMainFormCommands::MarkupEditor() { return form_.CurrentMarkupEditor; }

void TMainFormCommands::ShowProjectOptions(int page) { form_.ExecuteProjectOptions(page); }
