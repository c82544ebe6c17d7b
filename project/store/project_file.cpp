#include "project/store/project_file.h"

#include "platform/vcl/atomic_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "services/files/work_folder.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "project/store/help_project_options.h"
#include "services/files/file_stamp.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "services/toolbox/text_cache.h"
#include "services/projects/topic_node_flags.h"

namespace {
const char* const kHeader = "Varnel pro";
const char* const kOldHeader = "Tebrix";
const char* const kFormatNumber = "256";
constexpr std::size_t kShortText = 80;
constexpr std::size_t kExitCaptionLength = 60;

// ---------------------------------------------------------------- reading lines
// A line that cannot be read: the end of the file, or a number that is not one.
struct EProjectLine {};

}  // namespace

// The project file read line by line (its name is the store's to know).
class TProjectLineReader {
 public:
  explicit TProjectLineReader(std::string bytes) : bytes_(std::move(bytes)) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }
  // The writer ends every line, the last one too: a file that ends otherwise
  // was cut inside its last line.
  bool EndsWithLineEnd() const { return !bytes_.empty() && (bytes_.back() == '\n' || bytes_.back() == '\r'); }

  std::string Line() {
    if (AtEnd()) throw EProjectLine();
    std::size_t end = pos_;
    while (end < bytes_.size() && bytes_[end] != '\r' && bytes_[end] != '\n') ++end;
    std::string line = bytes_.substr(pos_, end - pos_);
    if (end < bytes_.size() && bytes_[end] == '\r') ++end;
    if (end < bytes_.size() && bytes_[end] == '\n') ++end;
    pos_ = end;
    return line;
  }

  // A text kept to its first `max` characters.
  std::string Short(std::size_t max) {
    std::string s = Line();
    if (s.size() > max) s.resize(max);
    return s;
  }

  int Int() {
    int v;
    if (!TryStrToInt(Trim(Line()), v)) throw EProjectLine();
    return v;
  }

  // A count of lines to follow: never negative.
  int Count() {
    const int n = Int();
    if (n < 0) throw EProjectLine();
    return n;
  }

  // `n` lines into the list; the lines read before an error stay in it.
  void Lines(int n, TStringList& list) {
    for (int i = 0; i < n; ++i) list.Add(Line());
  }

  void Skip(long long n) {
    for (long long i = 0; i < n; ++i) Line();
  }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

namespace {

// ---------------------------------------------------------------- writing lines
// A value is one line: a line break inside a text would shift every line
// after it and make the file unreadable, so it becomes a blank.
std::string OneLine(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c == '\r' || c == '\n') c = ' ';
  return r;
}

class TLineWriter {
 public:
  void Line(std::string_view s) {
    out_ += OneLine(s);
    out_ += "\r\n";
  }
  void Int(long long v) { Line(IntToStr(v)); }
  void List(const TStringList& list) {
    Int(list.Count());
    for (int i = 0; i < list.Count(); ++i) Line(list[i]);
  }
  // Blocks of `size` lines: a last block cut short is filled with empty lines,
  // so that none of its lines is lost and the next sections stay in place.
  void Blocks(const TStringList& list, int size) {
    const int blocks = (list.Count() + size - 1) / size;
    Int(blocks);
    for (int i = 0; i < blocks * size; ++i) Line(i < list.Count() ? list[i] : std::string());
  }
  const std::string& Text() const { return out_; }

 private:
  std::string out_;
};

// A file that is not there: the failure and what the author is to be told.
TStoreResult Missing(const std::string& fileName) {
  return TStoreResult::Failure(MsgCannotReadFile() + "\r\n" + fileName);
}

// The outline's own text format, one line per item: one tab per level below
// the first, then the text (a record number for the index outline).
std::vector<std::string> OutlineLines(const TOutline& outline) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(outline.ItemCount()));
  for (int i = 1; i <= outline.ItemCount(); ++i) {
    const TOutlineNode* node = outline.Items(i);
    lines.push_back(std::string(static_cast<std::size_t>(node->Level() - 1), '\t') + OneLine(node->Text()));
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

std::string Indent(const std::string& line) { return line.substr(0, line.find_first_not_of('\t')); }

// The title of an outline line: without its tabs.
std::string LineTitle(const std::string& line) {
  const std::size_t start = line.find_first_not_of('\t');
  return start == std::string::npos ? std::string() : line.substr(start);
}

void DefaultWindows(TRecordFenetres& w, const std::string& title) {
  w = TRecordFenetres();
  for (int i = 0; i < kWindowSlots; ++i) {
    w.X[i] = 0;
    w.Y[i] = 0;
    w.Width[i] = 640;
    w.Height[i] = 480;
    w.FixedZoneColour[i] = clWhite;
    w.ScrollingZoneColour[i] = clWhite;
  }
  w.Names[0] = "main";
  w.Captions[0] = title;
  w.Buttons[0] = 0xFF00;
}

void DefaultBullets(TStringList& bullets) {
  bullets.Clear();
  for (const char* b : {"Livre Fermé|<<BMP(C,book.png,,,,1,1)>>", "Livre Ouvert|<<BMP(C,openbook.png,,,,1,1)>>",
                        "Page Aide|<<BMP(C,page.png,,,,1,1)>>", "Carré Rouge|<<FIG(1,0,0,0,10,10,10)>>",
                        "Puce ronde|<<FNT(Arial,12,-,G:•)>>"})
    bullets.Add(Utf8ToAnsi(b));
}

}  // namespace

