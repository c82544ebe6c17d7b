#include "mainwindow/main_form_commands.h"

#include <QStatusBar>
#include <QTabWidget>

#include "mainwindow/main_form.h"
#include "services/text/qtext.h"

QWidget* TMainFormCommands::DialogParent() { return &form_; }

void TMainFormCommands::SetStatusText(const std::string& text) {
  if (form_.BarreEtat != nullptr) form_.BarreEtat->showMessage(AnsiToQString(text));
}

bool TMainFormCommands::IsProjectOpen() { return form_.ProjectIsOpen; }

bool TMainFormCommands::OpenProject(const std::string& file) { return form_.OpenProject(file); }

void TMainFormCommands::CloseProject() { form_.CloseShownProject(); }

TIniFile32* TMainFormCommands::CompileIni() { return form_.ProjectCompileIni; }

void TMainFormCommands::SelectTopic(int outlineLine) { form_.SelectTreeLine(outlineLine); }

void TMainFormCommands::RefreshTree() { form_.RebuildTree(); }

int TMainFormCommands::TopicView() { return form_.Flatpage != nullptr ? form_.Flatpage->currentIndex() : -1; }

void TMainFormCommands::ShowTopicView(int index) {
  if (form_.Flatpage != nullptr && index >= 0 && index < form_.Flatpage->count()) form_.Flatpage->setCurrentIndex(index);
}

QsciScintilla* TMainFormCommands::SourceEditor() { return form_.Page; }

QsciScintilla* TMainFormCommands::MarkupEditor() { return form_.CurrentMarkupEditor; }
