#pragma once
// The topic store: the one object through which every part of the system reads
// and writes a project's topics. It owns the open ".HDT" file, the record of
// the topic being edited (the current topic), a one-entry cache from a title to
// its record, the composition of the text shown for the current topic with the
// project's global header and footer, the values and lists the project file
// carries, and the outlines the main window shows. Each project object owns
// one; the free routines at the end of this header (and of topic_creation.h,
// link_list.h and project_file.h) act on the active one, TopicStore().
//
// Topics are known by their title, the text of their node in the topic
// outline (TopicStore().IndexRubrique), which carries the record number. Every
// operation by title answers its empty value (an empty text, -1, false, 0, 255
// for the style) for an empty title or one that is not in the project, and
// then writes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"
#include "project/store/global_pages.h"
#include "project/store/outline.h"
#include "project/store/project_data.h"
#include "project/store/project_file_access.h"
#include "project/store/store_edit.h"
#include "project/store/store_host.h"
#include "project/store/store_view.h"
#include "project/store/text_stack.h"
#include "project/store/topic_record.h"
#include "services/ini/ini_file.h"
#include "styles/model/html_css.h"

// The store's lists that the project file fills and writes.
struct TTopicStoreLists {
  TStringList LinkList;     // unsorted
  TStringList PictureList;  // sorted, no duplicates
  TStringList ExtraFiles;   // sorted, no duplicates
  TStringList TabSets;      // 9 lines per tab set
  TStringList Bullets;
  TStringList AccompanyingFiles;
  TStringList Backgrounds;  // 17 lines per background
  TStringList Definitions;
  void Clear();
};
// What opening the project file would meet, found before anything is
// closed, made or registered for it: the file is missing; it is not a
// project file at all (another kind of file renamed ".TBX"); it is a
// project whose files are not sound (ProjectFilesSound, with the store
// beside it); or it can be opened.
enum class TProjectFileVerdict { Sound, Missing, NotAProject, Damaged };

struct TTopicProperties {
  std::string Name, EntryMacros;
  int Style = 1, Window = 0, InContents = 1, Compile = 1, Margin = 0, Screen = 0;
};

// The settings of a new topic, shared by the routines that add one to the outlines.
struct TNewTopic {
  std::string Macros;
  int Style = 1, Window = 0, Margin = 0, Screen = 0;
  const TStringList* Lines = nullptr;
  bool InContents = true, Compile = true;
};
// Where CreateTopic puts the new topic:
// - Under: as the last child of item `node` in both outlines, then selected;
// - After: the caller has put the title's item into the topic outline before
//   item `node`; the index outline gets the record number at the same place
//   and the item before the selected one is selected.
enum class TTopicPlace { Under, After };
class TProjectLineReader;

class TTopicStore {
 public:
  TTopicStore();
  ~TTopicStore();
  TTopicStore(const TTopicStore&) = delete;
  TTopicStore& operator=(const TTopicStore&) = delete;

  // ---------------------------------------------------------------- models
  TOutline IndexRubrique;  // topic outline: titles, record number in Data, state bits
  TOutline tslindex;       // index outline: record numbers as text
  TStringList TitleMap;    // "title=name" lines

  // ---------------------------------------------------------------- what the store works with
  // The view installed (the main window's), else the store's headless one.
  TTopicStoreView& View();
  // Installs a view (nullptr goes back to the store's own); not owned.
  void SetView(TTopicStoreView* view);
  // Whether a view other than the store's own is installed.
  bool HasInstalledView() const { return view_ != nullptr; }
  // The host installed, else the one that answers as when there is no project object.
  TTopicStoreHost& Host();
  void SetHost(TTopicStoreHost* host);
  // The project-file access installed (tests' stand-ins), else this store's routines.
  TProjectFileAccess& FileAccess();
  void SetFileAccess(TProjectFileAccess* access);
  // Takes over the view, host and access installed on `other` (the store
  // this one replaces as the active store, or the one it hands back to), for
  // those this store has none installed; `other` keeps none of those taken,
  // so that no installed object is known to two stores.
  void TakeInstalledFrom(TTopicStore& other);

  // Whether the open project was sound when it was opened, and so is held to
  // its invariants after every change; and the operations that change topics
  // under way (TStoreChangeCheck).
  bool InvariantsHeld = false;
  int ChangesUnderWay = 0;