// The project data's values back to a new project's, and the lists of
// sections 6 to 9 and 12; the lists of section 2, the title-to-name map,
// the field values and the global pages are left alone.
void TTopicStore::ResetProjectValues(const std::string& title, const std::string& copyright,
                                     const std::string& iconFile) {
  TProjectData& d = Data();
  const std::string format = d.FormatNumber;
  d.Title = title.substr(0, std::min(title.size(), kShortText));
  d.Copyright = copyright.substr(0, std::min(copyright.size(), kShortText));
  d.Citation.clear();
  d.StartupMacros.clear();
  d.IconFile = iconFile;
  d.CompilerPath = WorkFolder() + "HCRTF.EXE";
  d.Compression = 0;
  d.OptimiseForCd = 0;
  d.SequentialBrowsing = 0;
  d.NewMacros = 1;
  d.DetailedReport = 0;
  d.WindowCount = 1;
  DefaultWindows(d.Windows, d.Title);
  const char* styles[11] = {"Titre 1", "Normal", "<<Livre Fermé>>", "<<Livre Ouvert>>", "<<Page Aide>>", "Titre 2",
                            "Normal", "Titre 1", "Normal", "<<Carré Rouge>>", "<<Carré Rouge>>"};
  for (int i = 0; i < 11; ++i) d.StyleNames[static_cast<std::size_t>(i)] = Utf8ToAnsi(styles[i]);
  d.MenuItems.fill(1);
  d.MakeGlossary = 1;
  d.MakeContents = 1;
  d.Conditions.clear();
  d.ExitCaption = "Quitter";
  d.MainButtons.fill(1);
  d.RemoveMenuBar = 0;
  d.MainWindowStyle = 0xCF0000;
  d.MainWindowSize = 0;
  d.Section19 = {"", "0", "", "0", "", "", ""};
  d.FormatNumber = format.empty() ? kFormatNumber : format;
  SetDeletedChainHead(-1);

  TTopicStoreLists& lists = StoreLists();
  lists.TabSets.Clear();
  DefaultBullets(lists.Bullets);
  lists.AccompanyingFiles.Clear();
  lists.Backgrounds.Clear();
  lists.Definitions.Clear();
}

// Every topic item's title as both title and name.
void TTopicStore::TitleMapFromTitles() {
  TStringList& map = TitleMap;
  map.Clear();
  for (int i = 2; i <= Topics().ItemCount(); ++i) {
    const std::string& title = Topics().Items(i)->Text();
    map.Add(title + "=" + title);
  }
}

// ---------------------------------------------------------------- sections read
bool TTopicStore::ReadHeader(TProjectLineReader& in) {
  std::string first;
  try {
    first = in.Line();
  } catch (const EProjectLine&) {
    return false;
  }
  if (first != kHeader && first != kOldHeader) return false;
  Data().FormatNumber = in.AtEnd() ? std::string() : in.Line();
  return true;
}

// Section 2. The outline lines are read and put in place; then one index
// line for each of them, and for a topic line the index list does not cover,
// a new empty record, so that no topic is left on another topic's record. A
// read error ends the section with what was read.
void TTopicStore::ReadSection2(TProjectLineReader& in, const std::string& fileName) {
  TStringList lines;
  bool failed = false;
  try {
    in.Lines(in.Count(), lines);
  } catch (const EProjectLine&) {
    failed = true;
  }
  if (lines.Count() > 0) lines.Put(0, ChangeFileExt(ExtractFileName(fileName), ""));
  Topics().BeginUpdate();
  Topics().SetText(lines.Text());
  Topics().EndUpdate();
  if (failed) throw EProjectLine();

  int count = 0;
  try {
    count = in.Count();
  } catch (const EProjectLine&) {
    failed = true;
  }
  std::vector<std::string> index;
  for (int i = 0; i < lines.Count(); ++i) {
    std::string line;
    bool have = false;
    if (!failed && i < count) {
      try {
        line = in.Line();
        have = true;
      } catch (const EProjectLine&) {
        failed = true;
      }
    }
    if (!have) line = Indent(lines[i]) + IntToStr(i == 0 ? -1 : AppendEmptyTopicRecord(LineTitle(lines[i])));
    index.push_back(line);
  }
  // The count says how many lines follow, whatever the outline holds.
  if (!failed && count > lines.Count()) {
    try {
      in.Skip(count - lines.Count());
    } catch (const EProjectLine&) {
      failed = true;
    }
  }
  Index().BeginUpdate();
  Index().SetText(JoinLines(index));
  Index().EndUpdate();
  if (failed) throw EProjectLine();

  TTopicStoreLists& lists = StoreLists();
  in.Lines(in.Count(), lists.LinkList);
  in.Lines(in.Count(), lists.PictureList);
  in.Lines(in.Count(), lists.ExtraFiles);
}

