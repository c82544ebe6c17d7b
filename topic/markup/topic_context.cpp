/*
 * Gives a topic context its behaviour when no project is open: style queries go to one shared
 * default-constructed style sheet, most project lookups answer empty or false, files and picture
 * sizes are read straight from disk, and text services forward to the free functions of the same
 * name. DefaultTopicContext and ScreenMetrics each return the installed object when one is set and
 * a static default otherwise. The setters only store the pointer, so an installed object has to
 * outlive its use, and null brings back the default.
 */
#include "topic/markup/topic_context.h"

#include <QDebug>

#include "editor/html/css_values.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/qtext.h"
#include "services/toolbox/field_codes.h"
#include "services/toolbox/output_styles.h"
#include "mainwindow/palette/palette.h"
#include "services/toolbox/script_paths.h"
#include "services/toolbox/winhelp_macros.h"
#include "styles/model/html_css.h"
#include "topic/markup/screen_metrics.h"
#include "topic/pictures/picture_loader.h"
#include "topic/pictures/program_pictures.h"

// ---- the style sheet.
THtmlCss& TTopicContext::StyleSheet() {
  // One sheet serves every context and every call, created on first use.
  static THtmlCss none;
  return none;
}
std::string TTopicContext::ClassesToFontParams(std::string_view classes) {
  return StyleSheet().ClassesToFontParams(std::string(classes));
}
std::string TTopicContext::GetPropertyValue(std::string_view cls, std::string_view property) {
  return StyleSheet().GetPropertyValue(std::string(cls), std::string(property));
}
bool TTopicContext::HasRule(std::string_view selector) {
  // A selector counts as having a rule only when its declarations come back non-empty.
  return !StyleSheet().GetRuleDeclarations(std::string(selector)).empty();
}
int TTopicContext::CssSizeToPixels(int reference, std::string_view length) {
  return THtmlCss::CssSizeToPixels(reference, std::string(length));
}
bool TTopicContext::CssColorToColor(std::string_view text, TColor& color) {
  // The text is trimmed before it is parsed.
  return TryCssColorToColor(Trim(text), color);
}

// ---- the project: none is open, so it holds no topic, page, note or setting.
std::string TTopicContext::DefaultFontSpec() { return {}; }
bool TTopicContext::ReadTopicWithProperties(const std::string&, TLoadedTopic&) { return false; }
bool TTopicContext::ReadTopicText(const std::string&, std::string& text) {
  text.clear();
  return false;
}
std::string TTopicContext::GetGlobalPageText(const std::string&) { return {}; }
std::string TTopicContext::ReadProjectTopicTextByName(const std::string&, const std::string&) { return {}; }
std::string TTopicContext::GetModelFilePath(const std::string&) { return {}; }
std::string TTopicContext::GlobalHeader() { return {}; }
std::string TTopicContext::GlobalFooter() { return {}; }
std::string TTopicContext::ComponentPrefix(const std::string&) { return {}; }
bool TTopicContext::FootnotesOn() { return false; }
std::string TTopicContext::NoteIdentifier() { return {}; }
std::string TTopicContext::NoteTitle() { return {}; }
bool TTopicContext::TopicExists(const std::string&) { return false; }
// The name is returned as its own path, with no project lookup.
std::string TTopicContext::ResolvePicture(const std::string& name) { return name; }
// Without a project there is no size cache: the file's header is read.
bool TTopicContext::GetPictureSize(const std::string& path, int& width, int& height) {
  return GetImageFileSize(path, width, height);
}
void TTopicContext::ErrorPictureSize(int& width, int& height) {
  // Error and library sizes are those of the program's built-in pictures.
  width = ErrorPicture().width();
  height = ErrorPicture().height();
}
void TTopicContext::LibraryPictureSize(int& width, int& height) {
  width = LibraryPicture().width();
  height = LibraryPicture().height();
}
// An empty path is reported missing without touching the file system.
bool TTopicContext::FileExists(const std::string& path) { return !path.empty() && ::FileExists(path); }
int TTopicContext::ScreenWidth() { return ScreenMetrics().ScreenWidth(); }
std::string TTopicContext::ReadProjectIni(const std::string&, const std::string&) { return {}; }
int TTopicContext::NoteNumber(const std::string&) { return 0; }
bool TTopicContext::RomanNoteNumbers() { return false; }
std::string TTopicContext::NotePrefix() { return {}; }
std::string TTopicContext::NoteSuffix() { return {}; }
bool TTopicContext::FindTabSet(const std::string&, TTabSet&) { return false; }
TColor TTopicContext::WindowColor(bool, const std::string&) { return 0xFFFFFF; }
void TTopicContext::AddPictureToList(const std::string&) {}