  // ---------------------------------------------------------------- edits
  // Every change of the project runs inside BeginEdit/CommitEdit (nestable).
  // The outermost commit writes the project file when the edit changed what
  // it holds and announces the change to the observers with the next
  // revision; when anything inside failed, the store file, the project file
  // and the store's models are left as they were before the outermost
  // BeginEdit, nothing is announced, and the result carries the message.
  // The outline repaints once per outermost edit.
  // `textOnly`: the edit writes topics' texts and records but changes neither
  // the outlines nor the lists, which a failure then need not put back (their
  // copy would cost a large project more than the write itself).
  void BeginEdit(bool textOnly = false);
  TStoreResult CommitEdit();
  std::uint64_t Revision() const { return edits_.Revision(); }
  bool InEdit() const { return edits_.InEdit(); }
  // Whether something inside the open edit failed: its commit will undo it.
  bool EditFailed() const { return edits_.Failed(); }
  void AddObserver(TTopicStoreObserver* observer) { edits_.AddObserver(observer); }
  void RemoveObserver(TTopicStoreObserver* observer) { edits_.RemoveObserver(observer); }
  // Tells the observers (the installed view among them) what went wrong, for
  // the view to show: the store itself shows nothing.
  void AnnounceError(const std::string& message) { edits_.AnnounceError(message); }
  // What the open edit changed (a change outside any edit is one of its own).
  TStoreResult Note(TStoreChange kind, int record = -1) { return edits_.Note(kind, record); }
  // The open edit failed: its outermost commit undoes it.
  void Fail(std::string message) { edits_.Fail(std::move(message)); }
  // The edit changed what the project file holds (outline, lists, pages): its
  // outermost commit writes the project file, when the project has one. A new
  // project gets its project file when it is saved (`save`), as always.
  void MarkProjectChanged(bool save = false) {
    projectChanged_ = true;
    if (save) projectSave_ = true;
  }
  // The result of the last outermost edit that failed, for the ui callers of
  // routines that answer no result of their own; cleared by TakeLastEditResult.
  const TStoreResult& LastEditResult() const { return lastFailure_; }
  TStoreResult TakeLastEditResult() { return std::exchange(lastFailure_, TStoreResult::Success()); }
  // Test hook: the next `n` file writes of the project file's group (".RUB",
  // ".RIX", ".TBX") succeed, the following one fails as a full disk would.
  // -1 (the default) never fails.
  void FailProjectWritesAfter(int n) { projectWritesLeft_ = n; }
  // Moves topic item `source` (with its subtree) next to item `target` in both
  // outlines, the current topic saved first and the project file written, as
  // one edit. The moved item's new index, 0 when nothing moved (the edit
  // failed too: its message is in LastEditResult).
  int MoveTopic(int source, int target, TOutline::TMovePlace place);

  TTopicStoreLists& StoreLists();
  TGlobalPages& GlobalPages();
  bool GotoTopicIndex(int n) { return LoadTopicByIndex(n); }

  // ---------------------------------------------------------------- lifecycle
  void InitTopicStore();
  void FreeTopicStore();
  // Opens the store of the project whose path and name without extension is
  // `base` (creating an empty store for a new project). False when opening
  // failed, a project file that is not read as one included; the store is then
  // closed again and no file of the project is changed beyond its ".INI". Files
  // that are not sound (ProjectFilesSound) are refused before anything is
  // written, the ".INI" included.
  bool OpenTopicStore(const std::string& base);
  // Whether the files of the project `base` are whole enough to open and to be
  // kept as its recovery copies: the store holds whole records; the project file
  // passes its structure check; every record it names, and every chain of
  // continuation records from them, lies inside the store. Costs the project
  // file, the store's size and the chain fields of the records named, not the
  // topics' texts. True for a new project (neither file), false for a project
  // file whose store is missing.
  bool ProjectFilesSound(const std::string& base);
  // The same check on a store and a project file named freely (files written
  // under temporary names before they replace a project's own).
  bool ProjectFilesSoundAt(const std::string& storeName, const std::string& projectName);
  // What opening the project file would meet, found before anything is
  // closed, made or registered for it: the file is missing; it is not a
  // project file at all (another kind of file renamed ".TBX"); it is a
  // project whose files are not sound (ProjectFilesSound, with the store
  // beside it); or it can be opened.
  TProjectFileVerdict JudgeProjectFile(const std::string& projectFile);
  TStoreResult SaveProject();
  void CloseProjectStore();
  void CloseTopicStore();
  int GetRecordCount();
  void ParseGlobalCss(const std::string& text);
  void LoadProjectStylesheets();
  // The global style sheet: the project's style sheets merged.
  THtmlCss& GlobalStyleSheet();

  bool IsProjectOpen();
  const std::string& ProjectBase();
  const std::string& ProjectFileName();  // base + ".TBX", lower case
  TIniFile32* ProjectIni();              // base + ".INI"
  // The project's ".cfg" INI: opened by the project-file reader, freed on close.
  TIniFile32* ProjectCfgIni();
  void SetProjectCfgIni(std::unique_ptr<TIniFile32> ini);
  // Head of the chain of deleted records (-1 when empty); the project file keeps it.
  int GetDeletedChainHead();
  void SetDeletedChainHead(int record);
  // The open store file itself, for the parts of the store that read and write
  // records directly.
  TTopicFile& StoreFile();
  // Linked projects, page separator and working time kept from the application INI.
  const std::string& LinkedProjects();
  const std::string& HtmlSeparator();
  // The separator edited by the author; kept with the linked projects when they are saved.
  void SetHtmlSeparator(const std::string& separator);