void TTopicStore::ReadSection3(TProjectLineReader& in, bool& titleRead, bool& copyrightRead, bool& iconRead,
                               bool& headRead) {
  TProjectData& d = Data();
  d.Title = in.Short(kShortText);
  titleRead = true;
  d.Copyright = in.Short(kShortText);
  copyrightRead = true;
  d.Citation = in.Short(kShortText);
  d.StartupMacros = in.Line();
  d.IconFile = in.Line();
  iconRead = true;
  d.CompilerPath = in.Line();
  d.Compression = in.Int();
  d.OptimiseForCd = in.Int();
  d.SequentialBrowsing = in.Int();
  d.NewMacros = in.Int();
  d.DetailedReport = in.Int();
  SetDeletedChainHead(in.Int());
  headRead = true;
}

// Section 4; false for an old file (window count 0). Windows past the eleven
// slots are read and skipped.
bool TTopicStore::ReadSection4(TProjectLineReader& in) {
  TProjectData& d = Data();
  const int count = in.Count();
  if (count == 0) return false;
  DefaultWindows(d.Windows, d.Title);
  d.Windows.Names[0].clear();
  d.Windows.Buttons[0] = 0;
  TRecordFenetres& w = d.Windows;
  for (int i = 0; i < count; ++i) {
    if (i >= kWindowSlots) {
      in.Skip(10);
      continue;
    }
    std::string name, macro, caption, buttons;
    SplitAtChar(in.Line(), '^', name, macro);
    const std::string second = in.Line();
    if (!SplitAtLastChar(second, '^', caption, buttons)) {
      caption = second;
      buttons.clear();
    }
    long long b = 0;
    if (!TryStrToInt64(Trim(buttons), b)) b = 0;
    int third = in.Int();
    w.HeightFromText[i] = third >= 100 ? 1 : 0;
    if (third >= 100) third -= 100;
    w.Names[i] = name;
    w.Macros[i] = macro;
    w.Captions[i] = caption;
    w.Buttons[i] = static_cast<std::uint32_t>(b);
    w.Maximised[i] = static_cast<std::uint8_t>(third);
    w.OnTop[i] = static_cast<std::uint8_t>(in.Int());
    w.X[i] = static_cast<std::int16_t>(in.Int());
    w.Y[i] = static_cast<std::int16_t>(in.Int());
    w.Width[i] = static_cast<std::int16_t>(in.Int());
    w.Height[i] = static_cast<std::int16_t>(in.Int());
    w.FixedZoneColour[i] = static_cast<TColor>(in.Int());
    w.ScrollingZoneColour[i] = static_cast<TColor>(in.Int());
  }
  d.WindowCount = count > kWindowSlots ? kWindowSlots : count;
  return true;
}

