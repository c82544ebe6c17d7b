// The project object's small services to other subsystems: known projects,
// URL and ribbon settings, the preview process, the topic keyword file, the
// numbered-bullet style, new style-sheet classes, include files,
// abbreviations, glossary terms and the list of restore points.
#include <algorithm>
#include <memory>

#include "platform/vcl/sysutils.h"
#include "project/containers/kask_storage.h"
#include "project/containers/keyword_store.h"
#include "project/object/service_dialogs.h"
#include "project/containers/restore_points.h"
#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "script/engine/text_to_color.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/projects/project_routines.h"
#include "services/publication_state/publish_state.h"
#include "services/text/string_routines.h"
#include "services/toolbox/dates.h"
#include "services/toolbox/rounded_panel.h"
#include "styles/model/html_css.h"

namespace {
// Holds the dialogs installed by SetServiceDialogs. It stays nullptr until something is installed,
// and ServiceDialogs then falls back to its own default object.
TServiceDialogs*& Installed() {
  static TServiceDialogs* dialogs = nullptr;
  return dialogs;
}

// A colour text of the project's settings, the default when it is empty or
// no colour.
TColor ColourFromText(const std::string& text, TColor def) {
  // The text is trimmed first, so a text of blanks only counts as empty and gives the default
  // without calling TextToColor.
  const std::string t = Trim(text);
  if (t.empty()) return def;
  try {
    return TextToColor(t);
  } catch (const EConvertError&) {
    // A text that TextToColor cannot convert raises EConvertError. That error is caught here and
    // gives the default. Any other exception from TextToColor is not caught.
    return def;
  }
}

// The start time of a process (clock ticks after boot, from /proc), which
// tells it from a later process given the same id; 0 when there is none.
std::uint64_t ProcessStartTicks(std::int64_t pid) {
  // Ids of zero or below are never looked up, so an unset preview process always reads as "no
  // start time".
  if (pid <= 0) return 0;
  std::string stat;
  try {
    // A process that no longer exists has no stat file, and the failed read is taken as "not
    // running".
    stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
  } catch (const Exception&) {
    return 0;
  }
  // The command name in parentheses may hold blanks: count fields after it.
  const std::size_t close = stat.rfind(')');
  // Without a closing parenthesis, or without at least one character after ") ", the line has no
  // state field and no start time.
  if (close == std::string::npos || close + 2 >= stat.size()) return 0;
  // A process that has ended but was not reaped yet is no longer running.
  if (stat[close + 2] == 'Z' || stat[close + 2] == 'X') return 0;
  // The index now points at the state letter, which is field 3.
  std::size_t at = close + 2;
  // Field 22 (start time) is the 20th after the name.
  for (int field = 3; field < 22 && at != std::string::npos; ++field) {
    at = stat.find(' ', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return 0;
  // strtoull stops at the blank that ends the field. A field that is not a number gives 0, which
  // callers treat as "no process".
  return std::strtoull(stat.c_str() + at, nullptr, 10);
}
}  // namespace

// Callers always get a usable object. When nothing is installed, this is a default TServiceDialogs
// that lives as long as the program.
TServiceDialogs& ServiceDialogs() {
  static TServiceDialogs fallback;
  TServiceDialogs* dialogs = Installed();
  return dialogs != nullptr ? *dialogs : fallback;
}

void SetServiceDialogs(TServiceDialogs* dialogs) { Installed() = dialogs; }

// ==================================================================== known projects

void TkaskVrProject::ListProjects(TStringList* list, bool includeHidden, bool byDate) {
  if (list == nullptr) return;
  TStringList names;
  GetKnownProjects(&names);
  std::vector<std::pair<std::string, std::string>> kept;  // sort key, name
  for (int i = 0; i < names.Count(); ++i) {
    if (!includeHidden && !IsProjectShown(names[i])) continue;
    std::string key;
    if (byDate) {
      const std::string file = GetProjectFilePath(names[i]);
      // FileAge fills `when` only on success. A project with no file, or a file whose age cannot
      // be read, gets an empty key.
      TDateTime when = 0;
      // An unknown date sorts last.
      key = !file.empty() && FileAge(file, when) ? DateTimeToSortKey(FormatDateTime("dd/mm/yyyy hh:nn:ss", when))
                                                  : std::string();
    }
    kept.emplace_back(key, names[i]);
  }
  // Newest first by date; names already sorted otherwise.
  if (byDate)
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // The list is emptied and refilled between BeginUpdate and EndUpdate, so observers of the list
  // see one change instead of one per name.
  list->BeginUpdate();
  list->Clear();
  for (const auto& entry : kept) list->Add(entry.second);
  list->EndUpdate();
}

void TkaskVrProject::ChooseProject(bool byDate, std::string& name) {
  TStringList names;
  ListProjects(&names, true, byDate);
  // Hidden projects are offered too. The first name, which is the newest when sorted by date, is
  // the preselected answer; it is empty when no project is known.
  std::string chosen = names.Count() > 0 ? names[0] : std::string();
  // `name` is left as it was when the dialog is cancelled.
  if (ServiceDialogs().ChooseProject(names, chosen)) name = chosen;
}

// A project with no entry in the "hideproject" section reads as shown, because the default is
// true. Despite the section's name, the stored value is the shown flag.
bool TkaskVrProject::IsProjectShown(const std::string& name) { return AppIni->ReadBool("hideproject", name, true); }

void TkaskVrProject::SetProjectShown(const std::string& name, bool shown) {
  AppIni->WriteBool("hideproject", name, shown);
}

// ==================================================================== settings

std::string TkaskVrProject::GetUrlBase(const std::string& section) {
  std::string base = AppIni->ReadString(section, "URLBASE", "");
  // An empty base stays empty. Any other base gets exactly one trailing separator, unless it
  // already ends with '/' or '\\'; for example, "site" gives "site/" and "site/" stays as it is.
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
  return base;
}

void TkaskVrProject::SetUrlSeparator(const std::string& section, const std::string& separator) {
  AppIni->WriteString(section, "SEPARATEUR_URL", separator);
}

void TkaskVrProject::GetTagSuggestFileName(int kind, std::string& path) {
  static const char* const files[] = {"html.txt", "css.txt", "script.txt"};
  // `path` is untouched for any kind outside 0 to 2, so callers should set it to a fallback first.
  if (kind < 0 || kind > 2) return;
  path = WorkFolder() + "SYSTEM.VRN/tag-suggest/" + files[kind];
}

void TkaskVrProject::SetRibbonFixed(bool fixed) {
  // The INI is written only when the value changes, so repeated calls with the same value cost
  // nothing.
  if (fixed == RibbonFixed) return;
  RibbonFixed = fixed;
  AppIni->WriteBool("CONFIG", "RIBBON-FIXE", fixed);
}

// ==================================================================== preview process

void TkaskVrProject::SetPreviewProcess(std::int64_t process) {
  // Any earlier preview process is ended before the new id is recorded, so only one is tracked at
  // a time.
  EndPreviewProcess();
  PreviewProcess = process;
  // The start ticks recorded here are what IsPreviewProcessRunning compares against later. If the
  // id is 0, or the process is already gone, the ticks are 0 and the preview never reads as
  // running.
  PreviewProcessStart = ProcessStartTicks(process);
}

bool TkaskVrProject::IsPreviewProcessRunning() const {
  // A later process that reuses the same id has different start ticks. It is therefore not
  // mistaken for the preview.
  return PreviewProcess > 0 && PreviewProcessStart != 0 && ProcessStartTicks(PreviewProcess) == PreviewProcessStart;
}

// ==================================================================== topic keywords

TIniFile32* TkaskVrProject::GetKeywordIni() {
  // The INI object is made on the first call, named after the project file with its extension
  // replaced, and the same object is returned afterwards.
  if (!KeywordIni) KeywordIni = std::make_unique<TIniFile32>(ChangeFileExt(ProjectFile, ".KEY"));
  return KeywordIni.get();
}

void TkaskVrProject::LoadTopicKeywords() {
  // Nothing is read when there is no keyword store or no project file.
  if (TopicKeywords && !ProjectFile.empty()) TopicKeywords->LoadFromFile(ChangeFileExt(ProjectFile, ".key"));
}

void TkaskVrProject::SaveTopicKeywords() {
  if (TopicKeywords && !ProjectFile.empty()) TopicKeywords->SaveToFile(ChangeFileExt(ProjectFile, ".key"));
}

void TkaskVrProject::AddTopicKeyword(const std::string& text) { ServiceDialogs().RunCommand(23, text); }

void TkaskVrProject::EditTopicKeywords() {
  std::string line;
  // Without a selected line in the tree, no keyword dialog opens.
  if (!ServiceDialogs().SelectedTreeLine(line)) return;
  ServiceDialogs().EditTopicKeywords(" Mots clefs de : " + line);
}

// ==================================================================== numbered bullets

void TkaskVrProject::ApplyBulletStyle(TRoundedPanelLook& panel) {
  // Each colour falls back to a fixed default when its variable is empty or unreadable. The
  // gradient colour falls back to the main colour, and the corner width falls back to 6 when its
  // variable is not a number.
  const TColor colour = ColourFromText(GetProjectVariable("PUCE_C1"), 1979602);
  StyleAsNumberedBullet(panel, colour, ColourFromText(GetProjectVariable("PUCE_CB"), clWhite),
                        ColourFromText(GetProjectVariable("PUCE_CN"), clWhite),
                        ColourFromText(GetProjectVariable("PUCE_C2"), colour),
                        StrToIntDef(GetProjectVariable("PUCE_COURBE"), 6));
}

bool TkaskVrProject::EditBulletStyle() {
  TRoundedPanelLook panel;
  ApplyBulletStyle(panel);
  TBulletStyleChoice style;
  style.Colour = GetProjectVariable("PUCE_C1");
  style.GradientColour = GetProjectVariable("PUCE_C2");
  style.FontColour = GetProjectVariable("PUCE_CN");
  style.BorderColour = GetProjectVariable("PUCE_CB");
  style.CornerWidth = panel.CornerWidth;
  // The index is 0 for no gradient. Otherwise it is the gradient type's ordinal plus one, so the
  // first gradient type gives 1.
  style.GradientIndex = panel.Gradient ? static_cast<int>(panel.GradientType) + 1 : 0;
  // On cancel, no variable is written and false is returned.
  if (!ServiceDialogs().EditBulletStyle(style)) return false;
  SetProjectVariable("PUCE_C1", style.Colour);
  SetProjectVariable("PUCE_C2", style.GradientColour);
  SetProjectVariable("PUCE_CN", style.FontColour);
  SetProjectVariable("PUCE_CB", style.BorderColour);
  SetProjectVariable("PUCE_COURBE", IntToStr(style.CornerWidth));
  SetProjectVariable("PUCE_GRADIENT", IntToStr(style.GradientIndex));
  return true;
}

// ==================================================================== style-sheet classes

std::string TkaskVrProject::AddCssClassFromFont() {
  // WorkList is emptied even when the font dialog is then cancelled.
  WorkList.Clear();
  TFontChoice font;
  if (!ServiceDialogs().ChooseFont(font)) return {};
  const std::string byDefault = "d\xE9" "faut";
  TStringList lines;
  // The font name and size are left out both when empty and when they equal the dialog's default
  // label, so the class does not override them.
  if (font.Name != byDefault && !font.Name.empty()) lines.Add("Font-family=" + font.Name);
  if (font.Size != byDefault && !font.Size.empty()) lines.Add("Font-size=" + font.Size + "pt");
  if (font.Bold) lines.Add("Font-weight=bold");
  if (font.Italic) lines.Add("Font-style=italic");
  // Trim drops the leading blank when only strike-out is chosen: underline alone gives
  // "underline", both give "underline line-through", and strike-out alone gives "line-through".
  const std::string decoration =
      Trim(std::string(font.Underline ? "underline" : "") + (font.StrikeOut ? " line-through" : ""));
  if (!decoration.empty()) lines.Add("text-decoration=" + decoration);
  if (font.HasColour) lines.Add("color=" + ColorToHtml(font.Colour));
  if (font.HasBackground) lines.Add("background-color=" + ColorToHtml(font.Background));
  return AddCssClass(&lines, true);
}

// ==================================================================== include files, abbreviations, glossary

bool TkaskVrProject::ChooseIncludeFile(std::string& reference) {
  std::string fileName = reference, preview;
  if (!fileName.empty()) {
    // A bare file name is looked for in the project folder, so its contents can be shown as a
    // preview. A missing file just gives an empty preview.
    if (ExtractFilePath(fileName).empty()) fileName = ProjectFolder + fileName;
    if (FileExists(fileName)) preview = ReadTextFile(fileName);
  }
  if (!ServiceDialogs().ChooseIncludeFile(fileName, preview) || fileName.empty()) return false;
  // A file inside the project folder is returned as its bare name, with the folder compared
  // case-insensitively. Any other file keeps its full path.
  reference = SameText(ExtractFilePath(fileName), ProjectFolder) ? ExtractFileName(fileName) : fileName;
  return true;
}

std::string TkaskVrProject::GetAbbreviationText(const std::string& word) {
  const TStringList* pairs = ServiceDialogs().Abbreviations();
  if (pairs == nullptr) return {};
  // The list alternates between an entry of abbreviations separated by ';' and the text they stand
  // for. A trailing entry without a partner is ignored.
  for (int i = 0; i + 1 < pairs->Count(); i += 2) {
    const std::string& abbreviations = (*pairs)[i];
    std::size_t start = 0;
    while (start <= abbreviations.size()) {
      std::size_t end = abbreviations.find(';', start);
      if (end == std::string::npos) end = abbreviations.size();
      // The segment must match the word both in characters and in length. For entries "cf;cfr" and
      // "see", the word "cf" matches the segment [0,2) and returns "see". The word "c" matches
      // neither segment.
      if (abbreviations.compare(start, end - start, word) == 0 && end - start == word.size()) return (*pairs)[i + 1];
      start = end + 1;
    }
  }
  return {};
}

bool TkaskVrProject::AddDefinition(std::string& term) {
  std::string definition;
  // A cancelled dialog or an empty term returns false without adding anything, though `term` may
  // already hold the dialog's text.
  if (!ServiceDialogs().EditGlossaryTerm(term, definition) || term.empty()) return false;
  // A term that already has a definition is not added again, and false is returned.
  if (ServiceDialogs().HasDefinition(term)) return false;
  ServiceDialogs().AddDefinition(term, definition);
  return true;
}

void TkaskVrProject::PickCssVariable() { ServiceDialogs().PickCssVariable(); }

// ==================================================================== restore points

int TkaskVrProject::ListRestorePoints(const std::string& folder, TStringList* comments, TStringList* names) {
  if (comments == nullptr) return 0;
  // An empty folder means the project folder, and the folder always ends with a path delimiter
  // before the subfolder is appended.
  const std::string base = IncludeTrailingPathDelimiter(folder.empty() ? ProjectFolder : folder);
  TStringList files;
  ListRestorePointFiles(base + "RESTAURATION.VRN/", files);
  // The files are walked from last to first, so both lists come out in the reverse of the order
  // ListRestorePointFiles gives. Each name at index i matches the comment at the same index.
  for (int i = files.Count() - 1; i >= 0; --i) {
    if (names != nullptr) names->Add(ChangeFileExt(ExtractFileName(files[i]), ""));
    std::string comment;
    try {
      TkaskStorage storage;
      storage.OpenFile(files[i]);
      if (storage.IsOpen()) comment = Trim(storage.ReadText("commentaires"));
    } catch (const Exception&) {
      // A damaged point still shows in the list, without a comment.
    }
    comments->Add(comment);
  }
  // The count is that of the files found. It equals the number of comments added by this call,
  // because every file adds one, even one that cannot be read.
  return files.Count();
}