  // ---------------------------------------------------------------- current topic
  int GetCurrentTopicIndex();
  bool LoadTopicByIndex(int n);
  void LoadCurrentTopic();
  TStoreResult SaveCurrentTopic();
  void SelectTopicNode(int i);
  bool SetCurrentTopicText(const std::string& text);

  void GetCurrentTopicProperties(TTopicProperties& props);
  void SetCurrentTopicProperties(const TTopicProperties& props);
  int GetCurrentTopicStyle();
  void ShowTopicHeader(int style, int inContents, int compile, int node);
  void ClearProtectionMark();
  void PopCurrentText();
  // `flag` is set to 1.
  void LoadCurrentTextFromFile(const std::string& file, int& flag);
  void ShowCurrentTextInMemo();
  void TakeCurrentTextFromMemo();

  // The composed text of the current topic and its length plus one.
  const std::string& CurrentText();
  void SetCurrentText(const std::string& text);
  int CurrentTextLength();
  const std::string& CurrentCreated();
  const std::string& CurrentModified();
  const std::string& CurrentVersion();
  bool CurrentTopicProtected();
  bool LoadFailed();
  // Makes the next SaveCurrentTopic write even an unchanged text, keeping `Modified`.
  void SetForceSave(bool on);
  const std::string& GlobalHeader();
  const std::string& GlobalFooter();
  void SetGlobalHeaderFooter(const std::string& header, const std::string& footer);
  // The current topic buffer, as last read or written.
  const TTopicRecord& CurrentTopicRecord();
  TIOTexte& TextStack();

  // ---------------------------------------------------------------- by title
  int GetTopicRecord(const std::string& title);
  void ResetTitleCache();
  void ClearTitleCache();
  std::string ReadTopicText(const std::string& title);
  bool ReadTopicTextByTitle(const std::string& title, std::string& text);
  bool ReadTopicWithProperties(const std::string& title, std::string& text, TColor& fixedZone, TColor& scrollingZone,
                               int& inContents, int& style, int& margin, int& screen);
  bool WriteTopicText(const std::string& title, const std::string& text);
  int GetTopicStyle(const std::string& title);
  void SetTopicStyle(const std::string& title, int style);
  bool GetTopicStyleAndCompile(const std::string& title, int& style, int& compile);
  int GetTopicCompileInfo(const std::string& title, int& style, bool& inContentsAndCompiled);
  bool GetTopicHeadingAndToc(const std::string& title, bool& heading);
  bool IsTopicInToc(const std::string& title);
  bool IsTopicCompiled(const std::string& title);
  void SetTopicCompiled(const std::string& title, bool compiled);
  void SetTopicCompileValue(const std::string& title, std::uint8_t value);
  void SetTopicInToc(const std::string& title, bool inContents);
  // Each argument: 0 clears, 1 sets, anything else leaves the byte as it is.
  void SetTopicFlags(const std::string& title, int contents, int compile);
  bool IsTopicProtected(const std::string& title);
  void SetTopicProtected(const std::string& title, bool isProtected);
  void GetTopicMarginAndScreen(const std::string& title, int& margin, int& screen);
  void SetTopicMargin(const std::string& title, int margin);
  void SetTopicScreen(const std::string& title, int screen);
  int GetTopicWindowIndex(const std::string& title);
  void GetTopicWindowInfo(const std::string& title, TColor& fixedZone, TColor& scrollingZone);
  void SetTopicWindow(const std::string& title, const std::string& windowName);
  void AddTopicMacro(const std::string& title, const std::string& macro);
  std::string GetTopicDate(const std::string& title, bool created);
  bool GetTopicDates(const std::string& title, std::string& created, std::string& modified);
  void SetTopicDate(const std::string& title, const std::string& date, bool created);
  std::string GetTopicVersion(const std::string& title);
  void SetTopicVersion(const std::string& title, const std::string& version);
  std::string GetTopicTitleOfRecord(const std::string& number);

  // ---------------------------------------------------------------- by record number
  std::string GetTopicNameAt(int n);
  std::string ReadTextAt(int n);
  // False when n is not a record of the store or the text could not be written.
  bool WriteTextAt(int n, const std::string& text);
  int GetNodeRecord(int i);
  // The chain reader: empty for n outside the file and for continuation records;
  // in another language than the first, the translation of the topic.
  std::string ReadTopicChain(TTopicFile& file, TTopicRecord& buffer, int n);
  // The chain writer; `buffer` holds record n's other fields and receives the
  // record as written. False (and the user told) when the text could not be
  // written; the old text then stays readable.
  bool WriteTopicChain(TTopicFile& file, TTopicRecord& buffer, int n, const std::string& text, int isProtected,
                       std::uint16_t reservedWord, const std::string& created, const std::string& version);
  std::string ReadOtherStoreTopic(const std::string& storeFile, int n);

