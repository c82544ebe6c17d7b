/*
 * Evaluates one compile-time condition. Evaluate splits the text at the first operator found and
 * turns a "!" into an inversion. It then either reads a flag through Flag, or compares a value
 * fetched from the installed TConditionHost. Flag checks languages, output switches, topic-kind
 * symbols and sibling chains, then the project's defines. The three public entry points differ
 * only in the title and mode they pass: the current topic, a named topic after setting
 * ShownTopicKind, or NoTopicKind mode, which skips the compiled topic's symbols.
 */
#include "publish/engine/conditions.h"

#include <array>

#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/topic_store.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/editor_previews.h"
#include "services/messages/message_table.h"
#include "services/projects/topic_inclusion.h"
#include "services/publication_state/publish_state.h"
#include "services/text/string_routines.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/winhelp_macros.h"

// ---------------------------------------------------------------- the project's answers
std::string TConditionHost::ObjectProperty(const std::string& title, const std::string& name) {
  return ReadObjectProperty(title, name);
}

std::string TConditionHost::Defines() { return ProjectData().Conditions; }

// Defaults are set before the project checks, so a missing project or ini gives 1.0.0; the keys
// are read from the section named after the project.
void TConditionHost::ProjectVersion(int& major, int& minor, int& build) {
  major = 1;
  minor = build = 0;
  TkaskVrProject* project = VrProject();
  if (project == nullptr || !project->AppIni) return;
  const std::string section = project->GetProjectName();
  major = project->AppIni->ReadInteger(section, "vMaj", 1);
  minor = project->AppIni->ReadInteger(section, "vMin", 0);
  build = project->AppIni->ReadInteger(section, "vbuild", 0);
}

std::string TConditionHost::TopicVersion(const std::string& title) { return GetTopicVersion(title); }

// A negative index, or one past the window names, gives an empty name instead of indexing out of
// range.
std::string TConditionHost::WindowName(const std::string& title) {
  const int index = GetTopicWindowIndex(title);
  const TProjectData& data = ProjectData();
  if (index < 0 || index >= static_cast<int>(data.Windows.Names.size())) return {};
  return data.Windows.Names[static_cast<std::size_t>(index)];
}

std::string TConditionHost::ProjectName() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->GetProjectName() : std::string();
}

std::string TConditionHost::ActiveTheme() {
  TkaskVrProject* project = VrProject();
  return project != nullptr && project->AppIni ? project->GetActiveTheme() : std::string();
}

std::string TConditionHost::ProfileName() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->ActiveProfile : std::string();
}

// Both a missing status source and an empty status read as "0", so numeric STATUT comparisons see
// 0.
std::string TConditionHost::TopicStatus(const std::string& title) {
  TkaskVrProject* project = VrProject();
  const std::string status = project != nullptr && project->Statuses ? project->GetTopicStatus(title) : "";
  return status.empty() ? "0" : status;
}

std::string TConditionHost::CurrentLanguage() {
  TkaskVrProject* project = VrProject();
  return project != nullptr && project->AppIni ? project->GetCurrentLanguage() : std::string();
}

std::string TConditionHost::FirstLanguage() {
  TkaskVrProject* project = VrProject();
  return project != nullptr && project->AppIni ? project->GetFirstLanguage() : std::string();
}

bool TConditionHost::WinHelp32Bit() { return SetWinHelpOutputPaths(); }

bool TConditionHost::IsTopicInSiblingChain(const std::string& a, const std::string& b) {
  return ::IsTopicInSiblingChain(a, b);
}

// Only the style is returned; the contents flag that GetTopicCompileInfo also fills is dropped.
int TConditionHost::TopicKind(const std::string& title) {
  int style = 0;
  bool inContents = false;
  GetTopicCompileInfo(title, style, inContents);
  return style;
}

std::string TConditionHost::SelectedTopic() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->CurrentTopic : std::string();
}

// The default host answers -1, so EvalConditionNoTopicKind never takes its view-tab branch through
// it.
int TConditionHost::ActiveViewTab() { return -1; }

