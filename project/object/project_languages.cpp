// Languages of a project: the first language, the translations kept in the
// data file, and the switch of the active language.
#include "project/containers/kask_zip.h"
#include "project/containers/keyword_store.h"
#include "project/object/project_questions.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/page_names.h"

namespace {

// When FIRST_LANG is unset, this becomes the first language; LanguageCodeOf turns it into the code
// "FR".
const char* const kDefaultFirstLanguage = "FR \"French\"";

std::string EntryText(TkaskZIP& archive, const std::string& entry) {
  TMemoryStream stream;
  archive.ExtractToStream(entry, stream);
  return stream.Bytes();
}

void PutEntryText(TkaskZIP& archive, const std::string& entry, const std::string& text) {
  TMemoryStream stream(text);
  archive.AddStream(entry, &stream);
}

}  // namespace

// A language line starts with its two-letter code, so `EN "English"` gives "EN". A shorter string
// is returned whole.
std::string TkaskVrProject::LanguageCodeOf(const std::string& language) const { return language.substr(0, 2); }

std::string TkaskVrProject::GetFirstLanguage() {
  // The cached answer holds until SetFirstLanguage replaces it; later reads of FIRST_LANG do not
  // refresh it.
  if (!FirstLanguageCache.empty()) return FirstLanguageCache;
  std::string language = DecodeMarkupArgument(GetProjectVariable("FIRST_LANG"));
  if (language.empty()) language = kDefaultFirstLanguage;
  FirstLanguageCache = language;
  return language;
}

void TkaskVrProject::SetFirstLanguage(const std::string& language) {
  SetProjectVariable("FIRST_LANG", language);
  FirstLanguageCache = language;
}

std::string TkaskVrProject::GetProjectLanguages() { return DecodeMarkupArgument(GetProjectVariable("LANG_PRJ")); }

void TkaskVrProject::SetProjectLanguages(const std::string& lines) {
  SetProjectVariable("LANG_PRJ", lines);
  RefreshLanguageCombo();
}

// An empty ActiveLanguage stands for the first language.
std::string TkaskVrProject::GetCurrentLanguage() { return ActiveLanguage.empty() ? GetFirstLanguage() : ActiveLanguage; }

std::string TkaskVrProject::GetLanguageCode() {
  const std::string current = GetCurrentLanguage();
  // The first language has an empty code, and callers such as GetLanguageSuffix,
  // GetLocalizedFileName and TProjectStoreHost::IsFirstLanguage test that emptiness. With first
  // `FR "French"` and current `EN "English"`, the result is "EN".
  return current == GetFirstLanguage() ? std::string() : LanguageCodeOf(current);
}

std::string TkaskVrProject::GetLanguageSuffix() {
  const std::string code = GetLanguageCode();
  return code.empty() ? std::string() : "-" + code;
}

std::string TkaskVrProject::GetLocalizedFileName(const std::string& path) {
  const std::string code = GetLanguageCode();
  if (code.empty()) return path;
  const std::string ext = ExtractFileExt(path);
  // The code is inserted before the extension. With code EN, "img/a.png" becomes "img/a.EN.png";
  // in the first language the path is returned unchanged.
  return ExtractFilePath(path) + ChangeFileExt(ExtractFileName(path), "") + "." + code + ext;
}

// ==================================================================== topic translations

std::string TkaskVrProject::LoadTopicTranslation(const std::string& title, const std::string& language) {
  // The fields are cleared first so that an unknown title or empty language leaves them empty
  // instead of holding the previous topic's values. TProjectStoreHost::LoadTopicTranslation reads
  // TranslationDigest right after this call.
  TranslationCreated.clear();
  TranslationModified.clear();
  TranslationDigest.clear();
  const std::string id = GetTopicId(title);
  if (id == "-1" || language.empty()) return std::string();
  // A translation lives at "lang/<id>/<code>", with its key=value data in a sibling "-info" entry;
  // id 12 in EN gives "lang/12/EN" and "lang/12/EN-info".
  const std::string entry = "lang/" + id + "/" + LanguageCodeOf(language);
  TStringList info;
  info.SetText(EntryText(*DataArchive, entry + "-info"));
  TranslationCreated = info.Values("Create");
  TranslationModified = info.Values("Modif");
  TranslationDigest = info.Values("md5");
  return EntryText(*DataArchive, entry);
}

std::string TkaskVrProject::LoadTopicTranslationInfo(const std::string& title, const std::string& language) {
  const std::string id = GetTopicId(title);
  if (id == "-1" || language.empty()) return std::string();
  return EntryText(*DataArchive, "lang/" + id + "/" + LanguageCodeOf(language) + "-info");
}

void TkaskVrProject::SaveTopicTranslation(const std::string& title, const std::string& language, const std::string& digest,
                                          const std::string& text) {
  const std::string id = GetTopicId(title);
  if (id == "-1" || language.empty()) return;
  const std::string entry = "lang/" + id + "/" + LanguageCodeOf(language);
  PutEntryText(*DataArchive, entry, text);
  TStringList info;
  // The existing info is read back so that the Create stamp of an earlier save survives. Only
  // Modif and md5 change on each save.
  info.SetText(EntryText(*DataArchive, entry + "-info"));
  const std::string now = DateTimeToStr(Now());
  if (info.Values("Create").empty()) info.SetValues("Create", now);
  info.SetValues("Modif", now);
  info.SetValues("md5", digest);
  DataArchive->AddStrings(entry + "-info", info);
}

