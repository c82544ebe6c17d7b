/*
 * Keeps one open project in memory: the record file of topic texts, the outline IndexRubrique with
 * its parallel outline tslindex, the current topic's record buffer and composed text, and
 * per-project settings. Opening first checks the files with ProjectFilesSound, then reads or
 * creates them and announces ProjectOpened inside an edit. Closing clears each piece of state and
 * announces ProjectClosed only when a project was open. A title resolves to a record through a
 * cached title, an id look-up or the outline item's Data, and the by-title setters read, change
 * and write one record through ModifyByTitle. Changes are grouped in edits: the outermost
 * BeginEdit snapshots memory, and the outermost CommitEdit releases the outlines and lets
 * TEditWriter write the project file once.
 */
#include "project/store/topic_store.h"

#include <QCryptographicHash>
#include <QByteArray>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <utility>

#include "services/ini/app_ini.h"
#include "project/store/end_of_body.h"
#include "project/store/store_invariants.h"
#include "project/store/topic_chain.h"
#include "project/store/topic_rules.h"
#include "services/messages/message_table.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "services/toolbox/dates.h"
#include "services/projects/topic_node_flags.h"

namespace {
// The bare phrase that ComposeCurrentText looks for alongside the full fixed-zone marker.
constexpr const char* kNoFixedZone = "DEBUT ZONE FIXE";
// The global header is inserted right after this marker when the composed text contains it.
constexpr const char* kFixedZoneMarker = "<<DEBUT ZONE FIXE>>";
}  // namespace

// What the store keeps of its open project between calls.
struct TTopicStore::TStoreState {
  // The store's record file; it is closed whenever no project is open.
  TTopicFile file;
  std::string base;
  std::string projectFileName;
  // The record number of the topic on show, or -1 for none. A failed load also sets it back to -1.
  int current = -1;
  // The head record of the current topic as last read or written. WriteRecord and the text writers
  // keep it in step with the file.
  std::unique_ptr<TTopicRecord> currentBuffer;
  // A record buffer kept between calls, used only by ReadTopicTextByTitle.
  std::unique_ptr<TTopicRecord> scratch;
  std::string cachedTitle;
  int cachedRecord = -1;
  // GetTopicRecord trusts the cached title and record only while the outline's ChangeCount still
  // equals this value.
  std::uint64_t cachedOutlineChanges = 0;
  // The last title looked up by text. TitleOfRecord uses it to name a record that is not the
  // cached one.
  std::string lookupTitle;
  std::string currentText;
  // Always the text length plus one, so an empty text gives 1.
  int currentTextLength = 1;
  // The editor text as it was loaded or last saved. SaveCurrentTopicNow compares the editor
  // against it to decide whether to write.
  std::string snapshot;
  // The MD5 of the main-language text, stored with a translation so that a later load can tell
  // when the translation has fallen behind.
  std::string mainDigest;
  // Dates carry a "C:" or "M:" prefix; LoadTopicByIndex stamps the current time when the stored
  // value lacks it.
  std::string created, modified, version;
  bool protectedFlag = false;
  std::uint16_t reservedWord = 0;
  // Set by a failed LoadTopicByIndex. While it is set, SaveCurrentTopicNow writes nothing, so a
  // topic that never loaded is not overwritten.
  bool loadFailed = false;
  // Makes one save go ahead with unchanged text and without a new modified date. The save clears
  // it.
  bool forceSave = false;
  std::string globalHeader, globalFooter;
  std::unique_ptr<TIniFile32> projectIni;
  std::unique_ptr<TIniFile32> cfgIni;
  bool projectOpen = false;
  // The head of the deleted-record chain; -1 means the chain is empty.
  int deletedHead = -1;
  // The work time read from the settings. The current session's time, Now() minus startTime, is
  // added to it when the values are written back.
  TDateTime workTime = 0;
  TDateTime startTime = 0;
  std::string linkedProjects;
  std::string htmlSeparator;
  bool winHelp32 = false;
  // Set by ReadChainRaw when the last chain read was damaged, and cleared at the start of every
  // read.
  bool lastDamaged = false;
  // The current topic's record was written by title behind the editor.
  bool currentStale = false;
  TIOTexte textStack;
  TTopicStoreLists lists;

  // Both record buffers exist from construction on, so the code can dereference them without a
  // null check.
  TStoreState() {
    currentBuffer = std::make_unique<TTopicRecord>();
    scratch = std::make_unique<TTopicRecord>();
    ClearTopicRecord(*currentBuffer);
    ClearTopicRecord(*scratch);
  }
};

namespace {
std::string NowStamp() { return DateTimeToStr(Now()); }

// Hashes the exact bytes of the text and returns lower-case hex via Qt. This is what is compared
// against the digest stored with a translation.
std::string Md5Hex(const std::string& text) {
  return QCryptographicHash::hash(QByteArray(text.data(), static_cast<qsizetype>(text.size())), QCryptographicHash::Md5)
      .toHex()
      .toStdString();
}

// Adds owner write permission before the file is opened. Errors go into ec and are ignored, so a
// file that stays read-only fails later when it is written.
void ClearReadOnly(const std::string& path) {
  if (!FileExists(path)) return;
  std::error_code ec;
  std::filesystem::permissions(FsPath(path), std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                               ec);
}

}  // namespace

bool TTopicStore::FirstLanguage() { return H().IsFirstLanguage(); }

// The backgrounds list is counted in groups of 17 lines, so 34 lines give 2 and a partial group is
// not counted.
int TTopicStore::BackgroundCount() { return S().lists.Backgrounds.Count() / 17; }

// The title that names record n for the translation look-up: the cached title
// when n is the cached record, else the look-up title, else the title of the
// outline item that carries n. Empty when none names n.
std::string TTopicStore::TitleOfRecord(int n) {
  TStoreState& s = S();
  // The cache answers only when it holds a title; a cleared title falls through to the outline.
  if (n == s.cachedRecord && !s.cachedTitle.empty()) return s.cachedTitle;
  TOutline& outline = IndexRubrique;
  if (!s.lookupTitle.empty()) {
    const int i = outline.GetTextItem(s.lookupTitle);
    // The look-up title is used only while its outline item still carries record n.
    if (i >= 2 && outline.Items(i)->Data == n) return s.lookupTitle;
  }
  // The scan starts at item 2 because the project item at 1 names no record.
  for (int i = 2; i <= outline.ItemCount(); ++i)
    if (outline.Items(i)->Data == n) return outline.Items(i)->Text();
  return std::string();
}

// The main-language text of record n (no translation), reporting a damaged chain.
std::string TTopicStore::ReadChainRaw(TTopicFile& file, TTopicRecord& buffer, int n) {
  // The flag is reset before every read, so LastReadDamaged describes only the latest one.
  S().lastDamaged = false;
  if (n < 0 || n >= file.Count()) return std::string();
  bool damaged = false;
  std::string text = ReadRecordChain(file, buffer, n, &damaged);
  if (damaged) {
    S().lastDamaged = true;
    // A damaged chain found while reading is no failed edit: the author hears
    // of it and the edit goes on with the text that could be read.
    Report(MsgTopicChainDamaged() + IntToStr(n));
  }
  return text;
}

// Reads record n of the open store into `rec`; false for a number outside the file.
bool TTopicStore::ReadRecord(int n, TTopicRecord& rec) {
  TStoreState& s = S();
  // A closed file or an out-of-range number leaves rec untouched and returns false.
  if (!s.file.IsOpen() || n < 0 || n >= s.file.Count()) return false;
  s.file.Read(n, rec);
  return true;
}

// Writes a changed record back; the current topic buffer follows its record.
void TTopicStore::WriteRecord(int n, const TTopicRecord& rec) {
  TStoreState& s = S();
  s.file.Write(n, rec);
  // Copying into the current buffer keeps CurrentTopicRecord and later saves in step with the
  // file.
  if (n == s.current) *s.currentBuffer = rec;
}

// Reads the record of a title into `rec`; -1 when the title is not in the project.
int TTopicStore::RecordOfTitle(const std::string& title, TTopicRecord& rec) {
  const int n = GetTopicRecord(title);
  if (n < 0 || !ReadRecord(n, rec)) return -1;
  return n;
}

// Read, change and write the record of a title; nothing when it is not found.
template <typename Change>
void TTopicStore::ModifyByTitle(const std::string& title, Change change) {
  TTopicRecord rec;
  const int n = RecordOfTitle(title, rec);
  if (n < 0) return;
  // When the change callback returns false, nothing is written. SetTopicProtected uses this for
  // headings.
  if (!change(rec)) return;
  WriteRecord(n, rec);
}

namespace {
std::string WithoutPrefix(std::string text) {
  while (text.size() >= 2 && (text.compare(0, 2, "C:") == 0 || text.compare(0, 2, "M:") == 0)) text.erase(0, 2);
  return text;
}

}  // namespace

int TTopicStore::TopicItemOf(const std::string& title) {
  const int i = IndexRubrique.GetTextItem(title);
  // Gives 0 both for a missing title and for a match on the project item.
  return i >= 2 ? i : 0;
}

namespace {
void PutBit(std::uint8_t& state, int bit, bool on) {
  // For example, state 0b0001 with bit 2 switched on gives 0b0101, and switching bit 0 off gives
  // 0.
  if (on)
    state = static_cast<std::uint8_t>(state | (1u << bit));
  else
    state = static_cast<std::uint8_t>(state & ~(1u << bit));
}

}  // namespace