  // Re-reads the current topic buffer when n is the current record (after a
  // write to record n made directly on the file).
  void ReloadCurrentRecordIf(int n);

  // Set when the last chain read was cut because its links were damaged.
  bool LastReadDamaged();
  // The topic on show was written by title since it was loaded (a script, a
  // replacement through the project): whoever shows it loads it again.
  bool CurrentTopicStale() const;

  // ---------------------------------------------------------------- creation
  // Each returns the new record number, or -1 when the record could not be
  // written (the user is told).
  int AppendTopicRecord(const std::string& title, const std::string& name, const std::string& macros, int style,
                        int window, int margin, int screen, const TStringList* lines, bool inContents, bool compile);
  int AppendGlobalPageRecord(const std::string& name, const std::string& text);
  int AppendEmptyTopicRecord(const std::string& name);
  int NewCurrentTopicRecord(const std::string& title, const std::string& name, bool compile, bool inContents,
                            const TStringList* lines, int screen, int margin, int window, int style,
                            const std::string& macros);

  // Each returns the new topic-outline item, or -1 when no record could be written.
  int AddTopic(const std::string& title, int node, const std::string& name, const TNewTopic& topic);
  // `title` receives the title used (made unique with the outline's separator and a number).
  int AddTopicUnique(std::string& title, int node, std::string name, const TNewTopic& topic);
  int AddTopicNamed(const std::string& title, int node, std::string& name, const TNewTopic& topic);
  // Saves a new current topic (an empty title takes the name) and places it.
  int CreateTopic(const std::string& title, int node, const std::string& name, const TNewTopic& topic,
                  TTopicPlace place);
  int CreateTopicUnder(const std::string& title, int node, const std::string& name, const TNewTopic& topic);
  int CreateTopicAfter(const std::string& title, int node, const std::string& name, const TNewTopic& topic);

  // Takes topic-outline item `node` and everything below it out of the outlines;
  // each topic's record goes onto the chain of deleted records.
  TStoreResult DeleteTopic(int node);
  // The name of record n and the next record on the deleted chain.
  void ReadDeletedRecord(int n, std::string& name, int& nextDeleted);
  // Puts deleted record n back as the last child of `node` under `title`,
  // unlinking it from the deleted chain. `predecessor` and `successor` are the
  // caller's view of the chain around n; the chain itself is what counts.
  TStoreResult RestoreDeletedTopic(int node, int n, int predecessor, int successor, const std::string& title);

  TStoreResult ReplaceInTopic(const std::string& oldText, const std::string& newText, int n);
  TStoreResult RenameTopicName(const std::string& oldName, const std::string& newName, int node);

  // ---------------------------------------------------------------- link list
  // Wraps the editor's selection in a link to the topic of outline node `node`
  // and records it (nothing for a heading); a selection of 100 characters or
  // more is left alone, and the answer carries "Lien trop long !" for the
  // caller to show.
  TStoreResult InsertTopicLink(int node);
  // Wraps the selection in a link to `target` (",:" + target), recording
  // nothing; a selection too long fails as above.
  TStoreResult InsertLinkMarkup(const std::string& target);
  // Records a link from one outline node's topic to another's unless the list
  // already holds that very entry.
  void RegisterTopicLink(const std::string& caption, const std::string& prefix, int sourceNode, int targetNode);
  // Records a link of the current topic made in the main source editor.
  void RegisterEditorLink(const std::string& caption, const std::string& markup, int targetRecord);
  // Replaces the selected link markup by its caption, removing its entry;
  // UnlinkSelectionEx keeps the target part of a link without an entry when
  // the selection holds ":".
  void UnlinkSelection();
  void UnlinkSelectionEx();
  // Removes the entries of a record: links to it are turned back into their
  // captions in the topics that hold them; its own links are forgotten.
  void UnregisterLinksOf(int record);

  // The markup put before a topic's text when it is shown or published:
  // "<<GBL()>>", one "<<REF(x)>>" per line of the settings store's stream
  // "Projet.nosource" (components shown on every page without source),
  // "<<GBL(END)>>", then one "<<REF(x)>>" per line of the topic's own stream
  // (its record number + ".nosource"). Only "<<GBL()>><<GBL(END)>>" for an
  // empty title or when the project has no settings store.
  std::string GetNoSourcePrefix(const std::string& title);
  // The same two groups of references, without the global block's codes, from
  // another project's settings store (the store file's name with ".rvr") for
  // record n.
  std::string GetStoreNoSourceRefs(const std::string& storeFile, int n);

