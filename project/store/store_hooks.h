#pragma once
// What the topic store asks of parts built elsewhere: the project object, the
// project file and its data, the style-sheet objects, the restore points and
// the context numbers. Each member answers as when that part does not exist
// yet (no project object, no style sheet), except the project file's members,
// which call the project file of this folder; the owner assigns its own
// routine when it is created and puts the default back when it goes
// (ResetTopicStoreHooks).
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"
#include "project/store/project_file.h"

class TStringList;

struct TTopicStoreHooks {
  // ---- project object
  // Title-to-record index of the project object: a record number, or -1.
  std::function<int(const std::string& title)> LookupTopicId = [](const std::string&) { return -1; };
  std::function<bool()> HasProjectObject = [] { return false; };
  std::function<void(bool open)> ProjectOpened = [](bool) {};
  std::function<std::string(const std::string& name)> GetProjectVariable = [](const std::string&) { return std::string(); };
  std::function<std::string()> GetProjectVersion = [] { return std::string(); };
  std::function<void()> RefreshMergedStyles = [] {};
  std::function<void()> SetModified = [] {};
  std::function<void(int node)> SetSelectedNodeIndex = [](int) {};
  std::function<bool(const std::string& title)> IsTopicDateReached = [](const std::string&) { return true; };
  // Languages: the first language is active unless a project says otherwise.
  std::function<bool()> IsFirstLanguage = [] { return true; };
  std::function<std::string()> GetLanguageCode = [] { return std::string(); };
  // The project's languages, each a code, a blank and the quoted name.
  std::function<std::vector<std::string>()> GetProjectLanguages = [] { return std::vector<std::string>(); };
  std::function<bool()> GetAutoLang = [] { return false; };
  // The translation of a topic in the active language; `digest` receives the
  // main-language digest stored with it.
  std::function<std::string(const std::string& title, std::string& digest)> LoadTopicTranslation =
      [](const std::string&, std::string& digest) {
        digest.clear();
        return std::string();
      };
  std::function<void(const std::string& title, const std::string& text, const std::string& digest)> SaveTopicTranslation =
      [](const std::string&, const std::string&, const std::string&) {};
  // The translation's "Create" and "Modif" dates; false when it has none.
  std::function<bool(const std::string& title, std::string& created, std::string& modified)> LoadTopicTranslationInfo =
      [](const std::string&, std::string&, std::string&) { return false; };
  std::function<void(const std::string& title)> MarkTopicForTranslation = [](const std::string&) {};
  // Editor bridge: the visual editor is on show; copy between it and the source.
  std::function<bool()> VisualEditorActive = [] { return false; };
  std::function<void()> PushSourceToEditor = [] {};
  std::function<void()> PullEditorToSource = [] {};
  std::function<void(const std::string& title, const std::string& name, const std::string& value)> SetTopicProperty =
      [](const std::string&, const std::string&, const std::string&) {};
  std::function<void(const std::string& title, const std::string& previousText)> SaveTopicHistory =
      [](const std::string&, const std::string&) {};

  // ---- restore points
  std::function<void(const std::string& comment)> MakeRestorePoint = [](const std::string&) {};
  std::function<void(const std::string& comment, bool withData)> CreateRestorePoint = [](const std::string&, bool) {};

  // ---- project file and project data
  // The project file of this folder (project_file.h); tests put stand-ins.
  // Reads the project file into the outlines, the store's lists and the project
  // data; false when it is not a project file.
  std::function<bool(const std::string& fileName)> ReadProjectFile = [](const std::string& f) { return ::ReadProjectFile(f); };
  std::function<void(const std::string& fileName)> WriteProjectFile = [](const std::string& f) { ::WriteProjectFile(f); };
  // Checks the project file's structure before it is read: false for a file
  // that is damaged; `records` receives the record numbers it names.
  std::function<bool(const std::string& fileName, std::vector<int>& records)> CheckProjectFile =
      [](const std::string& f, std::vector<int>& records) { return ::CheckProjectFile(f, records); };
  std::function<void(const std::string& title, const std::string& copyright, const std::string& icon)> SetProjectDefaults =
      [](const std::string& t, const std::string& c, const std::string& i) { ::SetProjectDefaults(t, c, i); };
  // The names of the project's windows, in slot order, and the colours of the
  // fixed and scrolling zones of window slot `index` (0 to 10).
  std::function<std::vector<std::string>()> WindowNames = [] {
    const TProjectData& d = ProjectData();
    const int count = d.WindowCount < 1 ? 1 : d.WindowCount > kWindowSlots ? kWindowSlots : d.WindowCount;
    return std::vector<std::string>(d.Windows.Names.begin(), d.Windows.Names.begin() + count);
  };
  std::function<void(int index, TColor& fixedZone, TColor& scrollingZone)> WindowColours = [](int index, TColor& f, TColor& s) {
    const TRecordFenetres& w = ProjectData().Windows;
    const std::size_t i = index < 0 || index >= kWindowSlots ? 0 : static_cast<std::size_t>(index);
    f = w.FixedZoneColour[i];
    s = w.ScrollingZoneColour[i];
  };
  // Whether the 32-bit WinHelp compiler is configured for the project.
  std::function<bool()> SetWinHelpOutputPaths = [] { return false; };

  // ---- style sheets
  // The main window's style-sheet definitions take the project object's two lists.
  std::function<void()> CopyStyleSheetLists = [] {};
  // A style-sheet file applies to the current output (no conditions, or all hold).
  std::function<bool(const std::string& file)> StyleSheetApplies = [](const std::string&) { return true; };

  // ---- publication
  // Context numbers of topics.
  std::function<int(const std::string& title)> GetTopicMapId = [](const std::string&) { return 0; };
  std::function<void(const std::string& title)> AssignNextMapId = [](const std::string&) {};
  // The topic's version is not above the project's.
  std::function<bool(const std::string& title)> IsTopicVersionIncluded = [](const std::string&) { return true; };
};

TTopicStoreHooks& TopicStoreHooks();
void ResetTopicStoreHooks();