// The text shown for the current topic: body, page end, footnotes, global
// header (after the fixed zone's start when there is one), end-of-body mark,
// global footer, with the compile prefix in front.
void TTopicStore::ComposeCurrentText(const std::string& body, bool markEndOfBody) {
  TStoreState& s = S();
  // The page-end macro is always appended; the footnote reference follows only when footnotes are
  // enabled.
  std::string text = body + "<<BPG()>>";
  if (V().FootnotesEnabled) text += "<<REF(notes.spr:id=" + V().NoteId + ",Titre=" + V().NoteTitle + ")>>";
  const std::size_t marker = text.find(kFixedZoneMarker);
  // For a body "a<<DEBUT ZONE FIXE>>b", the header lands between the marker and "b". Without the
  // marker, the header goes in front of the whole text.
  if (text.find(kNoFixedZone) == std::string::npos || marker == std::string::npos)
    text = s.globalHeader + text;
  else
    text.insert(marker + std::strlen(kFixedZoneMarker), s.globalHeader);
  if (markEndOfBody) text += "_END_MAINBODY_";
  text += s.globalFooter;
  // The compile prefix goes in front last, so it comes before the global header too.
  text = GetNoSourcePrefix(V().CurrentTitle) + text;
  s.currentText = std::move(text);
  s.currentTextLength = static_cast<int>(s.currentText.size()) + 1;
}

void TTopicStore::WriteAppIniValues() {
  TIniFile32* ini = GetAppIni();
  if (ini == nullptr) return;
  TStoreState& s = S();
  // The section is the configured project section, or else the upper-cased file name of the
  // project base. ReadAppIniValues uses the same rule to find what this writes.
  const std::string section = V().ProjectSection.empty() ? AnsiUpperCase(ExtractFileName(s.base)) : V().ProjectSection;
  ini->WriteString(section, "Projets lies", s.linkedProjects);
  ini->WriteString(section, "HTML séparation"_a, s.htmlSeparator);
  // Stores the accumulated work time: the time since the project was opened plus the time read at
  // opening.
  ini->WriteString(section, "Temps de travail", DateTimeToStr(Now() - s.startTime + s.workTime));
  // Each of the four quick marks is stored as "Tag,Hint" under the keys Tag1 to Tag4.
  for (int i = 0; i < 4; ++i)
    ini->WriteString(section, "Tag" + IntToStr(i + 1),
                     IntToStr(V().QuickMarks[static_cast<std::size_t>(i)].Tag) + "," +
                         V().QuickMarks[static_cast<std::size_t>(i)].Hint);
}

void TTopicStore::ReadAppIniValues() {
  TStoreState& s = S();
  s.startTime = Now();
  s.workTime = 0;
  // These defaults stand when no settings file is available.
  s.htmlSeparator = "<<WEB(HR)>>";
  TIniFile32* ini = GetAppIni();
  if (ini != nullptr) {
    const std::string section =
        V().ProjectSection.empty() ? AnsiUpperCase(ExtractFileName(s.base)) : V().ProjectSection;
    s.workTime = ParseDate(ini->ReadString(section, "Temps de travail", ""));
    s.linkedProjects = ini->ReadString(section, "Projets lies", "");
    s.htmlSeparator = ini->ReadString(section, "HTML séparation"_a, "<<WEB(HR)>>");
    for (int i = 0; i < 4; ++i) {
      std::string value = ini->ReadString(section, "Tag" + IntToStr(i + 1), "");
      // The part before the first comma is parsed as the tag, 0 when it is not a number, and what
      // CutToken leaves in value becomes the hint.
      std::string tag = CutToken(value, ',');
      auto& mark = V().QuickMarks[static_cast<std::size_t>(i)];
      mark.Tag = StrToIntDef(Trim(tag), 0);
      mark.Hint = value;
    }
  }
  s.winHelp32 = H().SetWinHelpOutputPaths();
}

void TTopicStore::EnsureListsConfigured() {
  TTopicStoreLists& l = S().lists;
  // Sorted lists with dupIgnore keep one entry when the same picture or file is added twice.
  l.PictureList.SetSorted(true);
  l.PictureList.Duplicates = TDuplicates::dupIgnore;
  l.ExtraFiles.SetSorted(true);
  l.ExtraFiles.Duplicates = TDuplicates::dupIgnore;
}

// ==================================================================== lists

void TTopicStoreLists::Clear() {
  LinkList.Clear();
  PictureList.Clear();
  ExtraFiles.Clear();
  TabSets.Clear();
  Bullets.Clear();
  AccompanyingFiles.Clear();
  Backgrounds.Clear();
  Definitions.Clear();
}

TTopicStoreLists& TTopicStore::StoreLists() { return S().lists; }

// ==================================================================== the store object

namespace {
TTopicStore*& ActiveStore() {
  // Null means no project object is active, and TopicStore() then falls back to the program's own
  // store.
  static TTopicStore* active = nullptr;
  return active;
}
}  // namespace

// The view shown is one of the store's observers while it is installed: it
// hears of every change and failure like the other views.
TTopicStore::TTopicStore() : state_(std::make_unique<TStoreState>()) { edits_.AddObserver(&ownView_); }

TTopicStore::~TTopicStore() {
  // An active store that goes (its project object ended, or failed to be
  // made) gives the program's own store back what was installed on it.
  if (ActiveStore() == this) {
    // The active pointer is cleared first, so that TopicStore() resolves to the program's store
    // and not to the one being destroyed.
    SetTopicStore(nullptr);
    TopicStore().TakeInstalledFrom(*this);
  }
}

TTopicStore::TStoreState& TTopicStore::S() { return *state_; }

TTopicStoreView& TTopicStore::View() { return view_ != nullptr ? *view_ : ownView_; }
// Putting back what was there before (a test's stand-in removed) may hand
// in the store's own default: it is kept as "none installed", so that it is
// never handed on to another store that outlives this one.
void TTopicStore::SetView(TTopicStoreView* view) {
  // The old observer is removed before the new one is added, so the list never holds both, nor the
  // same view twice.
  edits_.RemoveObserver(&View());
  view_ = view == &ownView_ ? nullptr : view;
  edits_.AddObserver(&View());
}
TTopicStoreHost& TTopicStore::Host() { return host_ != nullptr ? *host_ : ownHost_; }
// The store's own default is kept as null here too, so TakeInstalledFrom never hands it on.
void TTopicStore::SetHost(TTopicStoreHost* host) { host_ = host == &ownHost_ ? nullptr : host; }
TProjectFileAccess& TTopicStore::FileAccess() { return access_ != nullptr ? *access_ : ownAccess_; }
void TTopicStore::SetFileAccess(TProjectFileAccess* access) { access_ = access == &ownAccess_ ? nullptr : access; }

void TTopicStore::TakeInstalledFrom(TTopicStore& other) {
  if (&other == this) return;
  // Only what this store lacks is taken. The view moves through SetView on both sides so that each
  // store's observer list follows.
  if (view_ == nullptr && other.view_ != nullptr) {
    TTopicStoreView* view = other.view_;
    other.SetView(nullptr);
    SetView(view);
  }
  // std::exchange empties the other store's pointer, so the host is never held by two stores.
  if (host_ == nullptr) host_ = std::exchange(other.host_, nullptr);
  if (access_ == nullptr) access_ = std::exchange(other.access_, nullptr);
}

TGlobalPages& TTopicStore::GlobalPages() { return pages_; }

TTopicStore& TopicStore() {
  // The program's own store, for tools and tests that make no project object.
  static TTopicStore programStore;
  TTopicStore* active = ActiveStore();
  // The active store wins; without one, the static program store is returned.
  return active != nullptr ? *active : programStore;
}

void SetTopicStore(TTopicStore* store) { ActiveStore() = store; }

TTopicStoreView& StoreView() { return TopicStore().View(); }
void SetTopicStoreView(TTopicStoreView* view) { TopicStore().SetView(view); }
TTopicStoreHost& TopicStoreHost() { return TopicStore().Host(); }
void SetTopicStoreHost(TTopicStoreHost* host) { TopicStore().SetHost(host); }

// ==================================================================== lifecycle

void TTopicStore::InitTopicStore() {
  TStoreState& s = S();
  s.current = -1;
  s.base.clear();
  ClearTopicRecord(*s.currentBuffer);
  // The picture and extra-file lists are configured here as well as on open, so duplicates are
  // dropped even before any project is opened.
  EnsureListsConfigured();
}

void TTopicStore::FreeTopicStore() {
  CloseTopicStore();
  S().lists.Clear();
}

bool TTopicStore::IsProjectOpen() { return S().projectOpen; }
const std::string& TTopicStore::ProjectBase() { return S().base; }
const std::string& TTopicStore::ProjectFileName() { return S().projectFileName; }
TIniFile32* TTopicStore::ProjectIni() { return S().projectIni.get(); }
TIniFile32* TTopicStore::ProjectCfgIni() { return S().cfgIni.get(); }
void TTopicStore::SetProjectCfgIni(std::unique_ptr<TIniFile32> ini) { S().cfgIni = std::move(ini); }
int TTopicStore::GetDeletedChainHead() { return S().deletedHead; }
void TTopicStore::SetDeletedChainHead(int record) { S().deletedHead = record < 0 ? -1 : record; }
TTopicFile& TTopicStore::StoreFile() { return S().file; }
const std::string& TTopicStore::LinkedProjects() { return S().linkedProjects; }
const std::string& TTopicStore::HtmlSeparator() { return S().htmlSeparator; }
void TTopicStore::SetHtmlSeparator(const std::string& separator) { S().htmlSeparator = separator; }

