#pragma once
// The one evaluator of compile-time conditions: "#IF" codes, topic filters,
// style-sheet rules and scripts all ask it. A condition is one test: a name, a
// name after "!", or a name, an operator (">=", "<=", "=", "<>", ">", "<") and
// a value; "=" and "<>" compare texts ignoring letter case, the others as
// integers. None fails: unknown names read object properties (with a value) or
// the project's defines (without one); texts that are not numbers count 0.
//
// The evaluator reads the publication state, the active compile state (the
// topic being compiled) and the project through TConditionHost.
#include <string>

// What conditions read of the project and of the main window. The default
// asks the open project object; with no project every answer is empty (the
// version 1.0.0, no window, no define).
class TConditionHost {
 public:
  virtual ~TConditionHost() = default;
  // A topic's object property (the project's topic-properties file, then its
  // defaults, then the compile variables).
  virtual std::string ObjectProperty(const std::string& title, const std::string& name);
  // The project's defines, separated by ";".
  virtual std::string Defines();
  // The project's "vMaj", "vMin" and "vbuild".
  virtual void ProjectVersion(int& major, int& minor, int& build);
  // A topic's version text ("major.minor.build").
  virtual std::string TopicVersion(const std::string& title);
  // The name of the topic's window.
  virtual std::string WindowName(const std::string& title);
  virtual std::string ProjectName();
  // The active theme, empty when none.
  virtual std::string ActiveTheme();
  virtual std::string ProfileName();
  // The topic's status number, "0" by default.
  virtual std::string TopicStatus(const std::string& title);
  virtual std::string CurrentLanguage();
  virtual std::string FirstLanguage();
  // True when the 32-bit WinHelp compiler is configured.
  virtual bool WinHelp32Bit();
  // True when B is A or one of the siblings that follow A in the outline.
  virtual bool IsTopicInSiblingChain(const std::string& a, const std::string& b);
  // The kind (style) of a topic: 2 for a popup.
  virtual int TopicKind(const std::string& title);
  // The topic selected in the main window.
  virtual std::string SelectedTopic();
  // The main window's active view tab: 1 the WinHelp view, 2 the HTML view, 0
  // any other; -1 without a main window (the user interface answers).
  virtual int ActiveViewTab();
};
TConditionHost& ConditionHost();
// nullptr puts the default back; not owned.
void SetConditionHost(TConditionHost* host);

// One condition for the current topic (the topic being compiled, else the
// topic selected in the main window).
bool EvalCondition(const std::string& condition);
// One condition for the named topic. Leaves that topic's kind (0 when the
// current topic level is 2) in ShownTopicKind. "_APERCU_" is not known.
bool EvalTopicCondition(const std::string& condition, const std::string& title);
// For callers outside a topic's compilation (the editor's layout, scripts):
// the compiled topic's symbols are not known; outside a publication (and a
// preview) the HTML and WinHelp output flags follow the main window's view
// tabs when there is a main window. During a PDF publication the same as
// EvalCondition.
bool EvalConditionNoTopicKind(const std::string& condition);
