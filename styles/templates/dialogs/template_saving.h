#pragma once
// Saving a text as a template of the project's own template store: the
// author names it, a topic's text takes the topic's properties block in
// front, and a name the store already lists is overwritten only when the
// author says so.
#include <string>

#include "styles/templates/engine/topic_templates.h"

class QWidget;
class QsciScintilla;

// Saves `text` as a template of the kind of `extension` (".MRS", ".MRP" or
// ".MOJ") in `store`. With `topicText` the text is the topic on show's and
// its properties block goes in front. Returns the name as the author gave it
// ("!" in front for an object template for all projects); '' when the author
// cancelled or gave a name of nothing but characters a file name cannot hold.
std::string SaveTopicTemplate(QWidget* owner, const std::string& text, bool topicText, const std::string& extension,
                              TTemplateStore& store);
// The same for an editor's text in the open project's store: the topic
// editor (the source editor "Page") saves the topic on show with its block,
// any other editor its text alone. '' without an open project.
std::string SaveTopicTemplate(QWidget* owner, QsciScintilla* editor, const std::string& extension);

// The open project's template store: its "_MODELES_" list and "_MODELE_"
// variables, and the topic on show with its record's properties, window
// name and associated objects.
class TProjectTemplateStore : public TTemplateStore {
 public:
  std::vector<std::string> Names() override;
  std::string Text(const std::string& name) override;
  void SetText(const std::string& name, const std::string& text) override;
  std::string ProjectFolder() override;
  std::string ProjectName() override;
  std::string WorkFolder() override;
  bool CurrentTopic(TTopicBlockSource& source) override;
};