bool TTopicStore::OpenTopicStore(const std::string& base) {
  TStoreState& s = S();
  // Nothing of a project still open may leak into the next one.
  if (s.file.IsOpen() || s.projectOpen) CloseTopicStore();
  EnsureListsConfigured();
  s.base = base;
  // The store file and the project file share the base name and differ only by extension.
  const std::string storeName = base + ".HDT";
  const std::string projectName = base + ".TBX";
  // A project file whose store has gone is not a new project: opening it would
  // make an empty store and save an empty outline over the project file when
  // it closes. Damaged files likewise: the outline lost in a cut project file,
  // or topics past the end of a cut store, would be saved over what remains.
  // They stay closed, and as they are, for a restore.
  if (!ProjectFilesSound(base)) return false;
  // Write permission is added before anything opens these files for writing.
  ClearReadOnly(storeName);
  ClearReadOnly(projectName);
  try {
    // This is set before anything can throw, so the catch's CloseTopicStore sees an open project
    // and announces ProjectClosed.
    s.projectOpen = true;
    const std::string iniName = base + ".INI";
    ClearReadOnly(iniName);
    s.projectIni = std::make_unique<TIniFile32>(iniName);
    // The creation date in the project settings is rewritten at every open, not only the first.
    s.projectIni->WriteString("Creation", "Date", NowStamp());

    TTopicStoreView& view = V();
    // Only with both files present is the project read. Any other case starts a fresh outline over
    // the existing or new store.
    if (FileExists(projectName) && FileExists(storeName)) {
      s.file.Open(storeName);
      // A project file that cannot be read is no project: going on would save
      // an empty outline over it when the project closes.
      if (const TStoreResult read = FileAccess().ReadProjectFile(projectName); !read)
        throw EInOutError(read.Message.empty() ? projectName : read.Message);
      DeleteFile(base + ".RUB");
      DeleteFile(base + ".RIX");
      H().CopyStyleSheetLists();
      LoadProjectStylesheets();
    } else {
      // A store without its project file keeps its records: they are the
      // topics' texts, still reachable through the deleted chain or a repair.
      if (FileExists(storeName))
        s.file.Open(storeName);
      else
        s.file.Create(storeName);
      // Project defaults are set only when there is no project file at all.
      if (!FileExists(projectName)) SetProjectDefaults("Sans Titre", "", "");
      IndexRubrique.Clear();
      tslindex.Clear();
      TitleMap.Clear();
      // The project item takes the file name of the base and Data -1, so GetNodeRecord gives -1
      // for it. tslindex gets a matching root.
      IndexRubrique.AddChild(0, ExtractFileName(base), -1);
      tslindex.AddChild(0, "-1", -1);
      // The bullets, backgrounds and definitions keep what the project
      // defaults gave them (a new project starts with five bullets).
      s.lists.LinkList.Clear();
      s.lists.PictureList.Clear();
      s.lists.ExtraFiles.Clear();
      s.lists.TabSets.Clear();
      s.lists.AccompanyingFiles.Clear();
      s.lists.AccompanyingFiles.Add(ExpandFileName(iniName));
    }
    // The project file name is kept in lower case.
    s.projectFileName = AnsiLowerCase(projectName);
    ReadAppIniValues();

    TOutline& outline = IndexRubrique;
    outline.FullExpand();
    // Selects the first topic when there is one, and the project item otherwise.
    outline.SetSelectedItem(outline.ItemCount() >= 2 ? 2 : 1);
    if (outline.SelectedItem() > 0) view.CurrentTitle = outline.Items(outline.SelectedItem())->Text();

    s.globalHeader = GlobalPages().GetPage("GLOBALENTETE");
    s.globalFooter = GlobalPages().GetPage("GLOBALBASDEPAGE");
    view.SharedContentEnabled = true;
    view.ProjectPanelsEnabled = true;
    NoteStoreOpened(*this);
    // Opening is not a change: clearing the flags keeps the announcing edit from writing the
    // project file.
    projectChanged_ = projectSave_ = false;
    BeginEdit(true);
    Note(TStoreChange::ProjectOpened);
    CommitEdit();
    return true;
  } catch (const std::exception&) {
    CloseTopicStore();
    return false;
  }
}

bool TTopicStore::ProjectFilesSound(const std::string& base) {
  return ProjectFilesSoundAt(base + ".HDT", base + ".TBX");
}

bool TTopicStore::ProjectFilesSoundAt(const std::string& storeName, const std::string& projectName) {
  // With no store file, the pair is sound only when the project file is missing too, which is the
  // case of a new project.
  if (!FileExists(storeName)) return !FileExists(projectName);
  const std::int64_t size = FileSizeOf(storeName);
  // The store must hold whole records. A size of 0 passes, while a size of one and a half records
  // fails.
  if (size < 0 || size % kTopicRecordSize != 0) return false;
  // A store whose project file has gone is accepted here; the open path keeps its records.
  if (!FileExists(projectName)) return true;
  std::vector<int> records;
  if (!FileAccess().CheckProjectFile(projectName, records)) return false;
  try {
    // A separate file object is used for the check, so the store's own file stays closed until the
    // check passes.
    TTopicFile store;
    store.Open(storeName, true);
    return ChainsStayInFile(store, records);
  } catch (const std::exception&) {
    return false;
  }
}

TProjectFileVerdict TTopicStore::JudgeProjectFile(const std::string& projectFile) {
  // The checks run from cheapest to deepest, and the first that fails decides the verdict.
  if (!FileExists(projectFile)) return TProjectFileVerdict::Missing;
  if (!HasProjectFileHeader(projectFile)) return TProjectFileVerdict::NotAProject;
  if (!ProjectFilesSoundAt(ChangeFileExt(projectFile, ".HDT"), projectFile)) return TProjectFileVerdict::Damaged;
  return TProjectFileVerdict::Sound;
}

THtmlCss& TTopicStore::GlobalStyleSheet() { return globalSheet_; }

void TTopicStore::LoadProjectStylesheets() {
  TStoreState& s = S();
  // Without project configuration settings there are no style sheets to load, and the sheet keeps
  // what it had.
  if (s.cfgIni == nullptr) return;
  try {
    THtmlCss& sheet = GlobalStyleSheet();
    sheet.Clear();
    TStringList lines;
    s.cfgIni->ReadSectionValues("CSS", lines);
    const std::string folder = ExtractFilePath(s.base);
    for (int i = 0; i < lines.Count(); ++i) {
      std::string key, value;
      // An entry may be "key=file" or just a file name as the key.
      SplitAtChar(lines[i], '=', key, value);
      std::string file = Trim(value.empty() ? key : value);
      if (file.empty()) continue;
      // A file is used where it is named only if it exists and the entry has a folder part.
      // Otherwise the project's language folder is tried, or the project folder for the first
      // language, then the "script/" folder.
      if (!(FileExists(file) && !ExtractFilePath(file).empty())) {
        const std::string name = ExtractFileName(file);
        if (!FirstLanguage())
          file = folder + H().GetLanguageCode() + "/" + name;
        else
          file = folder + name;
        if (!FileExists(file)) file = folder + "script/" + name;
      }
      if (FileExists(file) && H().StyleSheetApplies(file)) sheet.MergeFromFile(file);
    }
    sheet.SetVariablesText(H().GetProjectVariable("VARS_CSS"));
    H().RefreshMergedStyles();
  } catch (const std::exception& e) {
    // The error is announced and not thrown, so opening a project goes on without the sheet.
    edits_.AnnounceError(e.what());  // a style sheet that cannot be read
  }
}

void TTopicStore::ParseGlobalCss(const std::string& text) { GlobalStyleSheet().AddText(text); }

TStoreResult TTopicStore::SaveProject() {
  // The edit collects the save. An exception is turned into a failure of the edit, and the caller
  // gets the commit's result.
  TTopicStoreEdit edit(*this);
  try {
    SaveProjectNow();
  } catch (const std::exception& e) {
    Fail(MsgProjectFileNotWritten() + e.what());
  }
  return edit.Commit();
}

int TTopicStore::MoveTopic(int source, int target, TOutline::TMovePlace place) {
  TTopicStoreEdit edit(*this);
  int moved = 0;
  try {
    // The editor's text is written before the outlines change, so it goes to the record that is on
    // show.
    SaveCurrentTopic();
    // The record is read before the move because the source index no longer points to it
    // afterwards. It is -1 when the source is out of range.
    const std::intptr_t record =
        source >= 2 && source <= IndexRubrique.ItemCount() ? IndexRubrique.Items(source)->Data : -1;
    {
      const TStoreChangeCheck check(*this);
      moved = MoveTopicInOutlines(IndexRubrique, tslindex, source, target, place);
    }
    if (moved > 0) {
      Note(TStoreChange::TopicsMoved, static_cast<int>(record));
      // Every placement is saved, so that a move is never lost.
      SaveProjectNow();
    }
  } catch (const std::exception& e) {
    Fail(MsgProjectFileNotWritten() + e.what());
  }
  // If the commit fails, the move is reported as 0 even though the outlines moved inside the edit.
  if (!edit.Commit()) return 0;
  return moved;
}

