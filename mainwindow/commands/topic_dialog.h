#pragma once
// What the topic commands hand to the topic properties dialog and take back
// from it. The fields carry the names of the dialog's own input and result,
// so that the window can run that dialog through this small interface.
#include <string>
#include <utility>
#include <vector>

class QWidget;

struct TTopicDialogInput {
  bool creation = true;  // "Création" (true) or "Modification"
  std::string title;     // in creation, the text selected in the editor
  std::string name;
  std::string parent;    // the parent's title, shown only
  int kind = 1;          // 1 standard, 2 popup, 3 heading
  int window = 0, screen = 0;
  bool margin = false, contents = true, compile = true;
  std::string macros;
  std::vector<std::string> templateNames;
  std::string templateName;
  // In modification: the version text ("major.minor.revision") and what the
  // per-topic properties file holds for the topic.
  std::string version, sequence, accessKey;
  int indexIcon = -1;
  std::vector<std::string> seeAlso;
  std::vector<std::pair<std::string, std::string>> objects;
  std::vector<std::string> objectNames;  // the project's list of object names
};

struct TTopicDialogResult {
  bool accepted = false;
  std::vector<std::string> titles;  // creation: one per line, may hold empty lines
  std::string name, title, templateName, templateFile, macros;
  int kind = 1, window = 0, screen = 0, margin = 0;
  bool contents = true, compile = true, keyword = false;
  // Apply the contents or the compile flag to the sub-topics too.
  bool propagateContents = false, propagateCompile = false;
  std::string version, sequence, accessKey;
  int indexIcon = -1;
  std::vector<std::string> seeAlso;
  std::vector<std::pair<std::string, std::string>> objects;
  std::vector<std::string> objectNames;  // the project's list of object names
};

// Runs the topic properties dialog over the open project: the window names,
// the outline's titles and the template folders come from it. True on "Ok".
bool RunTopicPropertiesDialog(QWidget* owner, const TTopicDialogInput& in, TTopicDialogResult& out);