namespace {
TConditionHost defaultHost;
// Starts at the default host; SetConditionHost swaps it and never leaves it null.
TConditionHost* installedHost = &defaultHost;

enum class TEvalMode { Compiled, NamedTopic, NoTopicKind };

// Tried in this order, each searched anywhere in the text: ">=" and "<=" come before "=", so
// "X>=2" splits as "X", ">=", "2" and not as "X>", "=", "2".
constexpr std::array<std::string_view, 6> kOperators = {">=", "<=", "=", "<>", ">", "<"};

// Up to three "."-separated parts, each read as an integer (0 when not one),
// and how many parts the text has.
struct TVersion {
  std::array<int, 3> Parts{0, 0, 0};
  int Count = 0;
};
TVersion ReadVersion(const std::string& text) {
  TVersion v;
  std::size_t start = 0;
  while (v.Count < 3) {
    const std::size_t dot = text.find('.', start);
    v.Parts[static_cast<std::size_t>(v.Count++)] =
        StrToIntZero(Trim(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start)));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return v;
}

// Part by part over the first `count` parts: below 0 when a < b.
int CompareParts(const TVersion& a, const TVersion& b, int count) {
  for (int i = 0; i < count; ++i) {
    const int x = a.Parts[static_cast<std::size_t>(i)], y = b.Parts[static_cast<std::size_t>(i)];
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Any operator not matched is treated as ">=", so op must come from kOperators.
bool ApplyOrder(std::string_view op, int order) {
  if (op == "=") return order == 0;
  if (op == "<>") return order != 0;
  if (op == "<") return order < 0;
  if (op == ">") return order > 0;
  if (op == "<=") return order <= 0;
  return order >= 0;  // ">="
}

// "<>" is the negation of "=": both ignore letter case, so that a condition
// and its opposite never hold together.
bool Compare(std::string_view op, const std::string& actual, const std::string& value) {
  if (op == "=") return SameText(actual, value);
  if (op == "<>") return !SameText(actual, value);
  // Texts that are not numbers read as 0, so "abc" < "1" holds.
  const int a = StrToIntZero(actual), v = StrToIntZero(value);
  return ApplyOrder(op, a < v ? -1 : a > v ? 1 : 0);
}

bool IsOutputSymbol(const std::string& upperName) {
  for (const char* s : {"_PDF_", "_HTMLHELP_", "_HTML_", "_RTF_", "_HLP_", "_TXT_"})
    if (upperName == s) return true;
  return false;
}

// Exact, case-sensitive match against each ";"-separated item with no trimming. Since the caller
// passes an upper-cased name, only upper-case defines can match; empty items such as those from
// ";;" are skipped.
bool InDefines(const std::string& upperName) {
  const std::string defines = ConditionHost().Defines();
  std::size_t start = 0;
  // "<=" lets the item after the last ";" be read, even an empty one after a trailing ";"; the
  // npos break ends the loop.
  while (start <= defines.size()) {
    const std::size_t semi = defines.find(';', start);
    const std::string item = defines.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (!item.empty() && item == upperName) return true;
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return false;
}

bool WinHelpRtf() { return PublishState().OutputRtf && !PublishState().OutputWord; }

bool Flag(const std::string& name, const std::string& title, TEvalMode mode) {
  const TPublishState& s = PublishState();
  const TCompileState& cs = ActiveCompileState();
  TConditionHost& host = ConditionHost();
  const std::string n = AnsiUpperCase(name);
  // Example: current "fr-CA", first "fr-FR". LANG-FR is false, because the code matches the first
  // language's code but the two languages differ; LANG-FIRST is false too.
  if (n == "LANG-FIRST") return host.CurrentLanguage() == host.FirstLanguage();
  if (n.starts_with("LANG-")) {
    const std::string code = n.substr(5);
    const std::string current = host.CurrentLanguage(), first = host.FirstLanguage();
    if (!SameText(code, current.substr(0, 2))) return false;
    return !SameText(code, first.substr(0, 2)) || current == first;
  }
  // Holds outside a whole-project publication; in NamedTopic mode the name falls through to the
  // defines.
  if (n == "_APERCU_" && mode != TEvalMode::NamedTopic) return !cs.WholeProject;
  if (n == "_WEBHELP_") return s.OutputWebHelp;
  if (n == "_PDF_") return s.OutputPdf;
  if (n == "_WEB_") return s.OutputHtml && !s.OutputHtmlHelp;
  if (n == "_HTMLHELP_") return s.OutputHtml && s.OutputHtmlHelp;
  if (n == "_HTML_") return s.OutputHtml;
  if (n == "_HTML2_") return s.OutputHtml && s.HtmlLevel == 1;
  if (n == "_HTML3_") return s.OutputHtml && s.HtmlLevel == 3;
  if (n == "_HTML_NETSCAPE_") return s.OutputHtml && s.HtmlLevel == 0;
  if (n == "_RTF_WORD_") return s.OutputRtf && s.OutputWord;
  if (n == "_HLP_") return WinHelpRtf();
  if (n == "_HLP95_" || n == "_WIN32_") return WinHelpRtf() && host.WinHelp32Bit();
  if (n == "_HLP31_" || n == "_WIN16_") return WinHelpRtf() && !host.WinHelp32Bit();
  // Skipped in NoTopicKind mode, where these names fall through to the later checks and end in the
  // defines.
  if (mode != TEvalMode::NoTopicKind) {
    if (n == "_ISRUB_POPUP_") return ShownTopicKind == 2;
    // Also holds for any topic at outline level 2, whatever its kind.
    if (n == "_ISRUB_CHAPITRE_") return ShownTopicKind == 0 || cs.Topic.Level == 2;
    if (n == "_ISRUB_MATIERE_") return cs.Topic.InContents;
  }
  if (n == "_ISRUB_DYNAMIQUE_") return cs.Topic.Dynamic;
  // Holds only for exactly "_RUB_" plus the upper-cased title; any other name containing "_RUB_"
  // is false, not a define lookup.
  if (mode != TEvalMode::NoTopicKind && n.find("_RUB_") != std::string::npos) return n == "_RUB_" + AnsiUpperCase(title);
  if (n.find("_SUB_") != std::string::npos) {
    const std::size_t at = n.find("_SUB_");
    // The sibling title is cut from the original name, not the upper-cased one, so it keeps its
    // case.
    return host.IsTopicInSiblingChain(title, name.substr(at + 5));
  }
  return InDefines(n);
}

bool Evaluate(const std::string& condition, const std::string& title, TEvalMode mode) {
  // The bare _RSS_ flag becomes a comparison, so it is read as the object property _RSS_ equal to
  // "true" (ignoring case) instead of as a define.
  std::string text = condition == "_RSS_" ? "_RSS_=true" : condition;
  // The first operator of the list that occurs anywhere, at its first
  // occurrence; nothing is trimmed.
  std::string name = text, value;
  std::string_view op;
  for (std::string_view candidate : kOperators) {
    const std::size_t at = text.find(candidate);
    if (at == std::string::npos) continue;
    op = candidate;
    name = text.substr(0, at);
    value = text.substr(at + candidate.size());
    break;
  }
  bool invert = false;
  // Everything up to and including the first "!" is dropped, so "!X" and "a!X" both invert X.
  if (const std::size_t bang = name.find('!'); bang != std::string::npos) {
    name = name.substr(bang + 1);
    invert = true;
  }
  // An empty value, with no operator or with nothing after it, makes this a flag test; "X=" is
  // read as the flag X.
  if (value.empty()) return Flag(name, title, mode) != invert;

  TConditionHost& host = ConditionHost();
  std::string actual;
  // An output symbol with a value tests the topic's _NOCOMP_ property instead, and the given value
  // is ignored. Both sides become the name when the name occurs there and the inversion flips, so
  // "_HTML_=1" holds only when _HTML_ is absent from _NOCOMP_.
  if (IsOutputSymbol(AnsiUpperCase(name))) {
    const std::string excluded = host.ObjectProperty(title, "_NOCOMP_");
    value = name;
    actual = excluded.find(name) != std::string::npos ? name : std::string();
    invert = !invert;
  } else if (name == "_ISRUB_LEVEL_" && mode != TEvalMode::NoTopicKind) {
    actual = std::to_string(ActiveCompileState().Topic.Level);
  } else if (name == "WINDOW") {
    actual = host.WindowName(title);
  } else if (name == "VERSION" || name == "VERSION_TOPIC") {
    // Versions compare part by part: 2.10 is above 3.0 only in its minor part.
    const TVersion wanted = ReadVersion(value);
    TVersion have;
    int count = 3;
    // VERSION compares only as many parts as the wanted text has, while VERSION_TOPIC always
    // compares three. Example: project 2.5.0 satisfies VERSION=2, since only the major part is
    // compared.
    if (name == "VERSION") {
      host.ProjectVersion(have.Parts[0], have.Parts[1], have.Parts[2]);
      count = wanted.Count;
    } else {
      have = ReadVersion(host.TopicVersion(title));
    }
    return ApplyOrder(op, CompareParts(have, wanted, count)) != invert;
  } else if (name == "PROJET") {
    actual = host.ProjectName();
  } else if (name == "THEME") {
    actual = host.ActiveTheme();
    // With no active theme, THEME compares against the text MsgDefault returns.
    if (actual.empty()) actual = MsgDefault();
  } else if (name == "PROFIL") {
    actual = host.ProfileName();
  } else if (name == "STATUT") {
    actual = host.TopicStatus(title);
  } else {
    // Any other name with a value is compared against the topic's object property of that name.
    actual = host.ObjectProperty(title, name);
  }
  return Compare(op, actual, value) != invert;
}

// An empty compile-topic title means the topic selected in the main window.
std::string CurrentTopicTitle() {
  const std::string& title = ActiveCompileState().Topic.Title;
  return title.empty() ? ConditionHost().SelectedTopic() : title;
}
}  // namespace

TConditionHost& ConditionHost() { return *installedHost; }
void SetConditionHost(TConditionHost* host) { installedHost = host != nullptr ? host : &defaultHost; }

bool EvalCondition(const std::string& condition) {
  return Evaluate(condition, CurrentTopicTitle(), TEvalMode::Compiled);
}

bool EvalTopicCondition(const std::string& condition, const std::string& title) {
  // Set before evaluating so the _ISRUB_ symbols read this topic's kind; level 2 forces kind 0,
  // and that value stays in ShownTopicKind afterwards.
  ShownTopicKind = ConditionHost().TopicKind(title);
  if (ActiveCompileState().Topic.Level == 2) ShownTopicKind = 0;
  return Evaluate(condition, title, TEvalMode::NamedTopic);
}

bool EvalConditionNoTopicKind(const std::string& condition) {
  // During a PDF run this is plain EvalCondition, and the compiled topic's symbols are known.
  if (PublicationRunning() && PublishState().OutputPdf) return EvalCondition(condition);
  // The flag form outside a run follows the view the author looks at.
  const bool flagForm = condition.find_first_of("<>=") == std::string::npos;
  // Only a flag form outside both a run and a preview asks for the view tab; every other case
  // keeps -1 and goes straight to Evaluate.
  const int tab = flagForm && !PublicationRunning() && !PreviewActive() ? ConditionHost().ActiveViewTab() : -1;
  if (tab >= 0) {
    // The HTML output switch follows the tab even for names other than _HTML_ and _HLP_, which
    // then reach Evaluate with that switch already set.
    PublishState().OutputHtml = tab == 2;
    std::string name = condition;
    bool invert = false;
    if (const std::size_t bang = name.find('!'); bang != std::string::npos) {
      name = name.substr(bang + 1);
      invert = true;
    }
    const std::string n = AnsiUpperCase(name);
    // Only these two names answer from the tab; tab 0 makes both false, or true under "!".
    if (n == "_HTML_") return (tab == 2) != invert;
    if (n == "_HLP_") return (tab == 1) != invert;
  }
  return Evaluate(condition, CurrentTopicTitle(), TEvalMode::NoTopicKind);
}