void TTopicStore::SaveProjectNow() {
  TStoreState& s = S();
  V().ShowFirstNavigationTab();
  // The configuration file is flushed even when no project is open.
  if (s.cfgIni != nullptr) s.cfgIni->UpdateFile();
  if (s.projectOpen) {
    // The current topic is saved before the project is marked as changed, so the commit writes
    // both together.
    SaveCurrentTopic();
    // The edit's commit writes the project file, once, with whatever else
    // the edit around this one changed.
    MarkProjectChanged(true);
    Note(TStoreChange::ProjectSaved);
  }
  V().SaveFootnotes();
}

void TTopicStore::CloseProjectStore() {
  TStoreState& s = S();
  TTopicStoreView& view = V();
  if (IndexRubrique.ItemCount() >= 1) {
    TOutlineNode* root = IndexRubrique.Items(1);
    // The project item's text is trimmed before the save writes it.
    root->SetText(Trim(root->Text()));
  }
  // The save runs while the project state still exists. CloseTopicStore afterwards clears
  // everything it needs.
  SaveProject();
  s.snapshot.clear();
  view.AskCloseRestorePoint();
  view.TopicButtonsVisible = false;
  ResetTitleCache();
  view.ModifiedTopics.Clear();
  // This must come before CloseTopicStore, which clears the base that the section name is built
  // from.
  WriteAppIniValues();
  CloseTopicStore();
  s.linkedProjects.clear();
  s.htmlSeparator.clear();
}

void TTopicStore::CloseTopicStore() {
  TStoreState& s = S();
  TTopicStoreView& view = V();
  // Captured before the flag is cleared, so that only a store that really had a project open
  // announces ProjectClosed.
  const bool wasOpen = s.projectOpen;
  NoteStoreClosed(*this);
  s.file.Close();
  s.current = -1;
  s.projectOpen = false;
  s.projectIni.reset();
  s.base.clear();
  view.CurrentTitle.clear();
  s.projectFileName.clear();
  IndexRubrique.Clear();
  tslindex.Clear();
  s.lists.Clear();
  view.BackHint.clear();
  // The current buffer's text area is zeroed up to its last byte.
  std::memset(s.currentBuffer->TextArea, 0, kTextAreaSize - 1);
  ClearProtectionMark();
  s.created.clear();
  s.modified.clear();
  s.version.clear();
  GlobalPages().Names.Clear();
  GlobalPages().Numbers.Clear();
  GlobalPages().Cache.Clear();
  s.globalHeader.clear();
  s.globalFooter.clear();
  s.cfgIni.reset();
  s.deletedHead = -1;
  ResetTitleCache();
  view.SharedContentList.Clear();
  view.SharedContentEnabled = false;
  view.ProjectPanelsEnabled = false;
  // Nothing of the closed project is left to be written by a later edit.
  projectChanged_ = projectSave_ = false;
  // The announcement is made inside its own text-only edit, because every other edit of the closed
  // project has been settled.
  if (wasOpen) {
    BeginEdit(true);
    Note(TStoreChange::ProjectClosed);
    CommitEdit();
  }
}

int TTopicStore::GetRecordCount() { return S().file.IsOpen() ? S().file.Count() : 0; }

// ==================================================================== current topic

int TTopicStore::GetCurrentTopicIndex() { return S().current; }

bool TTopicStore::LoadTopicByIndex(int n) {
  TStoreState& s = S();
  s.currentStale = false;
  try {
    // The exception is caught below, so an out-of-range number only marks the load as failed.
    if (n < 0 || n >= GetRecordCount()) throw EInOutError("Enregistrement hors limites"_a);
    TTopicRecord rec;
    // The chain is read through a local buffer. The head record is then read into the current
    // buffer on its own.
    const std::string body = ReadTopicChain(s.file, rec, n);
    s.file.Read(n, *s.currentBuffer);
    // The topic's text is composed with the end-of-body mark when EndOfBodyMarking is set.
    ComposeCurrentText(body, EndOfBodyMarking);
    V().TopicWorkList.Clear();
    s.created = s.currentBuffer->Created.Get();
    s.modified = s.currentBuffer->Modified.Get();
    s.version = s.currentBuffer->Version.Get();
    // Stored dates without their prefix are replaced with the current time and the prefix.
    if (s.created.compare(0, 2, "C:") != 0) s.created = "C:" + NowStamp();
    if (s.modified.compare(0, 2, "M:") != 0) s.modified = "M:" + NowStamp();
    // current changes only once every step has succeeded. A failure leaves it at -1 with
    // loadFailed set.
    s.current = n;
    s.loadFailed = false;
    return true;
  } catch (const std::exception&) {
    s.loadFailed = true;
    s.current = -1;
    return false;
  }
}

void TTopicStore::LoadCurrentTopic() {
  TStoreState& s = S();
  TTopicStoreView& view = V();
  // With no current topic, the selected outline item decides. The project item gives -1, and
  // nothing is loaded.
  if (s.current < 0) s.current = GetNodeRecord(IndexRubrique.SelectedItem());
  if (s.current < 0 || s.current >= GetRecordCount()) return;
  s.currentStale = false;
  std::string text = ReadChainRaw(s.file, *s.currentBuffer, s.current);
  // Style 3 counts as protected whatever the record's protection flag says, as it does everywhere
  // in the store.
  s.protectedFlag = s.currentBuffer->Style == 3 || s.currentBuffer->Protected == 1;
  s.reservedWord = s.currentBuffer->ReservedWord;

  // The editor is emptied with its change event off, so the clearing is not taken as an author's
  // edit.
  view.SetEditorChangeEvent(false);
  view.BeginEditorUpdate();
  view.SetEditorText(std::string());
  view.EndEditorUpdate();

  if (!FirstLanguage()) {
    // The digest of the main-language text is taken before the translation replaces it, and it is
    // saved with the translation later.
    s.mainDigest = Md5Hex(text);
    const std::string title = TitleOfRecord(s.current);
    view.FirstLanguageText = text;
    std::string storedDigest;
    std::string translation = H().LoadTopicTranslation(title, storedDigest);
    // The translation is out of date when it exists and the digest stored with it differs from the
    // main text's digest.
    view.TranslationOutOfDate = !translation.empty() && storedDigest != s.mainDigest;
    // An empty translation is filled with the main-language text, either automatically or after
    // the author agrees.
    if (translation.empty() && (H().GetAutoLang() ||
                                view.AskYesNo(MsgLoadMainLanguage()))) {
      translation = view.FirstLanguageText;
      view.TranslationPanelRaised = true;
    }
    text = translation;
  }

  // The snapshot is what the editor shows, so saving an untouched editor writes nothing.
  s.snapshot = text;
  view.SetEditorText(text);
  if (H().VisualEditorActive()) H().PushSourceToEditor();
  view.SetEditorModified(false);
  view.SetEditorChangeEvent(true);
  view.TopicWorkList.Clear();
  // Unlike LoadTopicByIndex, this recomposition adds no end-of-body mark.
  ComposeCurrentText(text, false);
}

TStoreResult TTopicStore::SaveCurrentTopic() {
  // The same checks as SaveCurrentTopicNow, made first so that no edit is opened when there is
  // nothing to save.
  if (!V().ShowsTopic() || !S().projectOpen || !S().file.IsOpen()) return TStoreResult::Success();
  TTopicStoreEdit edit(*this, true);
  SaveCurrentTopicNow();
  return edit.Commit();
}

void TTopicStore::SaveCurrentTopicNow() {
  TStoreState& s = S();
  TTopicStoreView& view = V();
  if (!view.ShowsTopic() || !s.projectOpen || !s.file.IsOpen()) return;
  if (!view.SourcePageActive()) H().PullEditorToSource();

  const std::string title = view.CurrentTitle;
  std::string marks;
  // Ten bookmarks are stored as x and y lines each, with 0 0 for an unset one. They are written
  // even when the text is unchanged.
  for (int i = 0; i < 10; ++i) {
    int x = 0, y = 0;
    if (!view.GetBookmark(i, x, y)) x = y = 0;
    marks += IntToStr(x) + kCRLF + IntToStr(y) + kCRLF;
  }
  H().SetTopicProperty(title, "bookmarks", marks);
  H().SetTopicProperty(title, "cursor_pos", IntToStr(view.CaretPosition()));

  const std::string text = view.EditorText();
  // Unchanged text is skipped unless the topic has style 3 or a forced save is pending.
  if (text == s.snapshot && s.currentBuffer->Style != 3 && !s.forceSave) return;
  if (s.current < 0) s.current = GetNodeRecord(IndexRubrique.SelectedItem());
  // A failed load, an invalid record or a global page being edited stops the save, so the record
  // keeps its stored text.
  if (s.loadFailed || s.current < 0 || s.current >= GetRecordCount() || !view.GlobalPageEdited.empty()) return;

  // The history receives the text as it was before this save.
  H().SaveTopicHistory(title, s.snapshot);
  // In a translation, only the translation is written, with the main text's digest. The record and
  // its dates stay as they are.
  if (!FirstLanguage()) {
    H().SaveTopicTranslation(title, text, s.mainDigest);
    Note(TStoreChange::TopicText, s.current);
    s.snapshot = text;
  } else {
    // A forced save keeps the loaded modified date.
    if (!s.forceSave) s.modified = "M:" + NowStamp();
    s.forceSave = false;
    if (view.RestorePointEveryChange) H().MakeRestorePoint("Edition contenu \"" + title + "\"");
    // The record as it stands on disk: properties changed by title since the
    // topic was loaded are kept.
    TTopicRecord rec;
    s.file.Read(s.current, rec);
    rec.Modified.Set(s.modified);
    // The record's own protection and reserved word go back unchanged; the creation date and
    // version are the ones held for the topic on show.
    if (!WriteTopicChain(s.file, rec, s.current, text, rec.Protected, rec.ReservedWord, s.created, s.version))
      return;  // the editor keeps its text and its changed state for another try
    Note(TStoreChange::TopicText, s.current);
    H().MarkTopicForTranslation(title);
    view.SetEditorModified(false);
    // The buffer is read again so it holds what the chain write left in the head record.
    s.file.Read(s.current, *s.currentBuffer);
    CheckStoreInvariants(*this);
  }
  s.snapshot = text;
  H().SetModified();
}