  // ---------------------------------------------------------------- project file
  // The project data of the open project.
  TProjectData& ProjectData();

  // Resets the project data to a new project's defaults and empties the store's
  // link, picture and extra-file lists, the lists of sections 6, 7, 8, 9 and 12
  // (the bullets get the five default ones), the title-to-name map, the field
  // values and the global pages.
  void SetProjectDefaults(const std::string& title, const std::string& copyright, const std::string& iconFile);

  // Reads the project file into the project data, the store's lists and the
  // outlines, and opens the project's ".cfg" INI; true when the file was read
  // as a project file. A missing file fails with the message the caller shows
  // the author; other failures to open it raise.
  TStoreResult ReadProjectFile(const std::string& fileName);
  // Whether the file is whole, checked before a project opens, without reading
  // it into the project: the header; every counted list and every section up to
  // the last, each complete; the outline lines in a shape the writer makes (the
  // root first, no line deeper than the one before by more than one level); a
  // number on each record-number line; a line end at the end of the file; no
  // NUL byte. `records` receives the record numbers the file names for its
  // topics and global pages. A file of the old format (window count 0) ends its
  // structure with the window count.
  bool CheckProjectFile(const std::string& fileName, std::vector<int>& records);
  // Whether the file begins with a project file's first line (this format's or
  // the old one's), read without taking more of the file than that line: a
  // file of another kind renamed ".TBX" is told apart from a damaged project.
  bool HasProjectFileHeader(const std::string& fileName);
  // Writes the whole file (and the ".RUB" and ".RIX" outline dumps); raises
  // EInOutError when it cannot be written, leaving the old file.
  void WriteProjectFile(const std::string& fileName);

  // The window slot of that name (exact comparison), 0 when none matches.
  int GetWindowIndex(const std::string& name);
  // Each index-outline item's number (0 when not a number) into the record
  // number of the topic item at the same position, from item 2.
  void ApplyRecordNumbers();
  // Each topic item's record number as the text of the index-outline item at the
  // same position, from item 2; an index outline of another shape is rebuilt
  // in the topic outline's shape first.
  void StoreRecordNumbers();
  // The state bits of every topic item, from the store.
  void RefreshTopicNodeFlags();

  // Another project's file, read in part. Each answers with the same message
  // as ReadProjectFile when the file does not exist, for the caller to show.
  // The record-number lines of section 2; true when the file is a project file.
  TStoreResult ReadProjectRecordList(TStringList& list, const std::string& fileName);
  // The outline lines of section 2 (tabs kept), through the text cache; true
  // when the list is not empty or the file was read.
  TStoreResult ReadProjectTopicList(TStringList& list, const std::string& fileName);
  // "title=name" for every topic of the outline, the names from section 20
  // (a title without one is its own name), through the text cache.
  TStoreResult ReadProjectTopicNames(TStringList& list, const std::string& fileName);

 private:
  struct TStoreState;
  TStoreState& S();
  TTopicStoreView& V() { return View(); }
  TTopicStoreHost& H() { return Host(); }
  // The core's helpers.
  bool FirstLanguage();
  int BackgroundCount();
  std::string TitleOfRecord(int n);
  std::string ReadChainRaw(TTopicFile& file, TTopicRecord& buffer, int n);
  bool ReadRecord(int n, TTopicRecord& rec);
  void WriteRecord(int n, const TTopicRecord& rec);
  int RecordOfTitle(const std::string& title, TTopicRecord& rec);
  template <typename Change>
  void ModifyByTitle(const std::string& title, Change change);
  int TopicItemOf(const std::string& title);
  void ComposeCurrentText(const std::string& body, bool markEndOfBody);
  void WriteAppIniValues();
  void ReadAppIniValues();
  void EnsureListsConfigured();
  void SetTopicNodeBit(const std::string& title, int bit, bool on);
  // The creation routines' helpers.
  int AppendRecord(TTopicRecord& rec, const std::string& text);
  std::vector<int> DeletedChain();
  // The link list's helpers.
  TStoreResult TakeSelection(std::string& selection);
  void Unlink(bool keepTarget);
  // The project file's helpers.
  TProjectData& Data() { return data_; }
  TOutline& Topics() { return IndexRubrique; }
  TOutline& Index() { return tslindex; }
  void ResetProjectValues(const std::string& title, const std::string& copyright, const std::string& iconFile);
  void TitleMapFromTitles();
  bool ReadHeader(TProjectLineReader& in);
  void ReadSection2(TProjectLineReader& in, const std::string& fileName);
  void ReadSection3(TProjectLineReader& in, bool& titleRead, bool& copyrightRead, bool& iconRead, bool& headRead);
  bool ReadSection4(TProjectLineReader& in);
  void ReadSections5To22(TProjectLineReader& in);

