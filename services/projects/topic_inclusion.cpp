/*
 * Decides whether a topic enters the current output. It compares the project's version with the
 * topic's, reads the store's compile flag, then asks the publication. It also lists the condition
 * symbols and reserved property names that the editors offer, and cuts titles for display. The
 * outline used is the project object's tree when one exists, otherwise the store's IndexRubrique.
 * Versions are compared as three integers split by VersionParts.
 */
#include "services/projects/topic_inclusion.h"

#include <array>

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "project/object/project_publication.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/ini/ini_file.h"

namespace {
// Splits at dots into at most three integers, and any non-number becomes 0. "2.10" gives {2,10,0};
// "3..x" gives {3,0,0}; parts after the third are ignored. After the last dot, start is set past
// the end, so the remaining parts stay 0.
std::array<int, 3> VersionParts(const std::string& version) {
  std::array<int, 3> parts{0, 0, 0};
  std::size_t start = 0;
  for (int& part : parts) {
    if (start > version.size()) break;
    const std::size_t dot = version.find('.', start);
    part = StrToIntDef(Trim(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start)), 0);
    start = dot == std::string::npos ? version.size() + 1 : dot + 1;
  }
  return parts;
}

TOutline& TopicOutline() { return VrProject() != nullptr ? VrProject()->Tree() : TopicStore().IndexRubrique; }
}  // namespace

int CompareVersions(const std::string& a, const std::string& b) {
  const auto pa = VersionParts(a);
  const auto pb = VersionParts(b);
  for (std::size_t i = 0; i < 3; ++i)
    if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
  return 0;
}

void AddOutputConditionSymbols(TStringList& list) {
  for (const char* symbol : {"_HLP_", "_HLP31_", "_HLP95_", "_HTML_", "_HTMLHELP_", "_WEBHELP_", "_RTF_WORD_", "_PDF_",
                             "_ISRUB_POPUP_", "_ISRUB_CHAPITRE_", "_ISRUB_MATIERE_", "_ISRUB_DYNAMIQUE_",
                             "_ISRUB_LEVEL_", "_APERCU_"})
    list.Add(symbol);
}