void TTopicStore::SelectTopicNode(int i) {
  if (i < 0) return;
  TStoreState& s = S();
  TTopicStoreView& view = V();
  try {
    TOutline& outline = IndexRubrique;
    // The project item is accepted. Its record is -1, so both load attempts fail and the editor is
    // emptied.
    if (i < 1 || i > outline.ItemCount()) return;
    const std::string title = outline.Items(i)->Text();
    const int n = GetNodeRecord(i);
    // The topic on show is saved first, even when it is the one reselected:
    // reloading it would otherwise drop the editor's changes.
    if (s.current >= 0) SaveCurrentTopic();
    view.CurrentTitle = title;
    // A load gets a second try. LoadRetry is set after each failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (LoadTopicByIndex(n)) {
        view.TopicCaption = title;
        LoadCurrentTopic();
        // Only the low byte of the screen field is used.
        view.CurrentScreen = s.currentBuffer->Screen & 0xFF;
        ShowTopicHeader(s.currentBuffer->Style, s.currentBuffer->InContents != 0, s.currentBuffer->Compile != 0, i);
        return;
      }
      view.LoadRetry = true;
    }
    view.SetEditorText(std::string());
    view.SetEditorModified(false);
  } catch (const std::exception& e) {
    edits_.AnnounceError(e.what());  // the editor keeps what it shows
  }
}

bool TTopicStore::SetCurrentTopicText(const std::string& text) {
  TStoreState& s = S();
  s.currentText = text;
  s.currentTextLength = static_cast<int>(text.size()) + 1;
  V().TopicWorkList.Clear();
  // Text set directly counts as a new topic: both dates are stamped now.
  s.created = "C:" + NowStamp();
  s.modified = "M:" + NowStamp();
  s.loadFailed = false;
  return true;
}

void TTopicStore::GetCurrentTopicProperties(TTopicProperties& p) {
  TStoreState& s = S();
  TTopicRecord& r = *s.currentBuffer;
  p.Name = r.Name.Get();
  p.EntryMacros = r.EntryMacros.Get();
  p.Style = r.Style;
  p.Window = r.WindowIndex;
  p.InContents = r.InContents != 0 ? 1 : 0;
  p.Compile = r.Compile != 0 ? 1 : 0;
  p.Margin = r.Margin & 0xFF;
  p.Screen = r.Screen & 0xFF;
  s.reservedWord = r.ReservedWord;
  // A screen past the backgrounds is reset, but only in the buffer. With 34 background lines (2
  // groups), screens 0 to 3 stay and 4 becomes 0.
  if (p.Screen > BackgroundCount() + 1) {
    p.Screen = 0;
    r.Screen = 0;
  }
}

void TTopicStore::SetCurrentTopicProperties(const TTopicProperties& p) {
  TStoreState& s = S();
  TTopicStoreView& view = V();
  if (s.current < 0 || s.current >= GetRecordCount()) return;
  TTopicRecord rec;
  // The record is read from disk, so properties set by title since loading are kept except for
  // those given here.
  s.file.Read(s.current, rec);
  rec.Name.Set(p.Name);
  rec.EntryMacros.Set(p.EntryMacros);
  rec.Style = static_cast<std::uint8_t>(p.Style);
  rec.WindowIndex = static_cast<std::uint8_t>(p.Window);
  // The flags are stored as 255 or 0, and readers treat any non-zero value as set.
  rec.InContents = p.InContents != 0 ? 255 : 0;
  rec.Compile = p.Compile != 0 ? 255 : 0;
  rec.Margin = static_cast<std::uint16_t>(p.Margin);
  rec.Screen = static_cast<std::uint16_t>(p.Screen);
  WriteRecord(s.current, rec);
  view.CurrentScreen = p.Screen;
  TOutline& outline = IndexRubrique;
  const int sel = outline.SelectedItem();
  // Tree bits are updated only for a topic item. Style 2 sets the popup bit and style 3 the
  // heading bit.
  if (sel >= 2) {
    std::uint8_t& state = outline.Items(sel)->State;
    PutBit(state, kNodeBitContents, p.InContents != 0);
    PutBit(state, kNodeBitPopup, p.Style == 2);
    PutBit(state, kNodeBitHeading, p.Style == 3);
    PutBit(state, kNodeBitCompile, p.Compile != 0);
    outline.Repaint();
  }
  // WriteRecord has already refreshed the current buffer, so this saves only the editor's text.
  SaveCurrentTopic();
}

int TTopicStore::GetCurrentTopicStyle() { return S().current >= 0 ? S().currentBuffer->Style : 0; }

void TTopicStore::ShowTopicHeader(int style, int inContents, int compile, int node) {
  TTopicStoreView& view = V();
  TOutline& outline = IndexRubrique;
  if (node < 1 || node > outline.ItemCount()) return;
  const std::string title = outline.Items(node)->Text();
  view.ContextNumber = H().GetTopicMapId(title);
  view.TopicCaption = title;
  // The glyph is shown for style 0 or style 3.
  view.HeadingGlyph = style == 0 || style == 3;
  view.LoadFootnotes();
}

void TTopicStore::ClearProtectionMark() { V().ProtectionMark = false; }

void TTopicStore::PopCurrentText() { SetCurrentText(S().textStack.Pop()); }

void TTopicStore::LoadCurrentTextFromFile(const std::string& file, int& flag) {
  TStringList lines;
  lines.LoadFromFile(file);
  V().HiddenMemo = lines.Text();
  SetCurrentText(V().HiddenMemo);
  // The flag is set to 1 only after loading and setting have both returned without an exception.
  flag = 1;
}

void TTopicStore::ShowCurrentTextInMemo() { V().HiddenMemo = S().currentText; }
void TTopicStore::TakeCurrentTextFromMemo() { SetCurrentText(V().HiddenMemo); }

const std::string& TTopicStore::CurrentText() { return S().currentText; }
void TTopicStore::SetCurrentText(const std::string& text) {
  S().currentText = text;
  S().currentTextLength = static_cast<int>(text.size()) + 1;
}
int TTopicStore::CurrentTextLength() { return S().currentTextLength; }
const std::string& TTopicStore::CurrentCreated() { return S().created; }
const std::string& TTopicStore::CurrentModified() { return S().modified; }
const std::string& TTopicStore::CurrentVersion() { return S().version; }
bool TTopicStore::CurrentTopicProtected() { return S().protectedFlag; }
bool TTopicStore::LoadFailed() { return S().loadFailed; }
void TTopicStore::SetForceSave(bool on) { S().forceSave = on; }
const std::string& TTopicStore::GlobalHeader() { return S().globalHeader; }
const std::string& TTopicStore::GlobalFooter() { return S().globalFooter; }
void TTopicStore::SetGlobalHeaderFooter(const std::string& header, const std::string& footer) {
  S().globalHeader = header;
  S().globalFooter = footer;
}
const TTopicRecord& TTopicStore::CurrentTopicRecord() { return *S().currentBuffer; }
TIOTexte& TTopicStore::TextStack() { return S().textStack; }
bool TTopicStore::CurrentTopicStale() const { return state_->currentStale; }

bool TTopicStore::LastReadDamaged() { return S().lastDamaged; }

void TTopicStore::ReloadCurrentRecordIf(int n) {
  TStoreState& s = S();
  // Only the topic on show is reread, and only for a number inside the file.
  if (n >= 0 && n == s.current && n < GetRecordCount()) s.file.Read(n, *s.currentBuffer);
}

// ==================================================================== by title

int TTopicStore::GetTopicRecord(const std::string& title) {
  TStoreState& s = S();
  if (title.empty()) return -1;
  TOutline& outline = IndexRubrique;
  // The cache is used only while the outline has seen no change since the title was cached.
  if (title == s.cachedTitle && s.cachedOutlineChanges == outline.ChangeCount()) return s.cachedRecord;
  try {
    const int count = GetRecordCount();
    // The id look-up is tried first and is accepted only when it falls inside the file.
    const int id = H().LookupTopicId(title);
    int found = -1;
    if (id >= 0 && id < count) {
      found = id;
    } else {
      // The project's root item is no topic: only items from 2 on name records.
      const int i = outline.GetTextItem(title);
      if (i < 2) return -1;
      const std::intptr_t data = outline.Items(i)->Data;
      // A Data value outside the file gives -1; the project item's -1 would fail here too.
      if (data < 0 || data >= count) return -1;
      found = static_cast<int>(data);
    }
    s.cachedTitle = title;
    s.cachedRecord = found;
    s.cachedOutlineChanges = outline.ChangeCount();
    return found;
  } catch (const std::exception&) {
    return -1;
  }
}

