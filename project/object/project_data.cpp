// The contents of a project's data file: variables, in-memory values,
// statuses and their colours, compile filters, picture keywords, profiles.
#include "project/containers/kask_zip.h"
#include "project/containers/keyword_store.h"
#include "project/object/project_questions.h"
#include "project/object/project_window.h"
#include "project/containers/restore_points.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "services/toolbox/object_values.h"
#include "styles/model/css_variables.h"

namespace {

// These are the entry names inside the project's data archive. The status entry is the base name,
// which gets a language code appended for the other languages.
const char* const kStatusEntry = "data/statut.txt";
const char* const kFiltersEntry = "data/compil-filtres.txt";
const char* const kProfilesEntry = "profil/profils.txt";

// The picture's file name without folder, upper-cased, as its variables name it.
std::string PictureKey(const std::string& picture) { return AnsiUpperCase(ExtractFileName(picture)); }

}  // namespace

// ==================================================================== variables

std::string TkaskVrProject::GetProjectVariable(const std::string& name) {
  // Values are stored encoded, so every read goes through the decoder. A missing name decodes
  // whatever Values returns for an absent key.
  return DecodeObjectValue(Variables->Values(name));
}

void TkaskVrProject::SetProjectVariable(const std::string& name, const std::string& value) {
  // The variables are stored one a line in the data file: a lone CR or LF
  // would cut the value there and make the rest a variable of its own at the
  // next opening. Every line break is stored as CR LF, which the codec keeps.
  Variables->SetValues(name, EncodeObjectValue(AdjustLineBreaks(value)));
}

std::string TkaskVrProject::GetMemoryValue(const std::string& name) {
  return DecodeObjectValue(MemoryValues->GetValue(name));
}

void TkaskVrProject::SetMemoryValue(const std::string& name, const std::string& value) {
  // Unlike SetProjectVariable, the line breaks are not adjusted here, because memory values are
  // not written one a line into the data file by this code.
  MemoryValues->SetValue(name, EncodeObjectValue(value));
}

std::string TkaskVrProject::GetTopicProperty(const std::string& title, const std::string& name, const std::string& def) {
  const std::string id = GetTopicId(title);
  // A title without a topic id gives "-1" and returns the default. An empty stored value also
  // returns the default, so an empty value cannot be told apart from one that was never set. The
  // key is the id, a dot and the name: id 12 and name "x" give "12.x".
  if (id == "-1") return def;
  const std::string value = GetProjectVariable(id + "." + name);
  return value.empty() ? def : value;
}

void TkaskVrProject::SetTopicProperty(const std::string& title, const std::string& name, const std::string& value) {
  const std::string id = GetTopicId(title);
  if (id != "-1") SetProjectVariable(id + "." + name, value);
}

std::string TkaskVrProject::GetComponentLabel(const std::string& name) {
  const std::string label = GetProjectVariable("composant." + name);
  // A component without a label of its own is shown under its name.
  return label.empty() ? name : label;
}

// The option name is upper-cased, so "color" and "Color" both read the variable "_CSS_COLOR".
std::string TkaskVrProject::GetCssOption(const std::string& name) { return GetProjectVariable("_CSS_" + AnsiUpperCase(name)); }

void TkaskVrProject::SetCssOption(const std::string& name, const std::string& value) {
  SetProjectVariable("_CSS_" + AnsiUpperCase(name), value);
}

std::string TkaskVrProject::GetModelVariable(const std::string& name) {
  return GetProjectVariable("_MODELE_" + AnsiUpperCase(name));
}

void TkaskVrProject::SetModelVariable(const std::string& name, const std::string& value) {
  // Only a non-empty value registers the model's name in "_MODELES_", and only once. Setting an
  // empty value clears the value but leaves the name listed.
  if (!value.empty()) {
    TStringList names;
    names.SetText(GetProjectVariable("_MODELES_"));
    if (names.IndexOf(name) < 0) {
      names.Add(name);
      SetProjectVariable("_MODELES_", names.Text());
    }
  }
  SetProjectVariable("_MODELE_" + AnsiUpperCase(name), value);
}

std::string TkaskVrProject::GetModelNames() { return GetProjectVariable("_MODELES_"); }

bool TkaskVrProject::GetHlpVistaOption() {
  std::string value = GetProjectVariable("_HLP_VISTA_");
  // An unset option is written as "1" on first read, so it reads as on from then on. Any value
  // other than "1" reads as off.
  if (value.empty()) {
    value = "1";
    SetProjectVariable("_HLP_VISTA_", value);
  }
  return value == "1";
}