  // The store's side of its edits: the copy a failed edit puts back, and the
  // project file written by a successful one.
  class TSnapshot;
  class TEditSnapshotter : public TStoreSnapshotter {
   public:
    explicit TEditSnapshotter(TTopicStore& store);
    ~TEditSnapshotter() override;
    void Take() override;
    void Restore() override;
    void Drop() override;
    bool TextOnly = false;

   private:
    TTopicStore& store_;
    std::unique_ptr<TSnapshot> copy_;
  };
  class TEditWriter : public TStoreCommitWriter {
   public:
    explicit TEditWriter(TTopicStore& store) : store_(store) {}
    bool WriteCommitted(std::string& error) override;

   private:
    TTopicStore& store_;
  };
  // The routines' bodies, inside the edits their public members open.
  void SaveCurrentTopicNow();
  void SaveProjectNow();
  void DeleteTopicNow(int node);
  void RestoreDeletedTopicNow(int node, int n, const std::string& title);
  // A failure the author must hear of: kept as the last result and shown.
  void Report(const std::string& message);
  // Fails the open edit with `message`; outside any edit, reports it.
  void FailEdit(const std::string& message);
  // Counts down FailProjectWritesAfter; false when this write is to fail.
  bool ProjectWriteAllowed();

  // What the store holds of its project; the view, host and access installed
  // (not owned), else the store's own.
  std::unique_ptr<TStoreState> state_;
  TTopicStoreView ownView_;
  TTopicStoreView* view_ = nullptr;
  TTopicStoreHost ownHost_;
  TTopicStoreHost* host_ = nullptr;
  TProjectFileAccess ownAccess_{this};
  TProjectFileAccess* access_ = nullptr;
  TProjectData data_;
  TGlobalPages pages_{this};
  THtmlCss globalSheet_;
  TEditSnapshotter snapshotter_{*this};
  TEditWriter writer_{*this};
  TStoreEditLog edits_;
  bool projectChanged_ = false;
  bool projectSave_ = false;
  TStoreResult lastFailure_;
  int projectWritesLeft_ = -1;
};

// One edit of a store for the length of a scope: begun on construction;
// committed by Commit, or on leaving the scope (an early return of a routine
// that found nothing to do), and failed and undone when an exception leaves it.
class TTopicStoreEdit {
 public:
  explicit TTopicStoreEdit(TTopicStore& store, bool textOnly = false);
  ~TTopicStoreEdit();
  TTopicStoreEdit(const TTopicStoreEdit&) = delete;
  TTopicStoreEdit& operator=(const TTopicStoreEdit&) = delete;
  TStoreResult Commit();

 private:
  TTopicStore& store_;
  int exceptions_;
  bool ended_ = false;
};

// The active store: the open project's (its project object installs it), else
// a store of the program's own, which serves tools and tests without a
// project object.
TTopicStore& TopicStore();
// Makes `store` the active store (nullptr puts the program's own back); not owned.
void SetTopicStore(TTopicStore* store);