void TTopicStore::ResetTitleCache() {
  S().cachedTitle.clear();
  // Unlike ClearTitleCache, this forgets the cached record too, which TitleOfRecord would
  // otherwise still match.
  S().cachedRecord = -1;
}

// An empty cached title never matches, because GetTopicRecord rejects empty titles before it
// checks the cache.
void TTopicStore::ClearTitleCache() { S().cachedTitle.clear(); }

std::string TTopicStore::ReadTopicText(const std::string& title) {
  const int n = GetTopicRecord(title);
  if (n < 0) return std::string();
  // Set before the read so that TitleOfRecord can name the record when its translation is looked
  // up.
  S().lookupTitle = title;
  TTopicRecord rec;
  return ReadTopicChain(S().file, rec, n);
}

bool TTopicStore::ReadTopicTextByTitle(const std::string& title, std::string& text) {
  const int n = GetTopicRecord(title);
  if (n < 0) return false;
  S().lookupTitle = title;
  text = ReadTopicChain(S().file, *S().scratch, n);
  return true;
}

bool TTopicStore::ReadTopicWithProperties(const std::string& title, std::string& text, TColor& fixedZone,
                                          TColor& scrollingZone, int& inContents, int& style, int& margin,
                                          int& screen) {
  const int n = GetTopicRecord(title);
  if (n < 0) return false;
  S().lookupTitle = title;
  TTopicRecord rec;
  text = ReadTopicChain(S().file, rec, n);
  // A window index above 10 falls back to window 0, as in GetTopicWindowIndex.
  const int window = rec.WindowIndex > 10 ? 0 : rec.WindowIndex;
  FileAccess().WindowColours(window, fixedZone, scrollingZone);
  inContents = rec.InContents != 0 ? 1 : 0;
  style = rec.Style;
  margin = rec.Margin & 0xFF;
  screen = rec.Screen & 0xFF;
  S().protectedFlag = rec.Style == 3 || rec.Protected == 1;
  return true;
}

bool TTopicStore::WriteTopicText(const std::string& title, const std::string& text) {
  TTopicRecord rec;
  const int n = RecordOfTitle(title, rec);
  if (n < 0) return false;
  // The edit opens only after the title has been found, so a missing title opens no edit.
  TTopicStoreEdit edit(*this, true);
  if (!WriteTopicChain(S().file, rec, n, text, rec.Protected, rec.ReservedWord, rec.Created.Get(), rec.Version.Get()))
    return false;
  Note(TStoreChange::TopicText, n);
  // The window hears of the change and shows the topic again from its record.
  if (n == S().current) S().currentStale = true;
  // When the commit fails, the stale mark is taken back along with the rest of the edit.
  if (!edit.Commit()) {
    S().currentStale = false;
    return false;
  }
  // The current buffer takes the new record only after the commit succeeds.
  if (n == S().current) *S().currentBuffer = rec;
  return true;
}

int TTopicStore::GetTopicStyle(const std::string& title) {
  TTopicRecord rec;
  // 255 stands for a title that is not in the project.
  return RecordOfTitle(title, rec) < 0 ? 255 : rec.Style;
}

void TTopicStore::SetTopicStyle(const std::string& title, int style) {
  ModifyByTitle(title, [&](TTopicRecord& r) {
    r.Style = static_cast<std::uint8_t>(style);
    return true;
  });
}