void TkaskVrProject::SetHlpVistaOption(bool on) { SetProjectVariable("_HLP_VISTA_", on ? "1" : "0"); }

std::string TkaskVrProject::GetChmTocFontName() {
  const std::string v = GetProjectVariable("_CHMFontNameTOC_");
  return v.empty() ? "Verdana" : v;
}

void TkaskVrProject::SetChmTocFontName(const std::string& name) { SetProjectVariable("_CHMFontNameTOC_", name); }

std::string TkaskVrProject::GetChmTocFontSize() {
  const std::string v = GetProjectVariable("_CHMFontSizeTOC_");
  return v.empty() ? "10" : v;
}

void TkaskVrProject::SetChmTocFontSize(const std::string& size) { SetProjectVariable("_CHMFontSizeTOC_", size); }

std::string TkaskVrProject::GetActiveTheme() { return GetProjectVariable(kActiveThemeName); }

void TkaskVrProject::SetActiveTheme(const std::string& name) {
  // Choosing the default theme's label stores an empty name. Any other name has its "|1" markers
  // removed before it is stored.
  SetProjectVariable(kActiveThemeName, name == MsgDefault() ? std::string() : ReplaceAll(name, "|1", ""));
}

std::string TkaskVrProject::GetThemeNames() { return GetProjectVariable(kThemeNamesName); }

void TkaskVrProject::SetThemeNames(const std::string& text) { SetProjectVariable(kThemeNamesName, ReplaceAll(text, "|1", "")); }

std::string TkaskVrProject::GetCssVariables() { return GetProjectVariable(kCssVariablesName); }

void TkaskVrProject::MergeCssVariables(const std::string& lines) {
  TStringList current, given;
  current.SetText(GetCssVariables());
  given.SetText(lines);
  for (int i = 0; i < given.Count(); ++i) {
    const std::string& line = given[i];
    // Lines without '=' are dropped. A name that already exists is replaced in place, and a new
    // name is appended. For example, "a=1, b=2" merged with "b=3, c=4" gives "a=1, b=3, c=4".
    if (line.find('=') == std::string::npos) continue;
    const int at = current.IndexOfName(given.Names(i));
    if (at >= 0) current.Put(at, line);
    else current.Add(line);
  }
  SetProjectVariable(kCssVariablesName, current.Text());
}

std::string TkaskVrProject::SubstituteProjectCssVariables(const std::string& css) {
  return SubstituteCssVariables(css, GetCssVariables());
}

// Only the exact text "true" counts as modified. An unset or any other value reads as unmodified.
bool TkaskVrProject::IsModified() { return GetProjectVariable("MODIFIED") == "true"; }

void TkaskVrProject::SetModified(bool modified) { SetProjectVariable("MODIFIED", modified ? "true" : "false"); }

std::string TkaskVrProject::GetImageAlt(const std::string& picture) {
  // The key depends on the active language's suffix, so each language keeps its own alternative
  // text for the same picture.
  return GetProjectVariable("IMG_ALT" + GetLanguageSuffix() + "." + PictureKey(picture));
}

void TkaskVrProject::SetImageAlt(const std::string& picture, const std::string& text) {
  SetProjectVariable("IMG_ALT" + GetLanguageSuffix() + "." + PictureKey(picture), text);
}

std::string TkaskVrProject::GetImageLongDesc(const std::string& picture) {
  return GetProjectVariable("IMG_LONGDESC" + GetLanguageSuffix() + "." + PictureKey(picture));
}

void TkaskVrProject::SetImageLongDesc(const std::string& picture, const std::string& text) {
  SetProjectVariable("IMG_LONGDESC" + GetLanguageSuffix() + "." + PictureKey(picture), text);
}

std::string TkaskVrProject::GetImageAltBase(const std::string& picture) {
  // These read the key without a language suffix, that is, the text stored as "IMG_ALT." plus the
  // picture key.
  return GetProjectVariable("IMG_ALT." + PictureKey(picture));
}

std::string TkaskVrProject::GetImageLongDescBase(const std::string& picture) {
  return GetProjectVariable("IMG_LONGDESC." + PictureKey(picture));
}

std::string TkaskVrProject::GetTopicCss(const std::string& title, const std::string& kind) {
  const std::string id = GetTopicId(title);
  // A title without a topic id reads as empty. Otherwise the key joins the id and the kind, so id
  // 7 and kind "x" give "CSS_TOPIC7-x".
  return id == "-1" ? std::string() : GetProjectVariable("CSS_TOPIC" + id + "-" + kind);
}

