#pragma once
// The topic store: the one module through which every part of the system reads
// and writes topics. It owns the open ".HDT" file, the record of the topic
// being edited (the current topic), a one-entry cache from a title to its
// record, and the composition of the text shown for the current topic with the
// project's global header and footer.
//
// Topics are known by their title, the text of their node in the topic
// outline (StoreView().IndexRubrique), which carries the record number. Every
// operation by title answers its empty value (an empty text, -1, false, 0, 255
// for the style) for an empty title or one that is not in the project, and
// then writes nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"
#include "project/store/store_host.h"
#include "project/store/store_view.h"
#include "project/store/text_stack.h"
#include "project/store/topic_record.h"
#include "services/ini/ini_file.h"
#include "styles/model/html_css.h"

// The store's lists that the project file fills and writes.
struct TTopicStoreLists {
  TStringList LinkList;           // unsorted
  TStringList PictureList;        // sorted, no duplicates
  TStringList ExtraFiles;         // sorted, no duplicates
  TStringList TabSets;            // 9 lines per tab set
  TStringList Bullets;
  TStringList AccompanyingFiles;
  TStringList Backgrounds;        // 17 lines per background
  TStringList Definitions;
  void Clear();
};
TTopicStoreLists& StoreLists();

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
enum class TProjectFileVerdict { Sound, Missing, NotAProject, Damaged };
TProjectFileVerdict JudgeProjectFile(const std::string& projectFile);
void SaveProject();
void CloseProjectStore();
void CloseTopicStore();
int GetRecordCount();
void ParseGlobalCss(const std::string& text);
void LoadProjectStylesheets();
// The global style sheet: the project's style sheets merged, made once for the program.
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
inline bool GotoTopicIndex(int n) { return LoadTopicByIndex(n); }
void LoadCurrentTopic();
void SaveCurrentTopic();
void SelectTopicNode(int i);
bool SetCurrentTopicText(const std::string& text);

struct TTopicProperties {
  std::string Name, EntryMacros;
  int Style = 1, Window = 0, InContents = 1, Compile = 1, Margin = 0, Screen = 0;
};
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