// ---------------------------------------------------------------- the routines of the active project's store
// Each acts on TopicStore(), for the callers that work on the open project.
inline TTopicStoreLists& StoreLists() { return TopicStore().StoreLists(); }
inline bool GotoTopicIndex(int n) { return TopicStore().GotoTopicIndex(n); }
inline void InitTopicStore() { return TopicStore().InitTopicStore(); }
inline void FreeTopicStore() { return TopicStore().FreeTopicStore(); }
inline bool OpenTopicStore(const std::string& base) { return TopicStore().OpenTopicStore(base); }
inline bool ProjectFilesSound(const std::string& base) { return TopicStore().ProjectFilesSound(base); }
inline bool ProjectFilesSoundAt(const std::string& storeName, const std::string& projectName) {
  return TopicStore().ProjectFilesSoundAt(storeName, projectName);
}
inline TProjectFileVerdict JudgeProjectFile(const std::string& projectFile) {
  return TopicStore().JudgeProjectFile(projectFile);
}
inline TStoreResult SaveProject() { return TopicStore().SaveProject(); }
inline void CloseProjectStore() { return TopicStore().CloseProjectStore(); }
inline void CloseTopicStore() { return TopicStore().CloseTopicStore(); }
inline int GetRecordCount() { return TopicStore().GetRecordCount(); }
inline void ParseGlobalCss(const std::string& text) { return TopicStore().ParseGlobalCss(text); }
inline void LoadProjectStylesheets() { return TopicStore().LoadProjectStylesheets(); }
inline THtmlCss& GlobalStyleSheet() { return TopicStore().GlobalStyleSheet(); }
inline bool IsProjectOpen() { return TopicStore().IsProjectOpen(); }
inline const std::string& ProjectBase() { return TopicStore().ProjectBase(); }
inline const std::string& ProjectFileName() { return TopicStore().ProjectFileName(); }
inline TIniFile32* ProjectIni() { return TopicStore().ProjectIni(); }
inline TIniFile32* ProjectCfgIni() { return TopicStore().ProjectCfgIni(); }
inline void SetProjectCfgIni(std::unique_ptr<TIniFile32> ini) { return TopicStore().SetProjectCfgIni(std::move(ini)); }
inline int GetDeletedChainHead() { return TopicStore().GetDeletedChainHead(); }
inline void SetDeletedChainHead(int record) { return TopicStore().SetDeletedChainHead(record); }
inline TTopicFile& StoreFile() { return TopicStore().StoreFile(); }
inline const std::string& LinkedProjects() { return TopicStore().LinkedProjects(); }
inline const std::string& HtmlSeparator() { return TopicStore().HtmlSeparator(); }
inline void SetHtmlSeparator(const std::string& separator) { return TopicStore().SetHtmlSeparator(separator); }
inline int GetCurrentTopicIndex() { return TopicStore().GetCurrentTopicIndex(); }
inline bool LoadTopicByIndex(int n) { return TopicStore().LoadTopicByIndex(n); }
inline void LoadCurrentTopic() { return TopicStore().LoadCurrentTopic(); }
inline TStoreResult SaveCurrentTopic() { return TopicStore().SaveCurrentTopic(); }
inline void SelectTopicNode(int i) { return TopicStore().SelectTopicNode(i); }
inline bool SetCurrentTopicText(const std::string& text) { return TopicStore().SetCurrentTopicText(text); }
inline void GetCurrentTopicProperties(TTopicProperties& props) { return TopicStore().GetCurrentTopicProperties(props); }
inline void SetCurrentTopicProperties(const TTopicProperties& props) {
  return TopicStore().SetCurrentTopicProperties(props);
}
inline int GetCurrentTopicStyle() { return TopicStore().GetCurrentTopicStyle(); }
inline void ShowTopicHeader(int style, int inContents, int compile, int node) {
  return TopicStore().ShowTopicHeader(style, inContents, compile, node);
}
inline void ClearProtectionMark() { return TopicStore().ClearProtectionMark(); }
inline void PopCurrentText() { return TopicStore().PopCurrentText(); }
inline void LoadCurrentTextFromFile(const std::string& file, int& flag) {
  return TopicStore().LoadCurrentTextFromFile(file, flag);
}
inline void ShowCurrentTextInMemo() { return TopicStore().ShowCurrentTextInMemo(); }
inline void TakeCurrentTextFromMemo() { return TopicStore().TakeCurrentTextFromMemo(); }
inline const std::string& CurrentText() { return TopicStore().CurrentText(); }
inline void SetCurrentText(const std::string& text) { return TopicStore().SetCurrentText(text); }
inline int CurrentTextLength() { return TopicStore().CurrentTextLength(); }
inline const std::string& CurrentCreated() { return TopicStore().CurrentCreated(); }
inline const std::string& CurrentModified() { return TopicStore().CurrentModified(); }
inline const std::string& CurrentVersion() { return TopicStore().CurrentVersion(); }
inline bool CurrentTopicProtected() { return TopicStore().CurrentTopicProtected(); }
inline bool LoadFailed() { return TopicStore().LoadFailed(); }
inline void SetForceSave(bool on) { return TopicStore().SetForceSave(on); }
inline const std::string& GlobalHeader() { return TopicStore().GlobalHeader(); }
inline const std::string& GlobalFooter() { return TopicStore().GlobalFooter(); }
inline void SetGlobalHeaderFooter(const std::string& header, const std::string& footer) {
  return TopicStore().SetGlobalHeaderFooter(header, footer);
}
inline const TTopicRecord& CurrentTopicRecord() { return TopicStore().CurrentTopicRecord(); }
inline TIOTexte& TextStack() { return TopicStore().TextStack(); }
inline int GetTopicRecord(const std::string& title) { return TopicStore().GetTopicRecord(title); }
inline void ResetTitleCache() { return TopicStore().ResetTitleCache(); }
inline void ClearTitleCache() { return TopicStore().ClearTitleCache(); }
inline std::string ReadTopicText(const std::string& title) { return TopicStore().ReadTopicText(title); }
inline bool ReadTopicTextByTitle(const std::string& title, std::string& text) {
  return TopicStore().ReadTopicTextByTitle(title, text);
}
inline bool ReadTopicWithProperties(const std::string& title, std::string& text, TColor& fixedZone,
                                    TColor& scrollingZone, int& inContents, int& style, int& margin, int& screen) {
  return TopicStore().ReadTopicWithProperties(title, text, fixedZone, scrollingZone, inContents, style, margin, screen);
}
inline bool WriteTopicText(const std::string& title, const std::string& text) {
  return TopicStore().WriteTopicText(title, text);
}
inline int GetTopicStyle(const std::string& title) { return TopicStore().GetTopicStyle(title); }
inline void SetTopicStyle(const std::string& title, int style) { return TopicStore().SetTopicStyle(title, style); }
inline bool GetTopicStyleAndCompile(const std::string& title, int& style, int& compile) {
  return TopicStore().GetTopicStyleAndCompile(title, style, compile);
}
inline int GetTopicCompileInfo(const std::string& title, int& style, bool& inContentsAndCompiled) {
  return TopicStore().GetTopicCompileInfo(title, style, inContentsAndCompiled);
}
inline bool GetTopicHeadingAndToc(const std::string& title, bool& heading) {
  return TopicStore().GetTopicHeadingAndToc(title, heading);
}
inline bool IsTopicInToc(const std::string& title) { return TopicStore().IsTopicInToc(title); }
inline bool IsTopicCompiled(const std::string& title) { return TopicStore().IsTopicCompiled(title); }
inline void SetTopicCompiled(const std::string& title, bool compiled) {
  return TopicStore().SetTopicCompiled(title, compiled);
}
inline void SetTopicCompileValue(const std::string& title, std::uint8_t value) {
  return TopicStore().SetTopicCompileValue(title, value);
}
inline void SetTopicInToc(const std::string& title, bool inContents) {
  return TopicStore().SetTopicInToc(title, inContents);
}
inline void SetTopicFlags(const std::string& title, int contents, int compile) {
  return TopicStore().SetTopicFlags(title, contents, compile);
}
inline bool IsTopicProtected(const std::string& title) { return TopicStore().IsTopicProtected(title); }
inline void SetTopicProtected(const std::string& title, bool isProtected) {
  return TopicStore().SetTopicProtected(title, isProtected);
}
inline void GetTopicMarginAndScreen(const std::string& title, int& margin, int& screen) {
  return TopicStore().GetTopicMarginAndScreen(title, margin, screen);
}
inline void SetTopicMargin(const std::string& title, int margin) { return TopicStore().SetTopicMargin(title, margin); }
inline void SetTopicScreen(const std::string& title, int screen) { return TopicStore().SetTopicScreen(title, screen); }
inline int GetTopicWindowIndex(const std::string& title) { return TopicStore().GetTopicWindowIndex(title); }
inline void GetTopicWindowInfo(const std::string& title, TColor& fixedZone, TColor& scrollingZone) {
  return TopicStore().GetTopicWindowInfo(title, fixedZone, scrollingZone);
}
inline void SetTopicWindow(const std::string& title, const std::string& windowName) {
  return TopicStore().SetTopicWindow(title, windowName);
}
inline void AddTopicMacro(const std::string& title, const std::string& macro) {
  return TopicStore().AddTopicMacro(title, macro);
}
inline std::string GetTopicDate(const std::string& title, bool created) {
  return TopicStore().GetTopicDate(title, created);
}
inline bool GetTopicDates(const std::string& title, std::string& created, std::string& modified) {
  return TopicStore().GetTopicDates(title, created, modified);
}
inline void SetTopicDate(const std::string& title, const std::string& date, bool created) {
  return TopicStore().SetTopicDate(title, date, created);
}
inline std::string GetTopicVersion(const std::string& title) { return TopicStore().GetTopicVersion(title); }
inline void SetTopicVersion(const std::string& title, const std::string& version) {
  return TopicStore().SetTopicVersion(title, version);
}
inline std::string GetTopicTitleOfRecord(const std::string& number) {
  return TopicStore().GetTopicTitleOfRecord(number);
}
inline std::string GetTopicNameAt(int n) { return TopicStore().GetTopicNameAt(n); }
inline std::string ReadTextAt(int n) { return TopicStore().ReadTextAt(n); }
inline bool WriteTextAt(int n, const std::string& text) { return TopicStore().WriteTextAt(n, text); }
inline int GetNodeRecord(int i) { return TopicStore().GetNodeRecord(i); }
inline std::string ReadTopicChain(TTopicFile& file, TTopicRecord& buffer, int n) {
  return TopicStore().ReadTopicChain(file, buffer, n);
}
inline bool WriteTopicChain(TTopicFile& file, TTopicRecord& buffer, int n, const std::string& text, int isProtected,
                            std::uint16_t reservedWord, const std::string& created, const std::string& version) {
  return TopicStore().WriteTopicChain(file, buffer, n, text, isProtected, reservedWord, created, version);
}
inline std::string ReadOtherStoreTopic(const std::string& storeFile, int n) {
  return TopicStore().ReadOtherStoreTopic(storeFile, n);
}
inline void ReloadCurrentRecordIf(int n) { return TopicStore().ReloadCurrentRecordIf(n); }
inline bool LastReadDamaged() { return TopicStore().LastReadDamaged(); }