void TkaskVrProject::SetTopicCss(const std::string& title, const std::string& kind, const std::string& text) {
  const std::string id = GetTopicId(title);
  if (id != "-1") SetProjectVariable("CSS_TOPIC" + id + "-" + kind, text);
}

// ==================================================================== compile filters

void TkaskVrProject::GetCompileFilterNames(TStringList* list) {
  if (list == nullptr) return;
  TStringList filters;
  DataArchive->ExtractToStrings(kFiltersEntry, filters);
  // The list is cleared only after the entry has been read. Lines without '=' add no name.
  list->Clear();
  for (int i = 0; i < filters.Count(); ++i)
    if (filters[i].find('=') != std::string::npos) list->Add(filters.Names(i));
}

std::string TkaskVrProject::GetCompileFilter(const std::string& name) {
  // An empty name always gives an empty filter, and the archive is not read.
  if (name.empty()) return std::string();
  TStringList filters;
  DataArchive->ExtractToStrings(kFiltersEntry, filters);
  return filters.Values(name);
}

void TkaskVrProject::SetCompileFilter(const std::string& name, const std::string& expression) {
  if (name.empty()) return;
  TStringList filters;
  DataArchive->ExtractToStrings(kFiltersEntry, filters);
  // The whole entry is read, changed in one value and written back, so the other filters are kept.
  filters.SetValues(name, expression);
  DataArchive->AddStrings(kFiltersEntry, filters);
}

// ==================================================================== statuses

std::string TkaskVrProject::StatusEntry(const std::string& code) const {
  // The first language uses the plain entry name. Any other code is appended after a dot, so "en"
  // gives "data/statut.txt.en".
  return code.empty() ? std::string(kStatusEntry) : std::string(kStatusEntry) + "." + code;
}

std::string TkaskVrProject::GetTopicStatus(const std::string& title) {
  const std::string id = GetTopicId(title);
  // A title without a topic id reads as status "0".
  return id == "-1" ? std::string("0") : Statuses->GetStatus(id);
}

void TkaskVrProject::SetTopicStatus(const std::string& title, const std::string& status) {
  const std::string id = GetTopicId(title);
  if (id == "-1") return;
  Statuses->SetStatus(id, status);
  // The title colour and the tree are refreshed at once, because status colours show in both.
  ProjectWindow().RecolourTitle();
  Tree().Repaint();
}

bool TkaskVrProject::GetTopicStatusColor(const std::string& title, TColor& color) {
  return GetStatusColorByNumber(GetTopicStatus(title), color);
}

bool TkaskVrProject::GetStatusColorByNumber(const std::string& status, TColor& color) {
  const int n = StrToIntDef(Trim(status), 0);
  // The status text is read as a number, and anything that is not a number counts as 0. Only 1 up
  // to the number of colours has a colour: status "2" takes the colour stored with entry 1.
  // Otherwise false is returned, and `color` is left unchanged.
  if (n < 1 || n > StatusColors->Count()) return false;
  color = static_cast<TColor>(StatusColors->Objects(n - 1));
  return true;
}

bool TkaskVrProject::EditStatusColors() { return ProjectQuestions().ChooseStatusColors(*StatusColors); }

void TkaskVrProject::LoadTopicStatuses() {
  TStringList lines;
  // The entry of the active language is read into the in-memory statuses, replacing what they
  // held.
  DataArchive->ExtractToStrings(StatusEntry(GetLanguageCode()), lines);
  Statuses->SetText(lines.Text());
  ProjectWindow().RecolourTitle();
}

void TkaskVrProject::SaveTopicStatuses() {
  // With the archive closed, nothing is written.
  if (!DataArchive->IsOpen()) return;
  TStringList lines;
  lines.SetText(Statuses->GetText());
  DataArchive->AddStrings(StatusEntry(GetLanguageCode()), lines);
}