// Sections 5 to 22. Each section from 6 on absorbs its own read errors.
void TTopicStore::ReadSections5To22(TProjectLineReader& in) {
  TProjectData& d = Data();
  TTopicStoreLists& lists = StoreLists();

  for (auto& name : d.StyleNames) name = in.Line();  // 5: no rule of its own

  try {  // 6
    const int n = in.Count();
    if (n > INT32_MAX / 9) throw EProjectLine();
    in.Lines(n * 9, lists.TabSets);
  } catch (const EProjectLine&) {
    lists.TabSets.Clear();
  }

  try {  // 7
    TStringList read;
    in.Lines(in.Count(), read);
    for (int i = 0; i < read.Count(); ++i) {
      const std::string& line = read[i];
      if (line.find('|') != std::string::npos && line.back() != '|') lists.Bullets.Add(line);
    }
  } catch (const EProjectLine&) {
    lists.Bullets.Clear();
  }

  try {  // 8
    in.Lines(in.Count(), lists.AccompanyingFiles);
  } catch (const EProjectLine&) {
    // A shorter file: the lines read so far stay, the later sections keep their defaults.
  }

  try {  // 9
    const int n = in.Count();
    if (n > INT32_MAX / 17) throw EProjectLine();
    in.Lines(n * 17, lists.Backgrounds);
  } catch (const EProjectLine&) {
    lists.Backgrounds.Clear();
  }

  try {  // 10
    std::array<int, 9> items{};
    for (auto& item : items) item = in.Int() == 1 ? 1 : 0;
    d.MenuItems = items;
  } catch (const EProjectLine&) {
    d.MenuItems.fill(1);
  }

  try {  // 11
    const int makeGlossary = in.Int();
    const int keep = in.Int();
    const int makeContents = in.Int();
    d.MakeGlossary = makeGlossary;
    KeepExistingHelpProject = keep != 0;
    d.MakeContents = makeContents;
  } catch (const EProjectLine&) {
    d.MakeContents = 0;
    KeepExistingHelpProject = false;
    KeepExistingRtf = false;
  }

  try {  // 12
    in.Lines(in.Count(), lists.Definitions);
  } catch (const EProjectLine&) {
    // A shorter file: the lines read so far stay, the later sections keep their defaults.
  }

  try {  // 13
    d.Conditions = in.Line();
  } catch (const EProjectLine&) {
    d.Conditions.clear();
  }

  try {  // 14
    d.ExitCaption = in.Short(kExitCaptionLength);
  } catch (const EProjectLine&) {
    d.ExitCaption = "Quitter";
  }

  try {  // 15
    std::array<int, 4> buttons{};
    for (auto& b : buttons) b = in.Int() == 1 ? 1 : 0;
    d.MainButtons = buttons;
  } catch (const EProjectLine&) {
    d.MainButtons.fill(1);
  }
  if (SameText(d.Windows.Names[0], "main")) {
    const std::uint32_t bits[4] = {kButtonContents, kButtonSearch, kButtonBack, kButtonPrint};
    for (int i = 0; i < 4; ++i)
      if (d.MainButtons[static_cast<std::size_t>(i)] == 1) d.Windows.Buttons[0] |= bits[i];
  }

  try {  // 16
    d.RemoveMenuBar = in.Int() == 1 ? 1 : 0;
  } catch (const EProjectLine&) {
    d.RemoveMenuBar = 0;
  }

  try {  // 17
    d.MainWindowStyle = static_cast<std::uint32_t>(in.Int());
  } catch (const EProjectLine&) {
    d.MainWindowStyle = 0xCF0000;
  }

  try {  // 18
    const int size = in.Int();
    d.MainWindowSize = size > 2 ? 2 : size < 0 ? 0 : size;
  } catch (const EProjectLine&) {
    d.MainWindowSize = 0;
  }

  d.Section19 = {"", "0", "", "0", "", "", ""};
  try {  // 19: text, integer, text, integer, text, text, text
    for (std::size_t i = 0; i < d.Section19.size(); ++i) {
      std::string line = in.Line();
      int unused;
      if ((i == 1 || i == 3) && !TryStrToInt(Trim(line), unused)) throw EProjectLine();
      d.Section19[i] = line;
    }
  } catch (const EProjectLine&) {
    // A shorter file or a bad number: the values read so far stay, the rest keep their defaults.
  }

  TStringList& map = TitleMap;
  try {  // 20
    in.Lines(in.Count(), map);
  } catch (const EProjectLine&) {
    map.Clear();
  }
  if (map.Count() == 0) {
    TitleMapFromTitles();
  } else if (map.Count() < Topics().ItemCount() - 1) {
    // A title the map does not name is its own name.
    for (int i = 2; i <= Topics().ItemCount(); ++i) {
      const std::string& title = Topics().Items(i)->Text();
      if (map.IndexOfName(title) < 0) SetCachedValue(&map, title, title);
    }
  }

  try {  // 21
    in.Lines(in.Count(), d.FieldValues);
  } catch (const EProjectLine&) {
    d.FieldValues.Clear();
  }

  try {  // 22
    const int n = in.Count();
    for (int i = 0; i < n; ++i) {
      const std::string name = in.Line();
      const std::string number = Trim(in.Line());
      GlobalPages().Names.Add(name);
      GlobalPages().Numbers.Add(number);
    }
  } catch (const EProjectLine&) {
    // A file written before the global pages: the pages read so far stay.
  }
}