void AddProjectConditionSymbols(TStringList& list) {
  TkaskVrProject* project = VrProject();
  // Without an INI the version is 1.0; with vMaj 3 and vMin 2 the symbols read "VERSION<=3.2".
  int major = 1, minor = 0;
  if (project != nullptr && project->AppIni) {
    major = project->AppIni->ReadInteger(project->GetProjectName(), "vMaj", 1);
    minor = project->AppIni->ReadInteger(project->GetProjectName(), "vMin", 0);
  }
  const std::string version = IntToStr(major) + "." + IntToStr(minor);
  list.Add("VERSION<=" + version);
  list.Add("VERSION_TOPIC<=" + version);
  const TProjectData& data = ProjectData();
  // The window count is clamped to 1..kWindowSlots, so zero windows still lists Names[0] and the
  // array is never read past its slots.
  const int windows = data.WindowCount < 1 ? 1 : data.WindowCount > kWindowSlots ? kWindowSlots : data.WindowCount;
  for (int i = 0; i < windows; ++i) list.Add("WINDOW=" + data.Windows.Names[static_cast<std::size_t>(i)]);
  const std::string& conditions = ProjectData().Conditions;
  std::size_t start = 0;
  // The condition list is separated by semicolons, and empty entries are skipped: "A;;B;" adds
  // only "A" and "B".
  while (start < conditions.size()) {
    const std::size_t semi = conditions.find(';', start);
    const std::string name = conditions.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (!name.empty()) list.Add(name);
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  list.Add("_WEB_");
  list.Add("PROJET=" + (project != nullptr ? project->GetProjectName() : std::string()));
  list.Add("THEME=");
  list.Add("PROFIL=");
  list.Add("_RSS_");
  list.Add("LANG-FIRST");
  if (project != nullptr) {
    TStringList languages;
    languages.SetText(project->GetProjectLanguages());
    for (int i = 0; i < languages.Count(); ++i)
      if (!languages[i].empty()) list.Add("LANG-" + languages[i].substr(0, 2));
  }
  list.Add("STATUT");
}

void AddReservedTopicPropertyNames(TStringList& list) {
  for (const char* name : {"SearchResume", "NO-SEARCH", "_FILEEXT_", "_AlternateTitle_", "_FILEHEADER_", "_FILEFOOTER_",
                           "_LANG_", "_NOCOMP_", "_TITLE_", "_AUTO-NUM-TITRE_", "_FIRST-CHAPTER_", "_AUTO-NUM-LEVEL_",
                           "_PDF_BACKGROUND_", "_PDF_THUMBNAIL_SHOW_"})
    if (list.IndexOf(name) < 0) list.Add(name);
}

bool IsTopicVersionIncluded(const std::string& title) {
  TkaskVrProject* project = VrProject();
  // Without a project or its INI, every topic passes the version test.
  if (project == nullptr || !project->AppIni) return true;
  // A project at "2.0" and a topic at "2.1" compare as -1, so the topic is excluded; equal
  // versions are included.
  return CompareVersions(project->GetProjectVersion(), GetTopicVersion(title)) >= 0;
}

bool IsTopicIncludedInOutput(const std::string& title) {
  if (!IsTopicVersionIncluded(title)) return false;
  int style = 0, compile = 0;
  // A topic the store cannot answer for is excluded before its compile flag is looked at.
  if (!GetTopicStyleAndCompile(title, style, compile)) return false;
  if (compile == 0) return false;
  // The publication is consulted only after the version and the compile flag have passed.
  return ProjectPublication().IsPublishedTopic(title);
}

bool IsTopicInSiblingChain(const std::string& a, const std::string& b) {
  TkaskVrProject* project = VrProject();
  // Both titles are mapped to their source titles before the outline is searched.
  const std::string sourceA = project != nullptr ? project->GetSourceTopicTitle(a) : a;
  const std::string sourceB = project != nullptr ? project->GetSourceTopicTitle(b) : b;
  TOutline& tree = TopicOutline();
  const int ia = tree.GetTextItem(sourceA);
  const int ib = tree.GetTextItem(sourceB);
  // A missing A is false; a missing B (0 or less) can never equal a valid index below.
  if (ia <= 0 || ia > tree.ItemCount()) return false;
  if (ia == ib) return true;
  TOutlineNode* node = tree.Items(ia);
  TOutlineNode* parent = node->Parent();
  // Items are numbered depth first, so the next root follows the current one's descendants. A root
  // at 3 with 4 descendants is followed by a root at 8.
  if (parent == nullptr) {
    // Top-level items: walk the outline's roots in order.
    for (int i = ia + node->DescendantCount() + 1; i <= tree.ItemCount(); i += tree.Items(i)->DescendantCount() + 1)
      if (i == ib) return true;
    return false;
  }
  bool after = false;
  // Siblings before A are passed over; only those after it are compared with B's index.
  for (int i = 0; i < parent->ChildCount(); ++i) {
    TOutlineNode* sibling = parent->Child(i);
    if (after && sibling->Index() == ib) return true;
    if (sibling == node) after = true;
  }
  return false;
}

std::string GetTopicTitle(const std::string& title) {
  TkaskVrProject* project = VrProject();
  std::string shown = project != nullptr ? project->GetTranslatedTopicTitle(title) : title;
  std::string separator = "$";
  // Only the first character of the separator counts. With "$", "Intro$2" shows as "Intro"; a
  // title without it is kept whole.
  if (project != nullptr && project->AppIni) separator = project->AppIni->ReadString("CONFIG", "RRTitre", "$");
  if (!separator.empty()) shown = shown.substr(0, shown.find(separator[0]));
  return shown;
}