// The statuses of one language's entry, read into a store of their own and,
// when `write`, written back after `use`. The first language's statuses live
// in the plain entry, so that what is set here is what the topics show; those
// of the active language are held in memory too, so they are saved before
// and read again after.
void TkaskVrProject::WithLanguageStatuses(const std::string& language, bool write,
                                          const std::function<void(TStatutTopics&)>& use) {
  // The first language maps to an empty code, which is the plain entry. Any other language uses
  // its own code.
  const std::string code = language == GetFirstLanguage() ? std::string() : LanguageCodeOf(language);
  // A language that is not the first and has no code is left alone, and `use` is never called.
  if (code.empty() && language != GetFirstLanguage()) return;
  const bool active = code == GetLanguageCode();
  // The in-memory statuses of the active language are written first, so the store read below holds
  // the latest changes.
  if (active) SaveTopicStatuses();
  TStringList lines;
  DataArchive->ExtractToStrings(StatusEntry(code), lines);
  TStatutTopics store;
  store.SetText(lines.Text());
  use(store);
  // A read-only pass ends here, without writing the entry back or reloading it.
  if (!write) return;
  lines.SetText(store.GetText());
  DataArchive->AddStrings(StatusEntry(code), lines);
  // The memory copy is reloaded, so the active language's changes made through `store` are not
  // overwritten by a later save.
  if (active) LoadTopicStatuses();
}

void TkaskVrProject::SetAllTopicsStatus(const std::string& language, const std::string& status) {
  WithLanguageStatuses(language, true, [&](TStatutTopics& store) {
    TOutline& tree = Tree();
    // The walk starts at the second tree item. Lines without a topic id are skipped.
    for (int i = 2; i <= tree.ItemCount(); ++i) {
      const std::string id = GetTopicId(tree.Items(i)->Text());
      if (id != "-1") store.SetStatus(id, status);
    }
  });
}

int TkaskVrProject::CountTopicsWithStatus(const std::string& language, const std::string& status) {
  int count = 0;
  WithLanguageStatuses(language, false, [&](TStatutTopics& store) {
    TOutline& tree = Tree();
    // A status counts only when its text equals `status` exactly.
    for (int i = 2; i <= tree.ItemCount(); ++i)
      if (store.GetStatus(GetTopicId(tree.Items(i)->Text())) == status) ++count;
  });
  return count;
}

void TkaskVrProject::MarkTopicForTranslation() { MarkTopicForTranslation(StoreView().CurrentTitle); }

void TkaskVrProject::MarkTopicForTranslation(const std::string& title) {
  const std::string id = GetTopicId(title);
  if (id == "-1") return;
  TStringList languages;
  // Blank lines and the first language are skipped, and every other language's entry is rewritten
  // on its own, with status "3" for this topic.
  languages.SetText(GetProjectLanguages());
  for (int i = 0; i < languages.Count(); ++i)
    if (!Trim(languages[i]).empty() && Trim(languages[i]) != GetFirstLanguage())
      WithLanguageStatuses(Trim(languages[i]), true, [&](TStatutTopics& store) { store.SetStatus(id, "3"); });
}

// ==================================================================== picture keywords

void TkaskVrProject::LoadImageKeywords() {
  TMemoryStream stream;
  DataArchive->ExtractToStream("data/img.key", stream);
  ImageKeywords->LoadFromText(stream.Bytes());
}

void TkaskVrProject::SaveImageKeywords() {
  std::string text;
  ImageKeywords->SaveToText(text);
  TMemoryStream stream(text);
  DataArchive->AddStream("data/img.key", &stream);
  // Unlike the other writes here, this one also saves the archive to disk at once.
  DataArchive->Save();
}

// ==================================================================== profiles

void TkaskVrProject::GetProfileNames(TStringList* list) {
  // A null list is ignored.
  if (list != nullptr) DataArchive->ExtractToStrings(kProfilesEntry, *list);
}

void TkaskVrProject::SetProfileNames(const TStringList* list) {
  if (list != nullptr) DataArchive->AddStrings(kProfilesEntry, *list);
}

std::string TkaskVrProject::LoadProfile(const std::string& name) {
  TMemoryStream stream;
  DataArchive->ExtractToStream("profil/" + name + ".ini", stream);
  return stream.Bytes();
}

void TkaskVrProject::SaveProfile(const std::string& name, const std::string& text) {
  TMemoryStream stream(text);
  DataArchive->AddStream("profil/" + name + ".ini", &stream);
  TStringList names;
  DataArchive->ExtractToStrings(kProfilesEntry, names);
  // The profile's data is always written. Its name is added to the list only when no name matches
  // case-insensitively, and it is added in lower case.
  for (int i = 0; i < names.Count(); ++i)
    if (AnsiSameText(names[i], name)) return;
  names.Add(AnsiLowerCase(name));
  DataArchive->AddStrings(kProfilesEntry, names);
}