namespace {
// ---------------------------------------------------------------- other projects
// Opens another project's file past its header; a failure otherwise, with
// the author's message when the file is missing.
TStoreResult OpenOther(const std::string& fileName, std::unique_ptr<TProjectLineReader>& in) {
  if (!FileExists(fileName)) return Missing(fileName);
  in = std::make_unique<TProjectLineReader>(ReadFileBytes(fileName));
  std::string first;
  try {
    first = in->Line();
    if (first != kHeader && first != kOldHeader) return TStoreResult::Failure();
    if (!in->AtEnd()) in->Line();
  } catch (const EProjectLine&) {
    return TStoreResult::Failure();
  }
  return TStoreResult::Success();
}

// Skips the link, picture and extra-file lists that end section 2, then
// sections 3 to 19 by their shapes; false for an old file (no section 5 on).
bool SkipListsToSection20(TProjectLineReader& in) {
  in.Skip(in.Count());  // links
  in.Skip(in.Count());  // pictures
  in.Skip(in.Count());  // extra files
  in.Skip(12);          // 3
  const int windows = in.Count();
  if (windows == 0) return false;
  in.Skip(10LL * windows);   // 4
  in.Skip(11);               // 5
  in.Skip(9LL * in.Count());   // 6
  in.Skip(in.Count());       // 7
  in.Skip(in.Count());       // 8
  in.Skip(17LL * in.Count());  // 9
  in.Skip(9);                // 10
  in.Skip(3);                // 11
  in.Skip(in.Count());       // 12
  in.Skip(1 + 1 + 4 + 1 + 1 + 1 + 7);  // 13 to 19
  return true;
}

// Skips sections 2 to 19 by their shapes; false for an old file (no section 20).
bool SkipToSection20(TProjectLineReader& in) {
  in.Skip(in.Count());  // outline
  in.Skip(in.Count());  // index
  return SkipListsToSection20(in);
}

}  // namespace

// ---------------------------------------------------------------- interface
TProjectData& TTopicStore::ProjectData() { return Data(); }

TTopicStore& TProjectFileAccess::Store() { return store_ != nullptr ? *store_ : TopicStore(); }

TStoreResult TProjectFileAccess::ReadProjectFile(const std::string& fileName) {
  return Store().ReadProjectFile(fileName);
}

void TProjectFileAccess::WriteProjectFile(const std::string& fileName) { Store().WriteProjectFile(fileName); }

bool TProjectFileAccess::CheckProjectFile(const std::string& fileName, std::vector<int>& records) {
  return Store().CheckProjectFile(fileName, records);
}

std::vector<std::string> TProjectFileAccess::WindowNames() {
  const TProjectData& d = Store().ProjectData();
  const int count = d.WindowCount < 1 ? 1 : d.WindowCount > kWindowSlots ? kWindowSlots : d.WindowCount;
  return std::vector<std::string>(d.Windows.Names.begin(), d.Windows.Names.begin() + count);
}

void TProjectFileAccess::WindowColours(int index, TColor& fixedZone, TColor& scrollingZone) {
  const TRecordFenetres& w = Store().ProjectData().Windows;
  const std::size_t i = index < 0 || index >= kWindowSlots ? 0 : static_cast<std::size_t>(index);
  fixedZone = w.FixedZoneColour[i];
  scrollingZone = w.ScrollingZoneColour[i];
}

TProjectFileAccess& ProjectFileAccess() { return TopicStore().FileAccess(); }

void SetProjectFileAccess(TProjectFileAccess* access) { TopicStore().SetFileAccess(access); }

void TTopicStore::SetProjectDefaults(const std::string& title, const std::string& copyright,
                                     const std::string& iconFile) {
  ResetProjectValues(title, copyright, iconFile);
  TTopicStoreLists& lists = StoreLists();
  lists.LinkList.Clear();
  lists.PictureList.Clear();
  lists.ExtraFiles.Clear();
  TitleMap.Clear();
  Data().FieldValues.Clear();
  GlobalPages().Clear();
  KeepExistingHelpProject = false;
  KeepExistingRtf = false;
}