// ==================================================================== global pages

std::string TkaskVrProject::GetGlobalPageText(const std::string& page) {
  const std::string code = GetLanguageCode();
  if (code.empty()) return GlobalPages().GetPage(page);
  // Translated global pages are keyed by the page's position in GlobalPages, so they stay matched
  // only while that order holds. A name GlobalPages does not know returns empty.
  const int n = GlobalPages().IndexOf(page);
  if (n < 0) return std::string();
  const std::string text = Trim(EntryText(*DataArchive, "lang/global/" + IntToStr(n) + "/" + code));
  if (EditorAllowed) {
    // The reference memo shows the page's source beside its translation.
    const std::string active = ActiveLanguage;
    // ActiveLanguage is switched to the first language around SetReferenceText, so any code
    // consulting the current language during that call sees the source. It is restored on both the
    // normal and the exception path.
    ActiveLanguage = GetFirstLanguage();
    try {
      ProjectWindow().SetReferenceText(GlobalPages().GetPage(page));
    } catch (...) {
      ActiveLanguage = active;
      throw;
    }
    ActiveLanguage = active;
  }
  return text;
}

void TkaskVrProject::SaveGlobalPageText(const std::string& page, const std::string& text) {
  const std::string code = GetLanguageCode();
  if (code.empty()) {
    GlobalPages().SetPage(page, text);
    return;
  }
  const int n = GlobalPages().IndexOf(page);
  // A page name GlobalPages does not know is dropped without saving.
  if (n >= 0) PutEntryText(*DataArchive, "lang/global/" + IntToStr(n) + "/" + code, text);
}

// ==================================================================== title and text tables

std::string TkaskVrProject::LoadLanguageList(const std::string& language, const std::string& suffix) {
  if (language.empty()) return std::string();
  // The suffix picks which table is read under the code; for EN the entry is "lang/EN" followed by
  // the suffix.
  return EntryText(*DataArchive, "lang/" + LanguageCodeOf(language) + suffix);
}

void TkaskVrProject::SaveLanguageList(const std::string& language, const std::string& suffix, const std::string& text) {
  if (language.empty()) return;
  TStringList lines;
  lines.SetText(text);
  DataArchive->AddStrings("lang/" + LanguageCodeOf(language) + suffix, lines);
}

std::string TkaskVrProject::GetTranslatedTopicTitle(const std::string& title) {
  const std::string id = GetTopicId(title);
  // TocTable maps topic id to translated title for the active language and is filled only by
  // SetCurrentLanguage. With no entry, the source title is returned.
  const std::string translated = id == "-1" ? std::string() : ConvertEntityMarkup(TocTable->Values(id));
  return translated.empty() ? title : translated;
}

std::string TkaskVrProject::GetTranslatedPageTitle(const std::string& title, const std::string& language) {
  TOutline& tree = Tree();
  // Tree item 2 is the first topic, where SetCurrentLanguage's loop also starts, and it is
  // answered with HomePageName in every language.
  if (tree.ItemCount() >= 2 && tree.Items(2)->Text() == title) return HomePageName;
  if (language.empty()) return title;
  const std::string id = GetTopicId(title);
  if (id == "-1") return title;
  TStringList toc;
  // The table is loaded for the given language, not the active one, so any language's title can be
  // read without switching.
  toc.SetText(LoadTocTable(language));
  const std::string translated = ConvertEntityMarkup(toc.Values(id));
  return translated.empty() ? title : translated;
}

std::string TkaskVrProject::GetTranslatedPageFileName(const std::string& title, const std::string& language) {
  return MakeFileNameFromTitle(GetTranslatedPageTitle(title, language), GetUrlSeparator(GetProjectName())) + ".htm";
}

std::string TkaskVrProject::GetSourceTopicTitle(const std::string& translated) {
  // SourceTitles holds "translated=source" lines built by SetCurrentLanguage; an unknown title is
  // taken as already being the source.
  const std::string source = SourceTitles->Values(translated);
  return source.empty() ? translated : source;
}

std::string TkaskVrProject::TranslateText(const std::string& text) {
  const std::string translated = TextTable->Values(text);
  return translated.empty() ? text : translated;
}

// ==================================================================== the active language

