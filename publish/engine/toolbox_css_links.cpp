/*
 * Serves the toolbox's CSS hooks by passing each one on to the open project, the style-sheet
 * model, the picture loader or the publication's output sheets. Most methods look up VrProject()
 * first and, when no project is open, return an empty string or do nothing. The colour,
 * image-path, picture-size and sheet-file methods work without a project. Sheet rules are read and
 * replaced by loading the file into a fresh THtmlCss on each call, so nothing is kept between
 * calls.
 */
#include "publish/engine/toolbox_css_links.h"

#include "editor/html/css_values.h"
#include "project/object/vr_project.h"
#include "project/store/picture_list.h"
#include "project/store/topic_store.h"
#include "publish/engine/def_css.h"
#include "publish/renderers/image_export.h"
#include "services/files/file_routines.h"
#include "styles/model/html_css.h"
#include "topic/pictures/picture_loader.h"

TColor TPublishCssToolboxLinks::ReadHashColor(const std::string& text) { return HexColorToColor(text); }

void TPublishCssToolboxLinks::ReportColorError(const std::string& text) {
  // Errors are dropped when no project is open, outside debug mode, or when the project has no
  // log.
  TkaskVrProject* project = VrProject();
  // The log takes topic entries only while a run has a topic's section open.
  if (project != nullptr && project->DebugMode && project->Log) project->Log->AddTopicError(text);
}

std::string TPublishCssToolboxLinks::ProjectFolder() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->ProjectFolder : std::string();
}

void TPublishCssToolboxLinks::ProjectSheetPaths(TStringList& paths) {
  if (TkaskVrProject* project = VrProject()) project->GetProjectSheetPaths(paths);
}

std::string TPublishCssToolboxLinks::CurrentTopic() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->CurrentTopic : std::string();
}

std::string TPublishCssToolboxLinks::TopicScreenCss(const std::string& title) {
  TkaskVrProject* project = VrProject();
  return project != nullptr && !title.empty() ? project->GetTopicCss(title, "screen") : std::string();
}

std::string TPublishCssToolboxLinks::ResolveImagePath(const std::string& name) { return ::ResolveImagePath(name); }

void TPublishCssToolboxLinks::PictureSize(const std::string& path, int& width, int& height) {
  const TOPicture picture(path);  // a picture that cannot be read is 0 by 0
  width = picture.Width();
  height = picture.Height();
}

// The file is read again on every call, and the selector's rule comes back with its declarations
// as the sheet holds them.
std::string TPublishCssToolboxLinks::SheetRuleDeclarations(const std::string& path, const std::string& selector) {
  THtmlCss sheet;
  sheet.LoadFromFile(path);
  return sheet.GetRuleDeclarationsRaw(selector);
}

void TPublishCssToolboxLinks::SaveHistoryVersion(const std::string& prefix, const std::string& name,
                                                 const std::string& text) {
  if (TkaskVrProject* project = VrProject()) project->SaveHistoryVersion(prefix, name, text);
}

void TPublishCssToolboxLinks::ReplaceSheetRule(const std::string& path, const std::string& selector,
                                               const std::string& declarations) {
  THtmlCss sheet;
  sheet.LoadFromFile(path);
  // The rule is rebuilt as selector, a space, and the declarations in braces. For example, "p" and
  // "color:red" give "p {color:red}". The reparse puts it into the loaded text, and the file is
  // then written back over the same path.
  sheet.ReparseWithTextReplacing(selector + " {" + declarations + "}");
  sheet.SaveToFile(path, false);
}

void TPublishCssToolboxLinks::MergeThemeCss(const std::string& sheet, const std::string& css) {
  // The theme's CSS goes both into the named output sheet and into the global style sheet, so
  // later class lookups see it as well.
  OutputSheets().MergeCssText(sheet, css);
  GlobalStyleSheet().AddText(css);
}

void TPublishCssToolboxLinks::InstallThemePicture(const std::string& path) {
  TkaskVrProject* project = VrProject();
  // Nothing is copied without a project or when the project folder is empty.
  if (project == nullptr || project->ProjectFolder.empty()) return;
  // The subfolder name is appended to ProjectFolder as it is, so the target lies inside it only
  // when ProjectFolder ends with a separator.
  const std::string folder = project->ProjectFolder + "IMAGES.VRN/";
  ForceFolder(folder);
  const std::string target = folder + GetNamePart(path);
  // The copy keeps the file's name and date, and the copied file, not the source, is what gets
  // published to both outputs.
  CopyFileKeepDate(path, target);
  PublishImageToBothOutputs(target);
}

void TPublishCssToolboxLinks::MergeThemeVariables(const std::string& lines) {
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return;
  project->MergeCssVariables(lines);
  // After the merge, the global sheet's variables are replaced by the project's whole merged set,
  // not just by the new lines.
  GlobalStyleSheet().SetVariablesText(project->GetCssVariables());
}

std::string TPublishCssToolboxLinks::ClassesToFontParams(const std::string& classes) {
  return GlobalStyleSheet().ClassesToFontParams(classes);
}

void TPublishCssToolboxLinks::SetOutputCssValue(const std::string& sheet, const std::string& selector,
                                                const std::string& property, const std::string& value) {
  // SetCssValue takes the value before the property, the reverse of this method's parameter order.
  OutputSheets().SetCssValue(sheet, selector, value, property);
}

void TPublishCssToolboxLinks::NoteUsedColor(const std::string& decimal) {
  TStringList& colours = PublicationUsedColors();
  // Each decimal colour string is listed once, and a colour already in the list is ignored.
  if (colours.IndexOf(decimal) < 0) colours.Add(decimal);
}

std::string TPublishCssToolboxLinks::AddCssClass(const TStringList& declarations) {
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return std::string();
  // AddCssClass takes a pointer to a non-const list, so the declarations are copied first and the
  // caller's const list is left as it was.
  TStringList lines(declarations);
  return project->AddCssClass(&lines, true);
}