// The profile's values replace those of the project's section of the
// application INI, the compile conditions, the publication name, the project
// title and the theme; what they replaced is kept to be put back.
void TkaskVrProject::ActivateProfile(const std::string& name) {
  // Activating the active profile again does nothing. An empty name only deactivates the current
  // profile.
  if (name == ActiveProfile) return;
  // The current profile's values are put back first, so the values saved below are the project's
  // own and not another profile's.
  if (!ActiveProfile.empty()) DeactivateProfile();
  ActiveProfile = name;
  if (name.empty()) return;

  TProjectData& data = ProjectData();
  // The cached project version is dropped, because the title and conditions are about to change.
  ProjectVersionCache.clear();
  // The theme, conditions and title are kept as memory values, under short keys that
  // DeactivateProfile reads back.
  SetMemoryValue("TA", GetActiveTheme());
  SetMemoryValue("CD", data.Conditions);
  SetMemoryValue("PT", data.Title);

  const std::string section = GetProjectName();
  // AutoSave is turned off for the batch of writes, so the INI file is written once at the end
  // instead of once per key.
  const bool autoSave = AppIni->AutoSave;
  AppIni->AutoSave = false;
  TStringList keys;
  AppIni->ReadSection(section, keys);
  // The project section is copied to "save-" plus its name before anything in it changes.
  for (int i = 0; i < keys.Count(); ++i) AppIni->WriteString("save-" + section, keys[i], AppIni->ReadString(section, keys[i], ""));
  TIniFile32 profile("");
  profile.SetText(LoadProfile(name));
  // Only keys already in the project section are replaced. A key that the profile does not hold
  // becomes empty.
  for (int i = 0; i < keys.Count(); ++i) AppIni->WriteString(section, keys[i], profile.ReadString(section, keys[i], ""));
  AppIni->AutoSave = autoSave;
  if (autoSave) AppIni->UpdateFile();

  data.Conditions = profile.ReadString("proprietes", "conditions", data.Conditions);
  PublicationName = profile.ReadString(section, "NAMEPUB", PublicationName);
  // The title is cut to its first 80 characters, because Copy counts from 1.
  data.Title = Copy(profile.ReadString(section, "TITREPRJ", data.Title), 1, 80);
  SetActiveTheme(profile.ReadString("proprietes", "theme", GetActiveTheme()));

  const std::string point = profile.ReadString("proprietes", "restauration", "");
  SetMemoryValue("RP", point);
  if (!point.empty()) {
    // When the profile names a restore point, a new point of the current project is made first.
    // "RP" is replaced with that new point, which DeactivateProfile restores, and only then is the
    // profile's point restored.
    SetMemoryValue("RP", CreateRestorePoint(ProjectFile, "PROFIL " + name, true));
    ProjectWindow().RestoreFromRestorePoint(point);
  }
  // The modified flag is kept before being forced on, so DeactivateProfile can put it back.
  SetMemoryValue("PM", IsModified() ? "true" : "false");
  SetModified(true);
  ProjectWindow().RefreshCaption();
}

// Puts back what the active profile replaced. The profile is no longer
// active afterwards, so that activating it again applies it again.
void TkaskVrProject::DeactivateProfile() {
  // Nothing is done when no profile is active.
  if (ActiveProfile.empty()) return;
  TProjectData& data = ProjectData();
  // The cached version is dropped, for the same reason as when a profile is activated.
  ProjectVersionCache.clear();
  data.Conditions = GetMemoryValue("CD");
  SetActiveTheme(GetMemoryValue("TA"));
  data.Title = Copy(GetMemoryValue("PT"), 1, 80);

  const std::string point = GetMemoryValue("RP");
  // The point made when the profile was activated is restored by its file name without extension.
  if (!point.empty()) ProjectWindow().RestoreFromRestorePoint(ChangeFileExt(ExtractFileName(point), ""));

  const std::string section = GetProjectName();
  const bool autoSave = AppIni->AutoSave;
  AppIni->AutoSave = false;
  TStringList keys;
  AppIni->ReadSection("save-" + section, keys);
  // The saved copy of the section is written back and then erased, so a later activation saves
  // afresh.
  for (int i = 0; i < keys.Count(); ++i) AppIni->WriteString(section, keys[i], AppIni->ReadString("save-" + section, keys[i], ""));
  AppIni->EraseSection("save-" + section);
  AppIni->AutoSave = autoSave;
  if (autoSave) AppIni->UpdateFile();

  // The modified flag goes back to its value from before activation.
  SetModified(GetMemoryValue("PM") == "true");
  PublicationName = AppIni->ReadString(section, "NAMEPUB", PublicationName);
  SetProjectVersion(GetProjectVersion());
  // The name is cleared last, so the steps above still run while the profile counts as active.
  ActiveProfile.clear();
}
