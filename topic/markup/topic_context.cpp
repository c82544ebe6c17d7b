#include "topic/markup/topic_context.h"

#include "editor/dialogs/alias_lookup.h"
#include "services/toolbox/palette.h"
#include "editor/html/css_values.h"
#include "objects/tab_sets/tab_set_lookup.h"
#include "platform/vcl/sysutils.h"
#include "project/store/link_list.h"
#include "project/store/topic_store.h"
#include "services/ini/ini_file.h"
#include "styles/model/html_css.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/compile_state_reset.h"
#include "services/publication_state/publish_state.h"
#include "publish/pdf/pdf_fonts.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "services/toolbox/field_codes.h"
#include "services/windows/message_box.h"
#include "services/toolbox/output_styles.h"
#include "services/projects/project_routines.h"
#include "services/toolbox/script_paths.h"
#include "services/toolbox/winhelp_macros.h"

// ---- the style sheet: the project's sheets merged in the store's model.
std::string TTopicContext::ClassesToFontParams(std::string_view classes) {
  return GlobalStyleSheet().ClassesToFontParams(std::string(classes));
}
std::string TTopicContext::GetPropertyValue(std::string_view cls, std::string_view property) {
  return GlobalStyleSheet().GetPropertyValue(std::string(cls), std::string(property));
}
bool TTopicContext::HasRule(std::string_view selector) {
  return !GlobalStyleSheet().GetRuleDeclarations(std::string(selector)).empty();
}
int TTopicContext::CssSizeToPixels(int reference, std::string_view length) {
  return THtmlCss::CssSizeToPixels(reference, std::string(length));
}
bool TTopicContext::CssColorToColor(std::string_view text, TColor& color) {
  return TryCssColorToColor(Trim(text), color);
}

// ---- the project: the topic store and the project's files.
std::string TTopicContext::DefaultFontSpec() { return {}; }
bool TTopicContext::ReadTopicWithProperties(const std::string& title, TLoadedTopic& topic) {
  int inContents = 0;
  if (!::ReadTopicWithProperties(title, topic.Text, topic.FixedZoneColor, topic.ScrollZoneColor, inContents,
                                 topic.Kind, topic.Margin, topic.Background))
    return false;
  topic.InContents = inContents != 0;
  return true;
}
bool TTopicContext::ReadTopicText(const std::string& title, std::string& text) {
  text = ::ReadTopicText(title);
  return !text.empty();
}
std::string TTopicContext::GetGlobalPageText(const std::string&) { return {}; }
std::string TTopicContext::ReadProjectTopicTextByName(const std::string& project, const std::string& title) {
  return ::ReadProjectTopicTextByName(project, title);
}
std::string TTopicContext::GetModelFilePath(const std::string& name) { return ::GetModelFilePath(name); }
std::string TTopicContext::GlobalHeader() { return ::GlobalHeader(); }
std::string TTopicContext::GlobalFooter() { return ::GlobalFooter(); }
std::string TTopicContext::ComponentPrefix(const std::string& title) { return GetNoSourcePrefix(title); }
bool TTopicContext::FootnotesOn() { return false; }
std::string TTopicContext::NoteIdentifier() { return {}; }
std::string TTopicContext::NoteTitle() { return {}; }
bool TTopicContext::TopicExists(const std::string& name) { return GetTopicRecord(name) >= 0; }
std::string TTopicContext::ResolvePicture(const std::string& name) { return name; }
bool TTopicContext::GetPictureSize(const std::string&, int&, int&) { return false; }
void TTopicContext::ErrorPictureSize(int& width, int& height) {
  width = 32;
  height = 32;
}
void TTopicContext::LibraryPictureSize(int& width, int& height) {
  width = 32;
  height = 32;
}
bool TTopicContext::FileExists(const std::string& path) { return !path.empty() && ::FileExists(path); }
int TTopicContext::ScreenWidth() { return 1024; }
std::string TTopicContext::ReadProjectIni(const std::string& section, const std::string& key) {
  TIniFile32* ini = ProjectIni();
  return ini != nullptr ? ini->ReadString(section, key, "") : std::string();
}
int TTopicContext::NoteNumber(const std::string&) { return 0; }
bool TTopicContext::RomanNoteNumbers() { return false; }
std::string TTopicContext::NotePrefix() { return {}; }
std::string TTopicContext::NoteSuffix() { return {}; }
bool TTopicContext::FindTabSet(const std::string& name, TTabSet& set) {
  int width = 0, color = 0, first = 0;
  if (!::FindTabSet(name, width, color, first)) return false;
  set.Width = width;
  set.Color = color;
  set.Tabs.clear();
  const TStringList& table = StoreLists().TabSets;
  for (int i = first; i < first + 8 && i < table.Count(); ++i) set.Tabs.push_back(table[i]);
  return true;
}
TColor TTopicContext::WindowColor(bool, const std::string&) { return 0xFFFFFF; }
void TTopicContext::AddPictureToList(const std::string&) {}

// ---- the publication.
bool TTopicContext::EvalCondition(const std::string& condition) { return ::EvalCondition(condition); }
void TTopicContext::ResetCompileState() { ::ResetCompileState(); }
bool TTopicContext::PlainTextMode() { return PublishState.OutputText; }
void TTopicContext::SetFixedZoneFlag(bool on) { FixedZoneFlag = on; }
void TTopicContext::SetGlobalBlockFlag(bool on) { GlobalBlockFlag = on; }
void TTopicContext::SetShownTopicKind(int kind) { ShownTopicKind = kind; }
std::string TTopicContext::MapPdfFontName(const std::string& family) { return ::MapPdfFontName(family); }

// ---- text services.
std::string TTopicContext::SubstituteFields(std::string_view text) { return ::SubstituteFields(text); }
std::string TTopicContext::ResolveStyleReference(std::string_view spec) { return ::ResolveStyleReference(spec); }
std::string TTopicContext::GetTagFontSpec(std::string_view tag) { return ::GetTagFontSpec(tag); }
TColor TTopicContext::PaletteIndexToColor(int index) { return ::PaletteIndexToColor(index); }
std::string TTopicContext::GetAliasMarkup(std::string_view name) { return ::GetAliasMarkup(name); }
std::string TTopicContext::GetListStyleType(std::string_view) { return {}; }

// ---- scripts and links.
void TTopicContext::FindScriptFile(const std::string& argument, std::string& path, std::string& parameters) {
  ::FindScriptFile(argument, path, parameters);
}
std::string TTopicContext::IncludeScriptOrSource(const std::string& path, const std::string& parameters) {
  return ::IncludeScriptOrSource(path, parameters);
}
std::string TTopicContext::ConvertMacroToLink(const std::string& macro, const std::string& holdingTitle) {
  return ::ConvertMacroToLink(macro, holdingTitle);
}

// ---- messages.
void TTopicContext::ShowError(const std::string& message) { ShowMessageDlg(message, mtError, mbOK); }

namespace {
TTopicContext* installed = nullptr;
}

TTopicContext& DefaultTopicContext() {
  static TTopicContext none;
  return installed != nullptr ? *installed : none;
}

void SetDefaultTopicContext(TTopicContext* context) { installed = context; }
