#pragma once
// What the toolbox's naming routines (page names, context numbers, script
// paths, footnotes, glossary links) ask of the open project. The toolbox is
// below the project object, so it reaches it through this interface, which
// the project level implements and the composition root installs. The
// default answers as when no project is open: no outline, no folders, no
// caches, nothing defined.
#include <cstdint>
#include <string>
#include <vector>

class TFastStringList;
class TIniFile32;
class TStringList;

class TToolboxProject {
 public:
  virtual ~TToolboxProject() = default;

  // ---- the project
  virtual bool IsOpen() { return false; }
  // The project's name (the section of the application INI named after it).
  virtual std::string ProjectName() { return {}; }
  // The project file's path and folder (ending in "/"); empty when none is open.
  virtual std::string ProjectFile() { return {}; }
  virtual std::string ProjectFolder() { return {}; }
  // The user's work folder, ending in "/"; empty without a project object.
  virtual std::string WorkFolder() { return {}; }
  virtual std::string HomePageName() { return "index"; }
  // The URL separator of page names made from titles, as the project of
  // that section of the application INI sets it.
  virtual std::string UrlSeparator(const std::string& projectSection) { return "_"; }
  // Two lower-case letters of the active language when it is not the
  // project's first language; empty otherwise.
  virtual std::string SecondLanguageCode() { return {}; }
  // The active publication profile; empty when none.
  virtual std::string ActiveProfile() { return {}; }
  // Folders of the linked projects, each ending in "/", in list order.
  virtual std::vector<std::string> LinkedProjectFolders() { return {}; }

  // ---- the topic outline: line 1 is the project, topic lines start at 2
  virtual int OutlineCount() { return 0; }
  virtual std::string OutlineTitle(int line) { return {}; }
  // 1 for a top-level line; 0 outside the outline.
  virtual int OutlineLevel(int line) { return 0; }
  // The line holding the title; 0 when none.
  virtual int OutlineLine(const std::string& title) { return 0; }
  virtual void SetOutlineTitle(int line, const std::string& title) {}
  // Put between a title and its number to make titles unique.
  virtual char OutlineItemSeparator() { return '\\'; }
  // Grows whenever the outline changes (lines added, removed or renamed).
  virtual std::uint64_t OutlineStamp() { return 0; }
  // The title's topic name from the title-to-name map; empty when the map has none.
  virtual std::string TopicName(const std::string& title) { return {}; }
  // The title-to-name map's entry of `oldTitle`, when there is one, moves to `newTitle`.
  virtual void MoveTopicName(const std::string& oldTitle, const std::string& newTitle) {}
  // The topic store follows a rename (keyword sections and per-title data).
  virtual void RenameStoredTopic(const std::string& oldTitle, const std::string& newTitle, int line) {}

  // ---- topics
  virtual std::string TranslatedTitle(const std::string& title) { return title; }
  // The style byte of the topic; 255 for a title the store does not hold.
  virtual int TopicStyle(const std::string& title) { return 255; }
  // The record number of the topic; -1 when the store does not hold it.
  virtual int TopicRecord(const std::string& title) { return -1; }
  // True for a generated (dynamic) topic.
  virtual bool IsDynamicTopic(const std::string& title) { return false; }
  // The page path with the topic's page-file properties applied (its
  // "_FILEEXT_" extension, header and footer).
  virtual std::string ApplyPageFileProperties(const std::string& title, const std::string& path) { return path; }
  // The object property "_AlternateTitle_" of the topic.
  virtual std::string AlternateTitle(const std::string& title) { return {}; }

  // ---- stores
  // The per-topic properties file (".BRO"); nullptr without a project.
  virtual TIniFile32* TopicProperties() { return nullptr; }
  // The project's cache of topic page paths; nullptr: nothing is cached.
  virtual TFastStringList* HtmlPathCache() { return nullptr; }
  // The project's sorted path cache (scripts, pictures, project files).
  virtual TFastStringList* PathCache() { return nullptr; }
  // The title-to-name lines of another registered project ("title=name");
  // false when its project file cannot be found or read.
  virtual bool OtherProjectTopicNames(const std::string& project, TStringList& lines) { return false; }

  // ---- styles, windows and pictures of the project file
  // Style name i of the project file (0 contents title, 1 contents text, 5
  // topic title, 6 topic text, 7 title, 8 text; the others are bullets).
  virtual std::string ProjectStyleName(int index) { return {}; }
  // The number of WinHelp windows the project defines and the main window's background.
  virtual int WinHelpWindowCount() { return 0; }
  virtual std::int32_t WinHelpMainBackground() { return 0xFFFFFF; }
  // The picture list's entries; the file of entry n; the file a picture name stands for.
  virtual std::vector<std::string> PictureNames() { return {}; }
  virtual std::string PicturePathAt(int n) { return {}; }
  virtual std::string ResolvePicture(const std::string& name) { return name; }

  // ---- glossary
  // True when the project defines the term in its glossary.
  virtual bool IsGlossaryTerm(const std::string& term) { return false; }
  // Records that the page links to the term (each page once per term).
  virtual void AddGlossaryTermPage(const std::string& term, const std::string& page) {}

  // ---- log
  // A note for the author in the compile log (two names that fold to one).
  virtual void LogNote(const std::string& text) {}
};

// The installed project, else the default above.
TToolboxProject& ToolboxProject();
// Installs the implementation (nullptr puts the default back); not owned.
void SetToolboxProject(TToolboxProject* project);