// ---- no publication runs: no condition symbol is defined, so a symbol does
// not hold, its negation does and a comparison does not; the flags of a run
// have nowhere to go; fonts keep their family.
bool TTopicContext::EvalCondition(const std::string& condition) { return Trim(condition).starts_with('!'); }
void TTopicContext::ResetCompileState() {}
bool TTopicContext::PlainTextMode() { return false; }
void TTopicContext::SetFixedZoneFlag(bool) {}
void TTopicContext::SetGlobalBlockFlag(bool) {}
void TTopicContext::SetShownTopicKind(int) {}
std::string TTopicContext::MapPdfFontName(const std::string& family) { return family; }

// ---- text services.
std::string TTopicContext::SubstituteFields(std::string_view text) { return ::SubstituteFields(text); }
std::string TTopicContext::ResolveStyleReference(std::string_view spec) { return ::ResolveStyleReference(spec); }
std::string TTopicContext::GetTagFontSpec(std::string_view tag) { return ::GetTagFontSpec(tag); }
TColor TTopicContext::PaletteIndexToColor(int index) { return ::PaletteIndexToColor(index); }
std::string TTopicContext::GetAliasMarkup(std::string_view) { return {}; }
std::string TTopicContext::GetListStyleType(std::string_view selector) {
  return StyleSheet().GetListStyleType(std::string(selector));
}

// ---- scripts and links: without the script engine a component file gives
// its own text.
void TTopicContext::FindScriptFile(const std::string& argument, std::string& path, std::string& parameters) {
  ::FindScriptFile(argument, path, parameters);
}
std::string TTopicContext::IncludeScriptOrSource(const std::string& path, const std::string&) {
  // Parameters are ignored: a missing file gives empty text, otherwise the whole file is returned.
  if (!::FileExists(path)) return {};
  return FileToText(path);
}
std::string TTopicContext::ConvertMacroToLink(const std::string& macro, const std::string& holdingTitle) {
  return ::ConvertMacroToLink(macro, holdingTitle);
}

// ---- objects.
bool TTopicContext::ApplyClassToFont(const std::string& className, TFont& font) {
  return StyleSheet().ApplyClassToFont(className, &font);
}

// ---- messages.
void TTopicContext::ShowError(const std::string& message) { qWarning().noquote() << AnsiToQString(message); }

// ---- backgrounds and the picture list: no project, so no definitions and no list.
bool TTopicContext::GetBackgroundDefinition(int, std::vector<std::string>& lines) {
  // The output list is cleared even though no definition is found.
  lines.clear();
  return false;
}
// -1 stands for a picture not found in the list.
int TTopicContext::FindPictureIndex(const std::string&) { return -1; }
std::string TTopicContext::PictureListFile(int) { return {}; }

namespace {
TTopicContext* installed = nullptr;
TScreenMetrics* installedMetrics = nullptr;
}

TScreenMetrics& ScreenMetrics() {
  static TScreenMetrics standard;
  return installedMetrics != nullptr ? *installedMetrics : standard;
}

void SetScreenMetrics(TScreenMetrics* metrics) { installedMetrics = metrics; }

TTopicContext& DefaultTopicContext() {
  static TTopicContext none;
  return installed != nullptr ? *installed : none;
}

void SetDefaultTopicContext(TTopicContext* context) { installed = context; }