void TkaskVrProject::SetCurrentLanguage(const std::string& language) {
  TProjectWindow& window = ProjectWindow();
  // Definitions are saved on every call, even when the language stays, and are loaded back near
  // the end.
  window.SaveDefinitions();
  // The statuses held are those of the active language: they are saved when
  // it changes and read again for the new one, never read again over
  // changes not yet saved when the language stays.
  const bool changed = language != GetCurrentLanguage();
  // Footnotes, keywords and statuses must be saved before ActiveLanguage changes so they are
  // stored under the old language.
  if (changed) {
    StoreView().SaveFootnotes();
    window.SaveTopicKeywords();
    SaveTopicStatuses();
    ActiveLanguage = language;
    if (IsProjectOpen())
      SetGlobalHeaderFooter(GetGlobalPageText("GLOBALENTETE"), GetGlobalPageText("GLOBALBASDEPAGE"));
  }
  // The three tables are emptied every time and refilled only for a language other than the first,
  // which leaves them empty in the first language.
  TocTable->Clear();
  SourceTitles->Clear();
  TextTable->Clear();
  const std::string code = GetLanguageCode();
  TopicKeywords->Language = code;
  if (!code.empty()) {
    TocTable->SetText(LoadTocTable(language));
    TextTable->SetText(LoadTextTable(language));
    TOutline& tree = Tree();
    for (int i = 2; i <= tree.ItemCount(); ++i) {
      const std::string& title = tree.Items(i)->Text();
      const std::string id = GetTopicId(title);
      // Each line is "translated=source". A topic with no id or no translation adds "=title", with
      // an empty name.
      SourceTitles->Add((id == "-1" ? std::string() : TocTable->Values(id)) + "=" + title);
    }
  }
  window.ShowTranslationControls(!code.empty());
  ResizeEditor();
  StoreView().LoadFootnotes();
  window.LoadDefinitions();
  window.LoadTopicKeywords();
  if (changed) LoadTopicStatuses();
  // The combo index is realigned only when it is out of range or shows another language; a
  // language missing from LanguageList leaves it untouched.
  if (window.LanguageIndex < 0 || window.LanguageIndex >= window.LanguageList.Count() ||
      window.LanguageList[window.LanguageIndex] != language) {
    const int at = window.LanguageList.IndexOf(language);
    if (at >= 0) window.LanguageIndex = at;
  }
  window.RefreshRibbon();
}

void TkaskVrProject::ResetLanguageToFirst() {
  TProjectWindow& window = ProjectWindow();
  // Index 0 is the first language, since RefreshLanguageCombo always adds it first.
  // LanguageClicked fires only when another language was showing.
  SavedLanguageIndex = window.LanguageIndex;
  if (SavedLanguageIndex > 0) {
    window.LanguageIndex = 0;
    window.LanguageClicked();
  }
}

void TkaskVrProject::RestoreLanguage() {
  TProjectWindow& window = ProjectWindow();
  // Meant to follow ResetLanguageToFirst: a saved index of 0 or -1 means the first language was
  // already active, and nothing is done.
  if (SavedLanguageIndex > 0) {
    window.LanguageIndex = SavedLanguageIndex;
    window.LanguageClicked();
  }
}

void TkaskVrProject::RefreshLanguageCombo() {
  TProjectWindow& window = ProjectWindow();
  const std::string others = GetProjectLanguages();
  window.RefreshRibbonLanguages(others);
  // The index is taken before any rebuild, because a rebuild sets LanguageIndex to -1. It is put
  // back below.
  int index = window.LanguageIndex;
  const std::string first = GetFirstLanguage();
  // The list is rebuilt only when its trimmed text differs from the first language plus the
  // project languages. Blank lines are skipped.
  if (Trim(window.LanguageList.Text()) != Trim(first + kCRLF + Trim(others))) {
    TStringList lines;
    lines.SetText(others);
    window.LanguageList.Clear();
    window.LanguageList.Add(first);
    for (int i = 0; i < lines.Count(); ++i)
      if (!Trim(lines[i]).empty()) window.LanguageList.Add(Trim(lines[i]));
    // A list given new lines selects none, as a list box does.
    window.LanguageIndex = -1;
  }
  // With a single language the panel and the translate-titles menu are hidden, and the index is
  // left as it is.
  window.LanguagePanelVisible = window.LanguageList.Count() > 1;
  if (!window.LanguagePanelVisible) {
    window.TranslateTitlesMenuVisible = false;
    return;
  }
  // An old index beyond the new list falls back to 0. For example, index 2 in a list rebuilt to
  // two entries selects the first language and fires LanguageClicked.
  if (index < 0 || index >= window.LanguageList.Count()) index = 0;
  if (index != window.LanguageIndex) {
    window.LanguageIndex = index;
    window.LanguageClicked();
  }
  window.TranslateTitlesMenuVisible = true;
}

void TkaskVrProject::ShowTocTranslationDialog() { ProjectQuestions().ShowTocTranslation(); }

std::string TkaskVrProject::GetCurrentTopicHtmlPath() {
  HtmlPathCache->Clear();
  // Topics are addressed by tree index; the selected item minus one is passed on.
  std::string path = GetTopicHtmlFileNameByIndex(Tree().SelectedItem() - 1);
  const std::string code = GetLanguageCode();
  if (!code.empty()) {
    const std::string project = GetProjectName();
    // A translation's pages sit under a code folder: with code EN, "Help/html/a.htm" becomes
    // "Help/EN/html/a.htm", with case ignored in the match.
    path = ReplaceAllNoCase(path, project + "/html", project + "/" + code + "/html");
  }
  return path;
}
