#pragma once
// The wrap commands on a QScintilla source editor (the main window's topic
// source, `Page`): the text is made by the toolbox's editor commands; this
// side reads the selection and the caret's line and puts the result back.
#include "services/toolbox/editor_commands.h"

class QsciScintilla;

class TScintillaEditorAccess : public TSourceEditorAccess {
 public:
  explicit TScintillaEditorAccess(QsciScintilla* editor) : editor_(editor) {}
  bool IsVisible() override;
  std::string SelectedText() override;
  void ReplaceSelection(const std::string& text) override;
  std::string LineBeforeCaret() override;

 private:
  QsciScintilla* editor_;
};

// On the main window's topic source; nothing (false) without one.
void WrapPageSelectionInWebTag(const std::string& tag);
bool WrapPageSelectionAsRawHtml();
