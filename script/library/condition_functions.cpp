// Built-ins over compile-time conditions, the state of the publication and a
// few layout settings of the project.
#include "project/object/project_publication.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/topic_store.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/script_pool.h"
#include "script/library/conditions.h"
#include "script/library/library_functions.h"
#include "script/library/library_state.h"
#include "script/library/native_helpers.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/toolbox/output_styles.h"

using namespace scriptlib;

namespace {

// Stand-in: the condition evaluator answers for the topic being published
// only; until it has its forms without the topic-kind symbols and for a named
// topic, a preview evaluates items as a publication does, and a named topic's
// items go to the project's topic conditions during a publication.
bool ItemHolds(const std::string& item, const std::string* topic) {
  if (topic != nullptr && PublicationRunning()) return ProjectPublication().EvalTopicCondition(item, *topic);
  return EvalCondition(item);
}

bool ListHolds(const std::string& list, const std::string* topic) {
  std::string rest = list;
  bool result = true;
  while (!rest.empty() && result) {
    const std::size_t semicolon = rest.find(';');
    const std::string item = rest.substr(0, semicolon);
    rest = semicolon == std::string::npos ? std::string() : rest.substr(semicolon + 1);
    result = ItemHolds(item, topic);
  }
  return result;
}

// Window slots of the project's window colours.
constexpr int kWindows = 11;

// The window of the topic being published; a number outside the slots is window 0.
int CurrentWindow() {
  const TkaskVrProject* project = VrProject();
  if (project == nullptr) return 0;
  const int window = GetTopicWindowIndex(project->CurrentTopic);
  return window >= 0 && window < kWindows ? window : 0;
}

// The project file's contents settings named by GetElement, in the order
// the project file keeps them.
int StyleSlot(const std::string& name) {
  const struct {
    const char* element;
    int slot;
  } slots[] = {{"eFntTitleContent", 0}, {"eFntDefaultContent", 1}, {"ePChapter", 2}, {"ePTopics", 3},
               {"ePFinalTopic", 4},     {"eFntTopic", 5},          {"eFntDefaultTopic", 6}, {"eFntChapter", 7},
               {"eFntDefaultChapter", 8}};
  for (const auto& s : slots)
    if (SameText(name, s.element)) return s.slot;
  return -1;
}

TVariant GetElement(TNativeCall& c) {
  const std::string name = Text(c, 0);
  TRecordFenetres& windows = ProjectData().Windows;
  if (SameText(name, "eScrollColor") || SameText(name, "eFixeColor")) {
    // Depends on the topic being published.
    ScriptOutputCacheable = false;
    const int w = CurrentWindow();
    return TVariant::Int(SameText(name, "eScrollColor") ? windows.ScrollingZoneColour[w] : windows.FixedZoneColour[w]);
  }
  if (SameText(name, "eTitleContent")) {
    const TkaskVrProject* project = VrProject();
    TIniFile32* ini = GetAppIni();
    if (project == nullptr || ini == nullptr) return TVariant::Str(MsgTableOfContents());
    return TVariant::Str(ini->ReadString(project->GetProjectName(), "Table des Mati\xE8res", MsgTableOfContents()));
  }
  if (SameText(name, "eQuitCaption")) return TVariant::Str(MsgQuit());
  const int slot = StyleSlot(name);
  if (slot >= 0) return TVariant::Str(ProjectData().StyleNames[static_cast<std::size_t>(slot)]);
  return Nothing();
}

}  // namespace

bool ConditionListHolds(const std::string& list) { return ListHolds(list, nullptr); }

bool TopicConditionListHolds(const std::string& list, const std::string& topic) { return ListHolds(list, &topic); }

void RegisterConditionFunctions() {
  RegisterFunction(
      "Condition",
      [](TNativeCall& c) {
        ScriptOutputCacheable = false;
        return TVariant::Bool(ConditionListHolds(Text(c, 0)));
      },
      {V});
  RegisterFunction(
      "ConditionTopic", [](TNativeCall& c) { return TVariant::Bool(TopicConditionListHolds(Text(c, 0), Text(c, 1))); },
      {V, V});
  RegisterFunction("IsCompilation", [](TNativeCall&) { return TVariant::Bool(PublicationRunning()); }, {psNone});
  RegisterFunction(
      "isGlobalComposant",
      [](TNativeCall&) {
        ScriptOutputCacheable = false;
        return TVariant::Bool(GlobalBlockFlag);
      },
      {psNone});
  RegisterFunction(
      "GetProfil",
      [](TNativeCall&) {
        const TkaskVrProject* project = VrProject();
        return TVariant::Str(project != nullptr ? project->ActiveProfile : std::string());
      },
      {psNone});
  RegisterFunction(
      "GetInstanceOf",
      [](TNativeCall& c) {
        const std::string name = AnsiLowerCase(ChangeFileExt(ExtractFileName(Text(c, 0)), ""));
        return TVariant::Int(StrToIntDef(ScriptRunCounters().Values(name), 0));
      },
      {V});
  RegisterFunction(
      "NoListPuce",
      [](TNativeCall& c) {
        ListPrefixesOff = c.Arg(0).ToBool();
        return Nothing();
      },
      {V});
  RegisterFunction(
      "SetElement",
      [](TNativeCall& c) {
        const std::string name = Text(c, 0);
        const std::int32_t window = c.Arg(2).ToInt();
        if (window < 0 || window >= kWindows) return Nothing();
        TRecordFenetres& windows = ProjectData().Windows;
        if (SameText(name, "eScrollColor")) windows.ScrollingZoneColour[window] = c.Arg(1).ToInt();
        else if (SameText(name, "eFixeColor")) windows.FixedZoneColour[window] = c.Arg(1).ToInt();
        return Nothing();
      },
      {V, V, V});
  RegisterFunction("GetElement", GetElement, {V});
}
