#pragma once
// The topic properties dialog as its callers see it: what they hand in, what
// comes back after "Ok". Plain data only, so that the topic commands can be
// built and tested without the form.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QWidget;

// What the caller fills before the dialog is shown.
struct TNewPageInput {
  bool creation = true;           // "Création" (true) or "Modification"
  std::string title;              // in creation, the text selected in the editor
  std::string name;
  std::string parent;             // parent topic's title, shown only; "$" hides the parent
  int kind = 1;                   // 0 standard (disabled), 1 standard, 2 popup, 3 header
  int window = 0;                 // index in `windows`
  int screen = 0;                 // 0 "Fond standard", else 1 + index in `screens`
  bool margin = false;
  bool contents = true;           // in the table of contents
  bool compile = true;
  bool keyword = false;           // add the title to the keywords
  bool keywordVisible = true;     // the keyword option is offered
  std::string macros;             // entry macros
  std::string sequence;           // browse sequence ("name:00010")
  int indexIcon = -1;             // HTML Help index icon, -1 automatic
  std::string accessKey;
  std::vector<std::string> seeAlso;                            // titles and "url:" entries
  std::vector<std::pair<std::string, std::string>> objects;   // associated objects, name and value
  std::vector<std::string> objectNames;                        // the project's object-name choices
  std::string version;            // "major.minor.revision"
  std::string outputFolder;       // the topic's output sub-folder
  std::vector<std::string> outputFolders;  // the choices offered for it
  std::vector<std::string> templateNames;  // the project's own page templates
  std::string templateName;       // the template chosen last time

  // Project context the dialog reads.
  std::string projectFolder;      // with a final separator; page templates go to "MODELES.VRN\"
  std::string workFolder;         // with a final separator; the template library lives there
  std::string projectName;
  std::vector<std::string> windows;        // the project's window names
  std::vector<std::string> screens;        // the project's screen definitions (name up to the first comma)
  std::vector<std::string> topicTitles;    // the outline's titles, root excluded, in outline order
  // Style sheet of the topic, per medium: its own CSS text or "@topic:" + another title.
  std::map<std::string, std::string> topicCss;
  // The text of one of the project's own templates (`templateNames`), for the
  // properties block it may start with; unset or '' when there is none.
  std::function<std::string(const std::string& name)> readTemplate;
};

// What "Ok" gives back. `accepted` false: nothing else is meaningful and
// nothing was written.
struct TNewPageResult {
  bool accepted = false;
  std::string name;               // trimmed
  std::string title;
  std::string templateName;       // the text of the template field
  std::string templateFile;       // the chosen template's file
  std::string version;            // the three fields joined with "."
  std::string outputFolder;
  std::string macros;
  int kind = 1;                   // 0..3 as in TNewPageInput
  int window = 0;
  int screen = 0;
  int margin = 0;                 // 1 ticked, 0 not
  bool contents = true;
  bool compile = true;
  bool keyword = false;           // only when offered and ticked
  bool propagateContents = false; // apply the contents option to the sub-topics
  bool propagateCompile = false;  // apply the compile option to the sub-topics
  std::string sequence;
  int indexIcon = -1;             // -1 automatic
  std::string accessKey;
  std::vector<std::string> seeAlso;
  std::vector<std::pair<std::string, std::string>> objects;
  std::vector<std::string> objectNames;
  std::vector<std::string> titles;         // creation: the topics to make (the title, or the lines of the list)
  // The style sheets changed in the dialog, per medium; the caller stores them.
  std::map<std::string, std::string> topicCss;
};

// Shows the dialog modally on `owner`; returns true on "Ok" with `out` filled.
bool RunNewPageDialog(QWidget* owner, const TNewPageInput& in, TNewPageResult& out);