bool TTopicStore::GetTopicStyleAndCompile(const std::string& title, int& style, int& compile) {
  try {
    TTopicRecord rec;
    if (RecordOfTitle(title, rec) < 0) return false;
    style = rec.Style;
    compile = rec.Compile != 0 ? 1 : 0;
    // An exception from the look-up gives false, as for a missing title.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int TTopicStore::GetTopicCompileInfo(const std::string& title, int& style, bool& inContentsAndCompiled) {
  TTopicRecord rec;
  // Defaults are set first, so a missing title returns 0 with style 255 and the flag false.
  style = 255;
  inContentsAndCompiled = false;
  if (RecordOfTitle(title, rec) < 0) return 0;
  style = rec.Style;
  inContentsAndCompiled = rec.InContents != 0 && rec.Compile != 0;
  return rec.Compile != 0 ? 1 : 0;
}

bool TTopicStore::GetTopicHeadingAndToc(const std::string& title, bool& heading) {
  TTopicRecord rec;
  heading = false;
  if (RecordOfTitle(title, rec) < 0) return false;
  heading = rec.Style == 3;
  // True only when the topic is both in the contents and compiled.
  return rec.InContents != 0 && rec.Compile != 0;
}

bool TTopicStore::IsTopicInToc(const std::string& title) {
  TTopicRecord rec;
  return RecordOfTitle(title, rec) >= 0 && rec.InContents != 0 && rec.Compile != 0;
}

bool TTopicStore::IsTopicCompiled(const std::string& title) {
  TTopicRecord rec;
  return RecordOfTitle(title, rec) >= 0 && rec.Compile != 0;
}

void TTopicStore::SetTopicCompiled(const std::string& title, bool compiled) {
  SetTopicCompileValue(title, compiled ? 255 : 0);
}

void TTopicStore::SetTopicCompileValue(const std::string& title, std::uint8_t value) {
  ModifyByTitle(title, [&](TTopicRecord& r) {
    r.Compile = value;
    return true;
  });
}

void TTopicStore::SetTopicInToc(const std::string& title, bool inContents) {
  ModifyByTitle(title, [&](TTopicRecord& r) {
    r.InContents = inContents ? 255 : 0;
    return true;
  });
}

void TTopicStore::SetTopicFlags(const std::string& title, int contents, int compile) {
  ModifyByTitle(title, [&](TTopicRecord& r) {
    // Only 0 or 1 change a flag; for example, -1 leaves it as it was.
    if (contents == 0 || contents == 1) r.InContents = contents == 1 ? 255 : 0;
    if (compile == 0 || compile == 1) r.Compile = compile == 1 ? 255 : 0;
    return true;
  });
}

bool TTopicStore::IsTopicProtected(const std::string& title) {
  TTopicRecord rec;
  return RecordOfTitle(title, rec) >= 0 && (rec.Protected == 1 || rec.Style == 3);
}

void TTopicStore::SetTopicProtected(const std::string& title, bool isProtected) {
  ModifyByTitle(title, [&](TTopicRecord& r) {
    // A heading is refused and nothing is written: style 3 already counts as protected.
    if (r.Style == 3) return false;
    r.Protected = isProtected ? 1 : 0;
    return true;
  });
}

void TTopicStore::GetTopicMarginAndScreen(const std::string& title, int& margin, int& screen) {
  TTopicRecord rec;
  margin = screen = 0;
  if (RecordOfTitle(title, rec) < 0) return;
  // Only the low byte of each field is given.
  margin = rec.Margin & 0xFF;
  screen = rec.Screen & 0xFF;
}

void TTopicStore::SetTopicMargin(const std::string& title, int margin) {
  ModifyByTitle(title, [&](TTopicRecord& r) {
    r.Margin = static_cast<std::uint16_t>(margin);
    return true;
  });
}

void TTopicStore::SetTopicScreen(const std::string& title, int screen) {
  ModifyByTitle(title, [&](TTopicRecord& r) {
    r.Screen = static_cast<std::uint16_t>(screen);
    return true;
  });
}

int TTopicStore::GetTopicWindowIndex(const std::string& title) {
  TTopicRecord rec;
  if (RecordOfTitle(title, rec) < 0 || rec.WindowIndex > 10) return 0;
  return rec.WindowIndex;
}

void TTopicStore::GetTopicWindowInfo(const std::string& title, TColor& fixedZone, TColor& scrollingZone) {
  FileAccess().WindowColours(GetTopicWindowIndex(title), fixedZone, scrollingZone);
}

void TTopicStore::SetTopicWindow(const std::string& title, const std::string& windowName) {
  const std::vector<std::string> names = FileAccess().WindowNames();
  int index = -1;
  // Only the first 11 names, indices 0 to 10, can be chosen, which matches the range other readers
  // accept.
  for (std::size_t i = 0; i < names.size() && i < 11; ++i)
    if (names[i] == windowName) {
      index = static_cast<int>(i);
      break;
    }
  // An unknown window name changes nothing.
  if (index < 0) return;
  ModifyByTitle(title, [&](TTopicRecord& r) {
    r.WindowIndex = static_cast<std::uint8_t>(index);
    return true;
  });
}

void TTopicStore::AddTopicMacro(const std::string& title, const std::string& macro) {
  bool changed = false;
  ModifyByTitle(title, [&](TTopicRecord& r) {
    std::string macros = r.EntryMacros.Get();
    // This is a substring test, so a macro already inside a longer one counts as present and is
    // not added.
    if (macros.find(macro) != std::string::npos) return false;
    if (!macros.empty()) macros += ";";
    macros += macro;
    r.EntryMacros.Set(macros);
    changed = true;
    return true;
  });
  // The selected topic is reselected only after a change. SelectTopicNode saves the editor first
  // and then reloads.
  if (changed) SelectTopicNode(IndexRubrique.SelectedItem());
}

std::string TTopicStore::GetTopicDate(const std::string& title, bool created) {
  TTopicRecord rec;
  if (RecordOfTitle(title, rec) < 0) return std::string();
  std::string text = (created ? rec.Created : rec.Modified).Get();
  // The two-character prefix is removed; a value that is empty after that, such as "C:" alone,
  // becomes today's date.
  text = text.size() >= 2 ? text.substr(2) : std::string();
  if (text.empty()) text = DateToStr(Date());
  InsertDateTimeSeparators(text);
  return text;
}

bool TTopicStore::GetTopicDates(const std::string& title, std::string& created, std::string& modified) {
  TTopicRecord rec;
  if (RecordOfTitle(title, rec) < 0) return false;
  // In a translation, the dates stored with the translation win when there are any.
  if (!FirstLanguage() && H().LoadTopicTranslationInfo(title, created, modified)) {
    InsertDateTimeSeparators(created);
    InsertDateTimeSeparators(modified);
    return true;
  }
  const std::string c = rec.Created.Get(), m = rec.Modified.Get();
  // A value without its expected prefix is shown as the current time.
  created = c.compare(0, 2, "C:") == 0 ? WithoutPrefix(c) : NowStamp();
  modified = m.compare(0, 2, "M:") == 0 ? WithoutPrefix(m) : NowStamp();
  InsertDateTimeSeparators(created);
  InsertDateTimeSeparators(modified);
  return true;
}

// Sets one state bit of the topic's tree line and redraws the tree.
void TTopicStore::SetTopicNodeBit(const std::string& title, int bit, bool on) {
  const int i = TopicItemOf(title);
  // A missing title or the project item leaves the tree as it is.
  if (i <= 0) return;
  TOutline& outline = IndexRubrique;
  PutBit(outline.Items(i)->State, bit, on);
  outline.Repaint();
}

void TTopicStore::SetTopicDate(const std::string& title, const std::string& date, bool created) {
  bool written = false;
  ModifyByTitle(title, [&](TTopicRecord& r) {
    auto& field = created ? r.Created : r.Modified;
    std::string value = date;
    // A value of nine characters or fewer is taken as a date only, and keeps the time after the
    // first blank of the stored value. Stored "C:D1 T1" with date "D2" gives "C:D2 T1".
    if (date.size() <= 9) {
      const std::string stored = field.Get();
      const std::size_t blank = stored.find(' ');
      if (blank != std::string::npos) value += stored.substr(blank);
    }
    field.Set((created ? "C:" : "M:") + value);
    written = true;
    return true;
  });
  if (!written) return;
  // The topic on show is written back with the dates it was loaded with:
  // those follow, or its next save would undo this one.
  TStoreState& s = S();
  // Only the date that was set is refreshed in memory; the other one is left as loaded.
  if (s.current >= 0 && GetTopicRecord(title) == s.current) {
    TTopicRecord rec;
    s.file.Read(s.current, rec);
    (created ? s.created : s.modified) = (created ? rec.Created : rec.Modified).Get();
  }
  // The future bit is on while the topic's date has not been reached.
  SetTopicNodeBit(title, kNodeBitFuture, !H().IsTopicDateReached(title));
}

std::string TTopicStore::GetTopicVersion(const std::string& title) {
  TTopicRecord rec;
  return RecordOfTitle(title, rec) < 0 ? std::string() : rec.Version.Get();
}

void TTopicStore::SetTopicVersion(const std::string& title, const std::string& version) {
  bool written = false;
  ModifyByTitle(title, [&](TTopicRecord& r) {
    r.Version.Set(version);
    written = true;
    return true;
  });
  // The topic on show is written back with the version it was loaded with:
  // that follows, or its next save would undo this one.
  if (written && S().current >= 0 && GetTopicRecord(title) == S().current) S().version = version;
  // The version bit is on when the topic's version is not included.
  if (written) SetTopicNodeBit(title, kNodeBitVersion, !H().IsTopicVersionIncluded(title));
}

std::string TTopicStore::GetTopicTitleOfRecord(const std::string& number) {
  try {
    TOutline& outline = IndexRubrique;
    const int n = RecordNumberFromText(number);
    for (int i = 2; i <= outline.ItemCount(); ++i)
      if (outline.Items(i)->Data == n) return outline.Items(i)->Text();
    // When no item carries the number, the first topic's title is returned, or an empty string
    // when there are no topics.
    return outline.ItemCount() >= 2 ? outline.Items(2)->Text() : std::string();
  } catch (const std::exception&) {
    return std::string();
  }
}

// ==================================================================== by record number

std::string TTopicStore::GetTopicNameAt(int n) {
  TTopicRecord rec;
  return ReadRecord(n, rec) ? rec.Name.Get() : std::string();
}

std::string TTopicStore::ReadTextAt(int n) {
  // Negative numbers give an empty text; ReadChainRaw also returns empty for numbers past the end.
  if (n < 0) return std::string();
  TTopicRecord rec;
  return ReadTopicChain(S().file, rec, n);
}

bool TTopicStore::WriteTextAt(int n, const std::string& text) {
  TTopicRecord rec;
  if (!ReadRecord(n, rec)) return false;
  if (!WriteTopicChain(S().file, rec, n, text, rec.Protected, rec.ReservedWord, rec.Created.Get(), rec.Version.Get()))
    return false;
  // Unlike WriteTopicText, this opens no edit of its own and announces no change.
  if (n == S().current) *S().currentBuffer = rec;
  return true;
}

int TTopicStore::GetNodeRecord(int i) {
  TOutline& outline = IndexRubrique;
  if (i < 1 || i > outline.ItemCount()) return -1;
  // The project item gives its Data of -1, as set when the outline is made.
  return static_cast<int>(outline.Items(i)->Data);
}

std::string TTopicStore::ReadTopicChain(TTopicFile& file, TTopicRecord& buffer, int n) {
  std::string text = ReadChainRaw(file, buffer, n);
  // Translations apply only to this store's own file, only outside the first language and only to
  // records inside the file.
  if (FirstLanguage() || n < 0 || n >= file.Count() || &file != &S().file) return text;
  TTopicStoreView& view = V();
  // The main-language text is kept only while FirstLanguageTag is 0.
  if (view.FirstLanguageTag == 0) view.FirstLanguageText = text;
  // A record that no title names (a global page) has no translation: its own text is shown.
  const std::string title = TitleOfRecord(n);
  if (title.empty()) return text;
  std::string digest;
  return H().LoadTopicTranslation(title, digest);
}

bool TTopicStore::WriteTopicChain(TTopicFile& file, TTopicRecord& buffer, int n, const std::string& text,
                                  int isProtected, std::uint16_t reservedWord, const std::string& created,
                                  const std::string& version) {
  // The header fields are set on the buffer before the chain write, so they are written with the
  // chain's head record.
  buffer.Protected = static_cast<std::uint16_t>(isProtected);
  buffer.ReservedWord = reservedWord;
  buffer.Created.Set(created);
  buffer.Version.Set(version);
  std::string error;
  if (WriteRecordChain(file, buffer, n, text, &error)) return true;
  // Inside an edit this fails the edit; outside an edit the failure is only reported.
  FailEdit(MsgTopicNotWritten() + error);
  return false;
}

std::string TTopicStore::ReadOtherStoreTopic(const std::string& storeFile, int n) {
  if (!FileExists(storeFile)) return std::string();
  TTopicFile other;
  other.Open(storeFile, true);
  // The other store is opened through a local file object, so the store's own file is not touched.
  if (n < 0 || n >= other.Count()) return std::string();
  TTopicRecord rec;
  bool damaged = false;
  const std::string text = ReadRecordChain(other, rec, n, &damaged);
  // A damaged chain still gives the text that could be read, with no report.
  return GetStoreNoSourceRefs(storeFile, n) + text;
}

// ==================================================================== edits

namespace {
// An outline as lines (text, level, record, state, expansion) and its
// selection: the outlines own their items and cannot be copied.
struct TOutlineCopy {
  struct TItem {
    std::string Text;
    int Level = 1;
    std::intptr_t Data = 0;
    std::uint8_t State = 0;
    bool Expanded = false;
  };
  std::vector<TItem> Items;
  int Selected = 0;

  // Items are copied in outline order with their levels, which is enough for Put to rebuild the
  // tree.
  void Take(const TOutline& outline) {
    Items.clear();
    Items.reserve(static_cast<std::size_t>(outline.ItemCount()));
    for (int i = 1; i <= outline.ItemCount(); ++i) {
      const TOutlineNode* node = outline.Items(i);
      Items.push_back({node->Text(), node->Level(), node->Data, node->State, node->Expanded});
    }
    Selected = outline.SelectedItem();
  }
  void Put(TOutline& outline) const {
    outline.Clear();
    std::vector<int> open;
    for (const TItem& item : Items) {
      // The open list keeps one parent per level, so each item's parent is the last item one level
      // up. Levels 1, 2, 3, 2 give the fourth item the first as its parent.
      open.resize(static_cast<std::size_t>(std::max(0, item.Level - 1)));
      const int index = outline.AddChild(open.empty() ? 0 : open.back(), item.Text, item.Data);
      TOutlineNode* node = outline.Items(index);
      node->State = item.State;
      node->Expanded = item.Expanded;
      open.push_back(index);
    }
    // The selection is set again after the rebuild by its index.
    outline.SetSelectedItem(Selected);
  }
};
}  // namespace

// What a failed edit puts back of the store's memory; the files are put back
// by the store file's journal and by the project file never being replaced.
class TTopicStore::TSnapshot {
 public:
  TOutlineCopy Topics, Index;
  TStringList TitleMap, PageNames, PageNumbers, PageCache;
  TTopicStoreLists Lists;
  TProjectData Data;
  int DeletedHead = -1;
  int Current = -1;
  TTopicRecord CurrentBuffer;
  std::string CurrentText, Created, Modified, Version, Snapshot, GlobalHeader, GlobalFooter;
  int CurrentTextLength = 1;
  bool ProtectedFlag = false, LoadFailed = false, ForceSave = false, ProjectChanged = false;
  // A text-only snapshot skips the outlines, title map, global pages, lists and project data.
  bool TextOnly = false, ProjectSave = false;
  // Lets Restore check that a text-only edit left the outline alone.
  std::uint64_t OutlineChanges = 0;
  std::uint16_t ReservedWord = 0;
};

TTopicStore::TEditSnapshotter::TEditSnapshotter(TTopicStore& store) : store_(store) {}
TTopicStore::TEditSnapshotter::~TEditSnapshotter() = default;

void TTopicStore::TEditSnapshotter::Take() {
  TTopicStore& t = store_;
  TStoreState& s = t.S();
  auto copy = std::make_unique<TSnapshot>();
  copy->TextOnly = TextOnly;
  copy->OutlineChanges = t.IndexRubrique.ChangeCount();
  // Only an edit that may change the outline pays for copying it and the lists.
  if (!TextOnly) {
    copy->Topics.Take(t.IndexRubrique);
    copy->Index.Take(t.tslindex);
    copy->TitleMap = t.TitleMap;
    copy->PageNames = t.pages_.Names;
    copy->PageNumbers = t.pages_.Numbers;
    copy->PageCache = t.pages_.Cache;
    copy->Lists = s.lists;
    copy->Data = t.data_;
  }
  copy->DeletedHead = s.deletedHead;
  copy->Current = s.current;
  copy->CurrentBuffer = *s.currentBuffer;
  copy->CurrentText = s.currentText;
  copy->CurrentTextLength = s.currentTextLength;
  copy->Created = s.created;
  copy->Modified = s.modified;
  copy->Version = s.version;
  copy->Snapshot = s.snapshot;
  copy->GlobalHeader = s.globalHeader;
  copy->GlobalFooter = s.globalFooter;
  copy->ProtectedFlag = s.protectedFlag;
  copy->LoadFailed = s.loadFailed;
  copy->ForceSave = s.forceSave;
  copy->ReservedWord = s.reservedWord;
  copy->ProjectChanged = t.projectChanged_;
  copy->ProjectSave = t.projectSave_;
  copy_ = std::move(copy);
}

void TTopicStore::TEditSnapshotter::Restore() {
  if (copy_ == nullptr) return;
  TTopicStore& t = store_;
  TStoreState& s = t.S();
  TSnapshot& c = *copy_;
  // A text-only edit must not have changed the outline it did not copy.
  assert(!c.TextOnly || t.IndexRubrique.ChangeCount() == c.OutlineChanges);
  if (!c.TextOnly) {
    // Repainted once by the edit's end, not once per item put back.
    const auto onClick = t.IndexRubrique.OnClick;
    t.IndexRubrique.OnClick = nullptr;
    c.Topics.Put(t.IndexRubrique);
    c.Index.Put(t.tslindex);
    t.IndexRubrique.OnClick = onClick;
    t.TitleMap = std::move(c.TitleMap);
    t.pages_.Names = std::move(c.PageNames);
    t.pages_.Numbers = std::move(c.PageNumbers);
    t.pages_.Cache = std::move(c.PageCache);
    s.lists = std::move(c.Lists);
    t.data_ = std::move(c.Data);
  }
  s.deletedHead = c.DeletedHead;
  s.current = c.Current;
  *s.currentBuffer = c.CurrentBuffer;
  s.currentText = std::move(c.CurrentText);
  s.currentTextLength = c.CurrentTextLength;
  s.created = std::move(c.Created);
  s.modified = std::move(c.Modified);
  s.version = std::move(c.Version);
  s.snapshot = std::move(c.Snapshot);
  s.globalHeader = std::move(c.GlobalHeader);
  s.globalFooter = std::move(c.GlobalFooter);
  s.protectedFlag = c.ProtectedFlag;
  s.loadFailed = c.LoadFailed;
  s.forceSave = c.ForceSave;
  s.reservedWord = c.ReservedWord;
  t.projectChanged_ = c.ProjectChanged;
  t.projectSave_ = c.ProjectSave;
  // The title cache may name a record the rebuilt outline no longer has, so it is dropped.
  t.ResetTitleCache();
  // The copy is dropped, so a second Restore does nothing.
  copy_.reset();
}

void TTopicStore::TEditSnapshotter::Drop() { copy_.reset(); }

bool TTopicStore::TEditWriter::WriteCommitted(std::string& error) {
  TTopicStore& t = store_;
  // An edit that marked no project change writes nothing.
  if (!t.projectChanged_) return true;
  if (!t.IsProjectOpen() || t.ProjectBase().empty()) {
    // Changes of a closed project are dropped, not written.
    t.projectChanged_ = t.projectSave_ = false;
    return true;
  }
  const std::string file = t.ProjectBase() + ".TBX";
  // A project never saved keeps its changes for its first save.
  if (!t.projectSave_ && !FileExists(file)) return true;
  try {
    t.FileAccess().WriteProjectFile(file);
  } catch (const std::exception& e) {
    error = MsgProjectFileNotWritten() + e.what();
    return false;
  }
  // The flags are cleared only after a successful write, so a failed write leaves them for the
  // next commit.
  t.projectChanged_ = t.projectSave_ = false;
  return true;
}

bool TTopicStore::ProjectWriteAllowed() {
  // A negative count means no limit. Starting from 2, two writes pass, the third is refused, and
  // after that there is no limit.
  if (projectWritesLeft_ < 0) return true;
  if (projectWritesLeft_ == 0) {
    projectWritesLeft_ = -1;  // one fault, as a disk that filled up once
    return false;
  }
  --projectWritesLeft_;
  return true;
}

void TTopicStore::BeginEdit(bool textOnly) {
  // Only the outermost edit chooses the text-only mode, sets up the file, snapshotter and writer,
  // and holds the outlines' repaints; nested edits only deepen.
  if (!edits_.InEdit()) {
    snapshotter_.TextOnly = textOnly;
    // The file and the models a failure puts back are this store's own,
    // whichever project it holds now.
    edits_.SetFile(S().file.IsOpen() ? &S().file : nullptr);
    edits_.SetSnapshotter(&snapshotter_);
    edits_.SetWriter(&writer_);
    edits_.BeginEdit();
    IndexRubrique.BeginUpdate();
    tslindex.BeginUpdate();
    return;
  }
  edits_.BeginEdit();
}

TStoreResult TTopicStore::CommitEdit() {
  // A nested commit passes straight through; only the outermost releases the outlines.
  if (edits_.Depth() > 1) return edits_.CommitEdit();
  // The outline is let go however the commit ends (an observer may throw);
  // it repaints once, here.
  struct TRelease {
    TTopicStore& t;
    ~TRelease() {
      t.tslindex.EndUpdate();
      t.IndexRubrique.EndUpdate();
    }
  };
  TStoreResult result;
  {
    // The release runs in a destructor, so the outlines are let go even when the commit throws.
    const TRelease release{*this};
    result = edits_.CommitEdit();
  }
  if (!result) Report(result.Message);
  return result;
}

void TTopicStore::Report(const std::string& message) {
  // The failure is kept for callers that ask afterwards.
  lastFailure_ = TStoreResult::Failure(message);
  // Until every ui caller shows the results it is given, a failure still
  // reaches the author through the view, once per failed edit.
  if (!message.empty()) edits_.AnnounceError(message);
}

void TTopicStore::FailEdit(const std::string& message) {
  // Inside an edit this fails the edit; outside one it is only reported.
  if (edits_.InEdit())
    Fail(message);
  else
    Report(message);
}

TTopicStoreEdit::TTopicStoreEdit(TTopicStore& store, bool textOnly)
    : store_(store), exceptions_(std::uncaught_exceptions()) {
  store_.BeginEdit(textOnly);
}

TTopicStoreEdit::~TTopicStoreEdit() {
  if (ended_) return;
  try {
    // An edit destroyed while a newer exception unwinds is failed before it is committed.
    if (std::uncaught_exceptions() > exceptions_) store_.Fail({});
    store_.CommitEdit();
  } catch (...) {
    // An observer that threw while the edit was announced: the edit is kept.
  }
}

TStoreResult TTopicStoreEdit::Commit() {
  // A second Commit does nothing and reports success.
  if (ended_) return TStoreResult::Success();
  ended_ = true;
  return store_.CommitEdit();
}