int TTopicStore::GetWindowIndex(const std::string& name) {
  if (name.empty()) return 0;  // an unnamed slot is no window
  const auto& names = Data().Windows.Names;
  for (int i = 0; i < kWindowSlots; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return 0;
}

void TTopicStore::ApplyRecordNumbers() {
  const int n = std::min(Topics().ItemCount(), Index().ItemCount());
  for (int i = 2; i <= n; ++i) {
    int record;
    if (!TryStrToInt(Trim(Index().Items(i)->Text()), record)) record = 0;
    Topics().Items(i)->Data = record;
  }
}

void TTopicStore::StoreRecordNumbers() {
  TOutline& topics = Topics();
  TOutline& index = Index();
  bool sameShape = index.ItemCount() == topics.ItemCount();
  for (int i = 1; sameShape && i <= topics.ItemCount(); ++i)
    sameShape = index.Items(i)->Level() == topics.Items(i)->Level();
  if (!sameShape) {
    std::string text;
    for (int i = 1; i <= topics.ItemCount(); ++i)
      text += std::string(static_cast<std::size_t>(topics.Items(i)->Level() - 1), '\t') + "-1\r\n";
    index.BeginUpdate();
    index.SetText(text);
    index.EndUpdate();
  }
  for (int i = 2; i <= topics.ItemCount(); ++i) index.Items(i)->SetText(IntToStr(topics.Items(i)->Data));
}

void TTopicStore::RefreshTopicNodeFlags() {
  TOutline& topics = Topics();
  for (int i = 2; i <= topics.ItemCount(); ++i) {
    int style = 0;
    bool inContentsAndCompiled = false;
    const bool compiled = GetTopicCompileInfo(topics.Items(i)->Text(), style, inContentsAndCompiled) != 0;
    SetTopicNodeFlags(*this, i, inContentsAndCompiled, style == 2, style == 3, false, compiled);
  }
  topics.Repaint();
}

TStoreResult TTopicStore::ReadProjectFile(const std::string& fileName) {
  SetProjectCfgIni(std::make_unique<TIniFile32>(ChangeFileExt(fileName, ".cfg")));
  if (!FileExists(fileName)) return Missing(fileName);
  TProjectLineReader in(ReadFileBytes(fileName));
  if (!ReadHeader(in)) return TStoreResult::Failure();

  TProjectData& d = Data();
  d.CurrentFormat = true;
  Topics().Clear();
  Index().Clear();
  TTopicStoreLists& lists = StoreLists();
  lists.LinkList.Clear();
  lists.PictureList.Clear();
  lists.ExtraFiles.Clear();
  lists.TabSets.Clear();
  lists.Bullets.Clear();
  lists.AccompanyingFiles.Clear();
  lists.Backgrounds.Clear();
  lists.Definitions.Clear();
  // What the sections after the outline carry starts empty too, so that
  // nothing of a project read before stays when a section is missing.
  TitleMap.Clear();
  d.FieldValues.Clear();
  GlobalPages().Clear();

  bool section2 = true;
  try {
    ReadSection2(in, fileName);
  } catch (const EProjectLine&) {
    section2 = false;
  }

  if (section2) {
    bool titleRead = false, copyrightRead = false, iconRead = false, headRead = false;
    try {
      ReadSection3(in, titleRead, copyrightRead, iconRead, headRead);
      if (!ReadSection4(in)) {
        // The chain of deleted records read in section 3 belongs to the
        // store: it stays, so that deleted topics can still be restored.
        const int deletedHead = GetDeletedChainHead();
        d.CurrentFormat = false;
        SetProjectDefaults("Titre", "Copyright", "");
        SetDeletedChainHead(deletedHead);
        TitleMapFromTitles();
      } else {
        ReadSections5To22(in);
      }
    } catch (const EProjectLine&) {
      // The values go back to a new project's, keeping the texts read; the
      // lists of the outline section stay, since they were read whole, and so
      // does the chain of deleted records, which belongs to the store.
      const int deletedHead = headRead ? GetDeletedChainHead() : -1;
      ResetProjectValues(titleRead ? d.Title : std::string(), copyrightRead ? d.Copyright : std::string(),
                         iconRead ? d.IconFile : std::string());
      SetDeletedChainHead(deletedHead);
      TitleMapFromTitles();
    }
  } else {
    // Nothing after the outline came: no value of a project read before may
    // stay and be written into this one.
    ResetProjectValues("", "", "");
    TitleMapFromTitles();
  }

  ApplyRecordNumbers();
  RefreshTopicNodeFlags();
  return TStoreResult::Success();
}

void TTopicStore::WriteProjectFile(const std::string& fileName) {
  TOutline& topics = Topics();
  std::vector<std::string> rub, rix;
  if (topics.ItemCount() > 0) {
    rub = OutlineLines(topics);
    StoreRecordNumbers();
    rix = OutlineLines(Index());
  }

  const TProjectData& d = Data();
  const TTopicStoreLists& lists = StoreLists();
  TLineWriter out;
  // 1
  out.Line(kHeader);
  out.Line(kFormatNumber);
  // 2
  out.Int(static_cast<long long>(rub.size()));
  for (const auto& l : rub) out.Line(l);
  out.Int(static_cast<long long>(rix.size()));
  for (const auto& l : rix) out.Line(l);
  out.List(lists.LinkList);
  out.List(lists.PictureList);
  out.List(lists.ExtraFiles);
  // 3
  out.Line(d.Title);
  out.Line(d.Copyright);
  out.Line(d.Citation);
  std::string macros;
  for (char c : d.StartupMacros)
    if (c == '\r') macros += ';';
    else if (c != '\n') macros += c;
  out.Line(macros);
  out.Line(d.IconFile);
  out.Line(d.CompilerPath);
  out.Int(d.Compression);
  out.Int(d.OptimiseForCd);
  out.Int(d.SequentialBrowsing);
  out.Int(d.NewMacros);
  out.Int(d.DetailedReport);
  out.Int(GetDeletedChainHead());
  // 4
  const int windows = d.WindowCount < 1 ? 1 : d.WindowCount > kWindowSlots ? kWindowSlots : d.WindowCount;
  out.Int(windows);
  const TRecordFenetres& w = d.Windows;
  for (std::size_t i = 0; i < static_cast<std::size_t>(windows); ++i) {
    out.Line(w.Names[i] + "^" + w.Macros[i]);
    out.Line(w.Captions[i] + "^" + IntToStr(static_cast<std::int32_t>(w.Buttons[i])));
    out.Int(w.Maximised[i] + (w.HeightFromText[i] != 0 ? 100 : 0));
    out.Int(w.OnTop[i]);
    out.Int(w.X[i]);
    out.Int(w.Y[i]);
    out.Int(w.Width[i]);
    out.Int(w.Height[i]);
    out.Int(static_cast<std::int32_t>(w.FixedZoneColour[i]));
    out.Int(static_cast<std::int32_t>(w.ScrollingZoneColour[i]));
  }
  // 5
  for (const auto& name : d.StyleNames) out.Line(name);
  // 6 to 9
  out.Blocks(lists.TabSets, 9);
  out.List(lists.Bullets);
  out.List(lists.AccompanyingFiles);
  out.Blocks(lists.Backgrounds, 17);
  // 10, 11
  for (int item : d.MenuItems) out.Int(item);
  out.Int(d.MakeGlossary);
  out.Int(0);
  out.Int(d.MakeContents);
  // 12 to 14
  out.List(lists.Definitions);
  out.Line(d.Conditions);
  out.Line(d.ExitCaption);
  // 15: a button whose bit the main window lacks is written as 0.
  const std::uint32_t bits[4] = {kButtonContents, kButtonSearch, kButtonBack, kButtonPrint};
  for (int i = 0; i < 4; ++i)
    out.Int((w.Buttons[0] & bits[i]) == 0 ? 0 : d.MainButtons[static_cast<std::size_t>(i)]);
  // 16 to 19
  out.Int(d.RemoveMenuBar);
  out.Int(static_cast<std::int32_t>(d.MainWindowStyle));
  out.Int(d.MainWindowSize);
  for (const auto& line : d.Section19) out.Line(line);
  // 20 to 22
  out.List(TitleMap);
  out.List(d.FieldValues);
  const TGlobalPages& pages = GlobalPages();
  const int pageCount = std::min(pages.Names.Count(), pages.Numbers.Count());
  out.Int(pageCount);
  for (int i = 0; i < pageCount; ++i) {
    out.Line(pages.Names[i]);
    out.Line(pages.Numbers[i]);
  }

  if (FileExists(fileName)) {
    std::error_code ec;
    std::filesystem::permissions(FsPath(fileName), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
  }
  // The outline dumps and the project file are replaced as a group: all are
  // written whole beside their targets first, so that a full disk at any of
  // them leaves all three as they were.
  struct TPart {
    std::string name;
    std::string bytes;
    TAtomicFile file;
  };
  std::vector<std::unique_ptr<TPart>> parts;
  auto add = [&](std::string name, std::string bytes) {
    auto part = std::make_unique<TPart>();
    part->name = std::move(name);
    part->bytes = std::move(bytes);
    parts.push_back(std::move(part));
  };
  if (topics.ItemCount() > 0) {
    add(ChangeFileExt(fileName, ".RUB"), JoinLines(rub));
    add(ChangeFileExt(fileName, ".RIX"), JoinLines(rix));
  }
  add(fileName, out.Text());
  for (auto& part : parts) {
    if (!ProjectWriteAllowed() || !part->file.Open(FsPath(part->name)) || !part->file.Write(part->bytes))
      throw EInOutError(FileCreateErrorText(part->name));
  }
  for (auto& part : parts)
    if (!part->file.Commit()) throw EInOutError(FileCreateErrorText(part->name));
}

bool TTopicStore::HasProjectFileHeader(const std::string& fileName) {
  std::ifstream in(FsPath(fileName), std::ios::binary);
  if (!in) return false;
  // The longest header and its line end, no more: the file may be anything.
  char head[16] = {};
  in.read(head, sizeof head);
  const std::string first(head, static_cast<std::size_t>(in.gcount()));
  for (const char* header : {kHeader, kOldHeader}) {
    const std::size_t n = std::strlen(header);
    if (first.compare(0, n, header) == 0 && first.size() > n && (first[n] == '\r' || first[n] == '\n')) return true;
  }
  return false;
}

bool TTopicStore::CheckProjectFile(const std::string& fileName, std::vector<int>& records) {
  records.clear();
  std::string bytes;
  try {
    bytes = ReadFileBytes(fileName);
  } catch (const Exception&) {
    return false;
  }
  // A text file holds no NUL byte: a run of them is what a crash leaves in
  // place of the data that was lost.
  if (bytes.find('\0') != std::string::npos) return false;
  TProjectLineReader in(std::move(bytes));
  try {
    const std::string first = in.Line();
    if (first != kHeader && first != kOldHeader) return false;
    in.Line();  // the format number
    // The outline: the project's root first, then no line more than one level
    // below the line before it (the writer can write nothing else).
    const int topics = in.Count();
    std::size_t depth = 0;
    for (int i = 0; i < topics; ++i) {
      const std::size_t tabs = Indent(in.Line()).size();
      if (i == 0 ? tabs != 0 : tabs > depth + 1) return false;
      depth = tabs;
    }
    // The record numbers: each a number; those of topic lines name records.
    const int numbers = in.Count();
    for (int i = 0; i < numbers; ++i) {
      int record;
      if (!TryStrToInt(Trim(in.Line()), record)) return false;
      if (i >= 1 && i < topics && record >= 0) records.push_back(record);
    }
    if (SkipListsToSection20(in)) {
      in.Skip(in.Count());  // 20
      in.Skip(in.Count());  // 21
      const int pages = in.Count();  // 22
      for (int i = 0; i < pages; ++i) {
        in.Line();
        const int record = RecordNumberFromText(Trim(in.Line()));
        if (record >= 0) records.push_back(record);
      }
    }
    return in.EndsWithLineEnd();
  } catch (const EProjectLine&) {
    return false;
  }
}

TStoreResult TTopicStore::ReadProjectRecordList(TStringList& list, const std::string& fileName) {
  std::unique_ptr<TProjectLineReader> in;
  if (TStoreResult opened = OpenOther(fileName, in); !opened) return opened;
  try {
    in->Skip(in->Count());
    in->Lines(in->Count(), list);
  } catch (const EProjectLine&) {
    // A shorter file: the lines it has.
  }
  return TStoreResult::Success();
}

namespace {
// The text cache keeps another project's lists under its path and the file's
// stamp, so that a file changed since it was read is read again; a file
// changed too lately for its stamp to tell is not cached at all.
std::string OtherFileKey(const std::string& prefix, const std::string& fileName) {
  const std::string stamp = FileCacheStamp(fileName);
  return stamp.empty() ? std::string() : prefix + fileName + "|" + stamp;
}

}  // namespace

TStoreResult TTopicStore::ReadProjectTopicList(TStringList& list, const std::string& fileName) {
  const std::string key = OtherFileKey("GLTP.", fileName);
  const std::string cached = key.empty() ? std::string() : GetCachedText(key);
  if (!cached.empty()) {
    list.SetText(cached);
    return TStoreResult::Success();
  }
  std::unique_ptr<TProjectLineReader> in;
  if (TStoreResult opened = OpenOther(fileName, in); !opened) {
    // A list already filled stays an answer; the message still tells why
    // the file itself was not read.
    opened.Ok = list.Count() > 0;
    return opened;
  }
  try {
    in->Lines(in->Count(), list);
  } catch (const EProjectLine&) {
    // A shorter file: the lines it has.
  }
  if (!key.empty()) PutCachedText(key, list.Text());
  return TStoreResult::Success();
}

TStoreResult TTopicStore::ReadProjectTopicNames(TStringList& list, const std::string& fileName) {
  const std::string key = OtherFileKey("GNIP.", fileName);
  const std::string cached = key.empty() ? std::string() : GetCachedText(key);
  if (!cached.empty()) {
    list.SetText(cached);
    return TStoreResult::Success();
  }
  TStringList outline;
  if (TStoreResult read = ReadProjectTopicList(outline, fileName); !read) return read;

  TStringList names;
  std::unique_ptr<TProjectLineReader> in;
  if (OpenOther(fileName, in)) {
    try {
      if (SkipToSection20(*in)) in->Lines(in->Count(), names);
    } catch (const EProjectLine&) {
      names.Clear();
    }
  }
  std::unordered_map<std::string, std::string> byTitle;
  for (int i = 0; i < names.Count(); ++i) {
    std::string title, name;
    SplitAtChar(names[i], '=', title, name);
    byTitle.emplace(Trim(title), Trim(name));
  }
  // Line 1 of the outline is the project itself, not a topic.
  for (int i = 1; i < outline.Count(); ++i) {
    const std::string title = Trim(outline[i]);
    auto it = byTitle.find(title);
    list.Add(title + "=" + (it == byTitle.end() || it->second.empty() ? title : it->second));
  }
  if (!key.empty()) PutCachedText(key, list.Text());
  return TStoreResult::Success();
}
