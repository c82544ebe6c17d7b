// The store's operations by title, by record number and on the current topic.
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>

#include "services/ini/ini_file.h"

#include "store_fixture.h"
#include "project/store/end_of_body.h"
#include "project/store/topic_chain.h"
#include "services/ini/app_ini.h"
#include "services/projects/topic_node_flags.h"

namespace {
// Reads a little-endian 16-bit word starting at byte `at`. For example, bytes 0x07 then 0x01 give
// 0x0107. Both `at` and `at + 1` must lie inside `b`.
std::uint16_t Word(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
// Reads a length-prefixed string: the byte at `at` gives the count, and that many characters
// follow it. For example, a count byte of 12 followed by "nom_rubrique" gives that name. A count
// that runs past the end is clamped by `substr`.
std::string Short(const std::string& b, std::size_t at) {
  return b.substr(at + 1, static_cast<unsigned char>(b[at]));
}
}  // namespace

// Every text must come back byte for byte, first from the open store, then after a reopen, then
// after each one is rewritten at another length.
TEST_F(StoreFixture, TopicsRoundTripByteForByte) {
  std::string all;
  // All 256 byte values, so the check catches any byte that gets translated or dropped. The topic
  // below holds three copies, 768 bytes in all.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  const std::vector<std::pair<std::string, std::string>> topics = {
      {"Vide", ""},
      {"Court", "Bonjour\r\n"},
      {"Octets", all + all + all},
      {"Long", Markup(95000, 3)},
      {"Accents \xE9t\xE9", "x\xDA" "commence comme un flux"},
  };
  // Uses AddExact because texts added with Add read back with a trailing "\r\n" (see the other
  // tests), while these must match exactly.
  for (const auto& [title, text] : topics) AddExact(title, text);
  for (const auto& [title, text] : topics) EXPECT_EQ(ReadTopicText(title), text) << title;
  // Closes and reopens the store, so the reads below come from the files on disk and not from what
  // the open store holds.
  Reopen();
  for (const auto& [title, text] : topics) {
    std::string got;
    ASSERT_TRUE(ReadTopicTextByTitle(title, got)) << title;
    EXPECT_EQ(got, text) << title;
  }
  // A rewrite of each with another length.
  for (const auto& [title, text] : topics) ASSERT_TRUE(WriteTopicText(title, text + Markup(20000, 9)));
  Reopen();
  for (const auto& [title, text] : topics) EXPECT_EQ(ReadTopicText(title), text + Markup(20000, 9)) << title;
}

// Writes one topic with every property set, then checks the raw bytes of its record at fixed
// offsets in the store file.
TEST_F(StoreFixture, WrittenRecordHasTheLayoutOfTheFile) {
  TStringList lines;
  lines.SetText("Ligne un\r\nLigne deux");
  TNewTopic t;
  t.Macros = "Macro($$)";
  t.Style = 2;
  t.Window = 3;
  // The margin is a full word here. Offset 8841 must hold both of its bytes, 0x0107.
  t.Margin = 0x0107;
  t.Screen = 2;
  t.Lines = &lines;
  t.InContents = false;
  t.Compile = true;
  // A host that reports a project version, so the version field of the record can be checked at
  // offset 8587.
  struct : TTopicStoreHost {
    std::string GetProjectVersion() override { return "4.5.6"; }
  } versioned;
  TInstalled<TTopicStoreHost> use(TopicStoreHost, SetTopicStoreHost, &versioned);
  // Record 0 comes first, so "Titre" is record 1 and its record starts at byte 8853.
  Add("Avant");  // record 0
  AddTopic("Titre", 1, "nom_rubrique", t);  // record 1
  SetTopicDate("Titre", "01/02/2023 04:05:06", true);
  SetTopicDate("Titre", "02/03/2024 07:08:09", false);
  SetTopicProtected("Titre", true);
  const std::string b = StoreBytes();
  // The file holds exactly two records of 8853 bytes each, with nothing else.
  ASSERT_EQ(b.size(), 2u * 8853);
  const std::size_t r = 8853;
  EXPECT_EQ(Short(b, r + 0), "nom_rubrique");
  EXPECT_EQ(b[r + 41], 2);
  EXPECT_EQ(b[r + 42], 3);
  // The macro is stored with "$$" replaced by the topic's title.
  EXPECT_EQ(Short(b, r + 43), "Macro(Titre)");  // "$$" is the title
  EXPECT_EQ(static_cast<unsigned char>(b[r + 299]), 0x78);
  EXPECT_EQ(static_cast<unsigned char>(b[r + 300]), 0xDA);
  EXPECT_EQ(b.substr(r + 8492, 2), std::string(2, '\0'));
  // The creation and modification stamps are stored with the prefixes "C:" and "M:" in front of
  // the date text.
  EXPECT_EQ(Short(b, r + 8494), "C:01/02/2023 04:05:06");
  EXPECT_EQ(Short(b, r + 8525), "M:02/03/2024 07:08:09");
  EXPECT_EQ(Short(b, r + 8587), "4.5.6");
  EXPECT_EQ(b.substr(r + 8618, 217), std::string(217, '\0'));
  EXPECT_EQ(static_cast<unsigned char>(b[r + 8835]), 0);
  EXPECT_EQ(static_cast<unsigned char>(b[r + 8836]), 255);
  EXPECT_EQ(b.substr(r + 8837, 4), std::string(4, '\xFF'));
  EXPECT_EQ(Word(b, r + 8841), 0x0107);
  EXPECT_EQ(Word(b, r + 8843), 2);
  EXPECT_EQ(Word(b, r + 8845), 1);
  EXPECT_EQ(Word(b, r + 8847), 2);
  EXPECT_EQ(Word(b, r + 8849), 0);
  // The last word is read as signed. It only has to be greater than 10, so its exact value is not
  // fixed by this test.
  const int packed = static_cast<std::int16_t>(Word(b, r + 8851));
  EXPECT_GT(packed, 10);
  // The stream ends within the area; the text inflates from exactly that many bytes.
  TTopicRecord rec;
  // Copies the raw record into the record type, so the test decodes the text area the same way the
  // store does.
  std::memcpy(&rec, b.data() + r, sizeof rec);
  // The two lines are joined with "\r\n" and each one ends with it, so two lines give a trailing
  // "\r\n".
  EXPECT_EQ(DecodeTextArea(rec, kChunkLength), "Ligne un\r\nLigne deux\r\n");
  EXPECT_EQ(ReadTopicText("Titre"), "Ligne un\r\nLigne deux\r\n");
  EXPECT_EQ(GetTopicNameAt(1), "nom_rubrique");
  // TitleMap maps a title to its topic name, the same name stored at offset 0 of the record.
  EXPECT_EQ(TopicStore().TitleMap.Values("Titre"), "nom_rubrique");
}

TEST_F(StoreFixture, TitleLookUp) {
  Add("Un", "1");
  const int deux = Add("Deux", "2");
  EXPECT_EQ(GetTopicRecord("Un"), 0);
  EXPECT_EQ(GetTopicRecord("Deux"), 1);
  // An empty title and the root item "Aide" both give -1, as an unknown title does.
  EXPECT_EQ(GetTopicRecord(""), -1);
  EXPECT_EQ(GetTopicRecord("Aide"), -1);  // the project's root item is no topic
  EXPECT_EQ(GetTopicRecord("Trois"), -1);
  // A node that names a record past the end of the store.
  TopicStore().IndexRubrique.Items(deux)->Data = 7;
  ResetTitleCache();
  EXPECT_EQ(GetTopicRecord("Deux"), -1);
  // Restores the node's record number, so the lookups below see a sound outline.
  TopicStore().IndexRubrique.Items(deux)->Data = 1;
  // The project object's index answers first when its number is valid.
  {
    // The host index answers "Un" with 1, a valid record, so it wins over the outline's 0. For
    // "Deux" it gives 99, past the end, so the lookup falls back to the outline's 1.
    struct : TTopicStoreHost {
      int LookupTopicId(const std::string& t) override { return t == "Un" ? 1 : t == "Deux" ? 99 : -1; }
    } indexed;
    TInstalled<TTopicStoreHost> use(TopicStoreHost, SetTopicStoreHost, &indexed);
    ResetTitleCache();
    EXPECT_EQ(GetTopicRecord("Deux"), 1);
    EXPECT_EQ(GetTopicRecord("Un"), 1);
  }
  // The one-entry cache does not outlive a change of the outline.
  EXPECT_EQ(GetTopicRecord("Un"), 1);  // cached
  // Renaming node 2 (the first topic, under the root at node 1) drops the cached entry, so "Un" is
  // no longer found.
  TopicStore().IndexRubrique.Items(2)->SetText("Premier");
  EXPECT_EQ(GetTopicRecord("Un"), -1);
  EXPECT_EQ(GetTopicRecord("Premier"), 0);
  EXPECT_EQ(GetTopicTitleOfRecord("1"), "Deux");
  // A record number that no node carries gives the title of node 2.
  EXPECT_EQ(GetTopicTitleOfRecord("9"), "Premier");  // node 2 when none carries it
  // Node 3 is "Deux", which holds record 1. Node 9 does not exist.
  EXPECT_EQ(GetNodeRecord(3), 1);
  EXPECT_EQ(GetNodeRecord(9), -1);
}

TEST_F(StoreFixture, UnknownTitlesGiveEmptyValuesAndWriteNothing) {
  Add("Un", "texte");
  const std::string before = StoreBytes();
  for (const std::string& title : {std::string(), std::string("Absent")}) {
    std::string text = "x";
    // Each output starts at 1, or true, so the test can see whether a getter overwrote it.
    TColor f = 1, s = 1;
    int a = 1, b = 1, c = 1, d = 1;
    bool flag = true;
    EXPECT_EQ(ReadTopicText(title), "");
    EXPECT_FALSE(ReadTopicTextByTitle(title, text));
    EXPECT_FALSE(ReadTopicWithProperties(title, text, f, s, a, b, c, d));
    EXPECT_FALSE(WriteTopicText(title, "nouveau"));
    EXPECT_EQ(GetTopicStyle(title), 255);
    EXPECT_FALSE(GetTopicStyleAndCompile(title, a, b));
    EXPECT_EQ(GetTopicCompileInfo(title, a, flag), 0);
    // GetTopicCompileInfo sets its style output to 255 for an unknown title, the same value
    // GetTopicStyle returns.
    EXPECT_EQ(a, 255);
    EXPECT_FALSE(GetTopicHeadingAndToc(title, flag));
    EXPECT_FALSE(IsTopicInToc(title));
    EXPECT_FALSE(IsTopicCompiled(title));
    EXPECT_FALSE(IsTopicProtected(title));
    GetTopicMarginAndScreen(title, a, b);
    // Both margin and screen come back as 0.
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(GetTopicWindowIndex(title), 0);
    EXPECT_EQ(GetTopicDate(title, true), "");
    EXPECT_FALSE(GetTopicDates(title, text, text));
    EXPECT_EQ(GetTopicVersion(title), "");
    SetTopicStyle(title, 3);
    SetTopicCompiled(title, false);
    SetTopicCompileValue(title, 7);
    SetTopicInToc(title, false);
    SetTopicFlags(title, 0, 0);
    SetTopicProtected(title, true);
    SetTopicMargin(title, 9);
    SetTopicScreen(title, 9);
    SetTopicWindow(title, "main");
    AddTopicMacro(title, "M");
    SetTopicDate(title, "01/01/2000", true);
    SetTopicVersion(title, "9");
  }
  EXPECT_EQ(StoreBytes(), before);
  // Record numbers below zero or past the end give empty results, and writing past the end fails.
  EXPECT_EQ(GetTopicNameAt(-1), "");
  EXPECT_EQ(GetTopicNameAt(5), "");
  EXPECT_EQ(ReadTextAt(-1), "");
  EXPECT_EQ(ReadTextAt(5), "");
  EXPECT_FALSE(WriteTextAt(5, "x"));
}

// The cases run in order on the same topic, so each one sees the state the earlier ones left. For
// example, "compile byte" turns compiling back on after "compile off", and "flags 2 leave both"
// relies on contents having been switched off just before.
TEST_F(StoreFixture, PropertiesByTitle) {
  Add("T", "texte");
  TNewTopic heading;
  heading.Style = 3;
  Add("Chapitre", "", 1, heading);
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> holds;
  } cases[] = {
      {"style", [] { SetTopicStyle("T", 2); }, [] { return GetTopicStyle("T") == 2; }},
      {"compile off", [] { SetTopicCompiled("T", false); }, [] { return !IsTopicCompiled("T") && !IsTopicInToc("T"); }},
      {"compile byte", [] { SetTopicCompileValue("T", 7); }, [] { return IsTopicCompiled("T"); }},
      {"contents off", [] { SetTopicInToc("T", false); }, [] { return !IsTopicInToc("T") && IsTopicCompiled("T"); }},
      {"flags 2 leave both", [] { SetTopicFlags("T", 2, 2); }, [] { return !IsTopicInToc("T") && IsTopicCompiled("T"); }},
      {"flags set", [] { SetTopicFlags("T", 1, 1); }, [] { return IsTopicInToc("T"); }},
      {"flags clear one", [] { SetTopicFlags("T", 0, 5); }, [] { return !IsTopicInToc("T") && IsTopicCompiled("T"); }},
      {"protected", [] { SetTopicProtected("T", true); }, [] { return IsTopicProtected("T"); }},
      {"heading stays as it is", [] { SetTopicProtected("Chapitre", false); }, [] { return IsTopicProtected("Chapitre"); }},
      {"margin word, low byte read", [] { SetTopicMargin("T", 0x0305); },
       [] {
         int m, s;
         GetTopicMarginAndScreen("T", m, s);
         // Only the low byte of the word 0x0305 is read back as the margin, giving 5. The screen
         // is still 0 because it has not been set yet.
         return m == 5 && s == 0;
       }},
      {"screen", [] { SetTopicScreen("T", 4); },
       [] {
         int m, s;
         GetTopicMarginAndScreen("T", m, s);
         return s == 4;
       }},
      {"window by name", [] { SetTopicWindow("T", "popup"); }, [] { return GetTopicWindowIndex("T") == 2; }},
      {"unknown window name", [] { SetTopicWindow("T", "aucune"); }, [] { return GetTopicWindowIndex("T") == 2; }},
      {"macro added once", [] { AddTopicMacro("T", "A()"); AddTopicMacro("T", "B()"); AddTopicMacro("T", "A()"); },
       [] {
         TTopicRecord r;
         StoreFile().Read(0, r);
         // Macros are joined with ';'. The second "A()" is not added again.
         return r.EntryMacros.Get() == "A();B()";
       }},
      {"version", [] { SetTopicVersion("T", "2.0"); }, [] { return GetTopicVersion("T") == "2.0"; }},
  };
  // Three windows; window i has the colours 100 + i (fixed zone) and 200 + i.
  struct : TOutlineFile {
    std::vector<std::string> WindowNames() override { return {"main", "second", "popup"}; }
    void WindowColours(int i, TColor& f, TColor& s) override {
      f = 100 + i;
      s = 200 + i;
    }
  } windows;
  TInstalled<TProjectFileAccess> use(ProjectFileAccess, SetProjectFileAccess, &windows);
  for (const auto& c : cases) {
    c.change();
    EXPECT_TRUE(c.holds()) << c.what;
  }
  // Stored protection of a heading is untouched; only the reading says protected.
  TTopicRecord r;
  StoreFile().Read(1, r);
  EXPECT_EQ(int(r.Protected), 0);
  // A window index above 10 reads as window 0 and takes window 0's colours.
  r.WindowIndex = 12;
  StoreFile().Write(1, r);
  EXPECT_EQ(GetTopicWindowIndex("Chapitre"), 0);
  TColor f, s;
  GetTopicWindowInfo("Chapitre", f, s);
  EXPECT_EQ(f, 100);
  std::string text;
  int in, style, margin, screen;
  // Gathers what the cases left on "T": window 2 (colours 102 and 202), style 2, margin 5, screen
  // 4, and out of the contents because of the last flags case.
  ASSERT_TRUE(ReadTopicWithProperties("T", text, f, s, in, style, margin, screen));
  EXPECT_EQ(text, "texte\r\n");
  EXPECT_EQ(f, 102);
  EXPECT_EQ(s, 202);
  EXPECT_EQ(style, 2);
  EXPECT_EQ(margin, 5);
  EXPECT_EQ(screen, 4);
  EXPECT_EQ(in, 0);
}

TEST_F(StoreFixture, DatesAndNodeBits) {
  const int item = Add("T", "texte");
  SetTopicDate("T", "01/02/2020 10:11:12", true);
  EXPECT_EQ(GetTopicDate("T", true), "01/02/2020 10:11:12");
  // A date shorter than ten characters replaces only the date part and keeps the stored time:
  // "05/06" plus " 10:11:12".
  SetTopicDate("T", "05/06", true);  // short: the stored time part stays
  EXPECT_EQ(GetTopicDate("T", true), "05/06 10:11:12");
  SetTopicDate("T", "07/08/2021", true);  // ten characters: the whole value
  EXPECT_EQ(GetTopicDate("T", true), "07/08/2021");
  // The separators '-' and '.' come back as '/' and ':'.
  SetTopicDate("T", "2022-03-04 05.06.07", false);
  EXPECT_EQ(GetTopicDate("T", false), "2022/03/04 05:06:07");
  std::string created, modified;
  ASSERT_TRUE(GetTopicDates("T", created, modified));
  EXPECT_EQ(created, "07/08/2021");
  // A stored value without its prefix counts as now; an empty one as today.
  TTopicRecord r;
  StoreFile().Read(0, r);
  // An empty stored creation date reads as today's date. A modification value without its "M:"
  // prefix reads as now, so only its first ten characters are compared.
  r.Created.Set("");
  r.Modified.Set("sans prefixe");
  StoreFile().Write(0, r);
  ASSERT_TRUE(GetTopicDates("T", created, modified));
  EXPECT_EQ(modified.substr(0, 10), DateToStr(Date()));
  EXPECT_EQ(GetTopicDate("T", true), DateToStr(Date()));

  // With the date not reached and the version not included, setting either value sets the matching
  // mark on the topic's outline node.
  struct : TTopicStoreHost {
    bool reached = false;
    bool IsTopicDateReached(const std::string&) override { return reached; }
    bool IsTopicVersionIncluded(const std::string&) override { return false; }
  } dates;
  TInstalled<TTopicStoreHost> use(TopicStoreHost, SetTopicStoreHost, &dates);
  SetTopicDate("T", "01/01/2099", true);
  SetTopicVersion("T", "9.9");
  EXPECT_EQ(TopicStore().IndexRubrique.Items(item)->State & (1 << kNodeBitFuture | 1 << kNodeBitVersion),
            1 << kNodeBitFuture | 1 << kNodeBitVersion);
  // Once the host reports the date reached, the next date change clears the future mark.
  dates.reached = true;
  SetTopicDate("T", "01/01/2000", true);
  EXPECT_EQ(TopicStore().IndexRubrique.Items(item)->State & (1 << kNodeBitFuture), 0);
}

// A composed text starts with the two GBL markers, puts the header before the body (or after the
// fixed-zone marker if there is one), then BPG, optional footnote and end-of-body marks, then the
// footer.
TEST_F(StoreFixture, CurrentTextIsComposed) {
  Add("T");
  struct Case {
    const char* what;
    std::string body, header, footer;
    bool footnotes, endMark;
    std::string composed;
  } cases[] = {
      {"plain", "corps", "H", "F", false, false, "<<GBL()>><<GBL(END)>>Hcorps<<BPG()>>F"},
      {"fixed zone", "a<<DEBUT ZONE FIXE>>b", "H", "F", false, false,
       "<<GBL()>><<GBL(END)>>a<<DEBUT ZONE FIXE>>Hb<<BPG()>>F"},
      {"footnotes and end of body", "c", "", "F", true, true,
       "<<GBL()>><<GBL(END)>>c<<BPG()>><<REF(notes.spr:id=N1,Titre=Notes)>>_END_MAINBODY_F"},
  };
  view.NoteId = "N1";
  view.NoteTitle = "Notes";
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteTopicText("T", c.body));
    SetGlobalHeaderFooter(c.header, c.footer);
    view.FootnotesEnabled = c.footnotes;
    EndOfBodyMarking = c.endMark;
    ASSERT_TRUE(LoadTopicByIndex(0));
    EXPECT_EQ(CurrentText(), c.composed) << c.what;
    // The length counts one more than the characters. For example, the "plain" text has
    // 9+12+1+5+9+1 = 37 characters and a length of 38.
    EXPECT_EQ(CurrentTextLength(), static_cast<int>(c.composed.size()) + 1);
  }
  // The editor's copy never carries the end-of-body mark.
  TopicStore().IndexRubrique.SetSelectedItem(2);
  // Loads through the editor path while end-of-body marking is still on from the last case. The
  // copy omits "_END_MAINBODY_" but keeps the footnote reference.
  LoadCurrentTopic();
  EXPECT_EQ(CurrentText(), "<<GBL()>><<GBL(END)>>c<<BPG()>><<REF(notes.spr:id=N1,Titre=Notes)>>F");
  EndOfBodyMarking = false;
  // Index 5 does not exist: the load fails, the failure flag is set, and there is no current topic
  // (-1).
  EXPECT_FALSE(LoadTopicByIndex(5));
  EXPECT_TRUE(LoadFailed());
  EXPECT_EQ(GetCurrentTopicIndex(), -1);
}

TEST_F(StoreFixture, SavingTheCurrentTopic) {
  const int item = Add("T", "premier");
  struct : TTopicStoreHost {
    std::vector<std::string> history, properties;
    void SaveTopicHistory(const std::string& t, const std::string& old) override { history.push_back(t + ":" + old); }
    void SetTopicProperty(const std::string& t, const std::string& n, const std::string&) override {
      properties.push_back(t + "." + n);
    }
  } project;
  TInstalled<TTopicStoreHost> use(TopicStoreHost, SetTopicStoreHost, &project);
  const std::vector<std::string>& history = project.history;
  const std::vector<std::string>& properties = project.properties;
  // A caret position is set so that saving has a cursor to store as a property.
  view.caret_ = 12;
  SelectTopicNode(item);
  EXPECT_EQ(view.EditorText(), "premier\r\n");
  EXPECT_EQ(view.TopicCaption, "T");
  // Unchanged: nothing written.
  const std::string before = StoreBytes();
  // An unchanged text writes no byte and takes no history snapshot. The bookmarks and cursor
  // position are still handed to the host.
  SaveCurrentTopic();
  EXPECT_EQ(StoreBytes(), before);
  EXPECT_TRUE(history.empty());
  EXPECT_EQ(properties, (std::vector<std::string>{"T.bookmarks", "T.cursor_pos"}));
  // Changed: written, Modified stamped, snapshot taken.
  view.SetEditorText("second");
  view.SetEditorModified(true);
  SaveCurrentTopic();
  EXPECT_EQ(ReadTopicText("T"), "second");
  EXPECT_FALSE(view.EditorModified());
  EXPECT_EQ(history, std::vector<std::string>{"T:premier\r\n"});
  TTopicRecord r;
  StoreFile().Read(0, r);
  EXPECT_EQ(r.Modified.Get().substr(0, 2), "M:");
  // Force save writes an unchanged text and keeps Modified.
  r.Modified.Set("M:01/01/2001 01:01:01");
  StoreFile().Write(0, r);
  LoadTopicByIndex(0);
  SetForceSave(true);
  SaveCurrentTopic();
  StoreFile().Read(0, r);
  EXPECT_EQ(r.Modified.Get(), "M:01/01/2001 01:01:01");
  EXPECT_EQ(history.size(), 2u);
  // A global page open in the editor is not written over the topic.
  view.GlobalPageEdited = "GLOBALENTETE";
  view.SetEditorText("page globale");
  SaveCurrentTopic();
  EXPECT_EQ(ReadTopicText("T"), "second");
  view.GlobalPageEdited.clear();
}

TEST_F(StoreFixture, PropertiesChangedSinceLoadingSurviveASave) {
  const int item = Add("T", "texte");
  SelectTopicNode(item);
  SetTopicStyle("T", 2);
  SetTopicCompiled("T", false);
  // Properties changed in the store after the topic was loaded into the editor must not be
  // overwritten by the save of its text.
  view.SetEditorText("modifié"_a);
  SaveCurrentTopic();
  EXPECT_EQ(GetTopicStyle("T"), 2);
  EXPECT_FALSE(IsTopicCompiled("T"));
  EXPECT_EQ(ReadTopicText("T"), "modifié"_a);
  TTopicProperties p;
  GetCurrentTopicProperties(p);
  EXPECT_EQ(p.Style, 2);
  EXPECT_EQ(p.Compile, 0);
  // Properties set on the current topic reach the file and the node's bits.
  p.Style = 3;
  p.Compile = 1;
  p.InContents = 0;
  p.Name = "nouveau_nom";
  TopicStore().IndexRubrique.SetSelectedItem(item);
  // Style 3 sets the heading bit and Compile 1 sets the compile bit, while InContents 0 clears the
  // contents bit. The new name reaches record 0.
  SetCurrentTopicProperties(p);
  EXPECT_EQ(GetTopicStyle("T"), 3);
  EXPECT_EQ(GetTopicNameAt(0), "nouveau_nom");
  const std::uint8_t state = TopicStore().IndexRubrique.Items(item)->State;
  EXPECT_EQ(state & (1 << kNodeBitHeading | 1 << kNodeBitCompile | 1 << kNodeBitContents),
            1 << kNodeBitHeading | 1 << kNodeBitCompile);
}

TEST_F(StoreFixture, VersionAndDatesSetOnTheTopicOnShowSurviveItsNextSave) {
  const int item = Add("T", "texte");
  SelectTopicNode(item);
  SetTopicVersion("T", "2.1.0");
  SetTopicDate("T", "01/02/2020 10:11:12", true);
  SetTopicDate("T", "03/04/2021 05:06:07", false);
  // A forced save keeps the modification date: the one just set.
  SetForceSave(true);
  SaveCurrentTopic();
  EXPECT_EQ(GetTopicVersion("T"), "2.1.0");
  EXPECT_EQ(GetTopicDate("T", true), "01/02/2020 10:11:12");
  EXPECT_EQ(GetTopicDate("T", false), "03/04/2021 05:06:07");
  // An edit dates the topic anew, the version and the creation date stay.
  view.SetEditorText("autre");
  SaveCurrentTopic();
  EXPECT_EQ(ReadTopicText("T"), "autre");
  EXPECT_EQ(GetTopicVersion("T"), "2.1.0");
  EXPECT_EQ(GetTopicDate("T", true), "01/02/2020 10:11:12");
  EXPECT_NE(GetTopicDate("T", false), "03/04/2021 05:06:07");
}

TEST_F(StoreFixture, ReselectingTheSameTopicKeepsTheEdit) {
  const int item = Add("T", "avant");
  SelectTopicNode(item);
  // Selecting the node that is already selected first writes the editor's text, so the edit is
  // neither lost nor reloaded over.
  view.SetEditorText("après"_a);
  SelectTopicNode(item);
  EXPECT_EQ(view.EditorText(), "après"_a);
  EXPECT_EQ(ReadTopicText("T"), "après"_a);
  // Changing a macro reselects the node: the edit is kept too.
  view.SetEditorText("encore");
  // Adding a macro reselects the node, and the pending edit is written as well.
  AddTopicMacro("T", "M()");
  EXPECT_EQ(ReadTopicText("T"), "encore");
}

TEST_F(StoreFixture, AFailedSaveIsReportedAndKeepsTheEdit) {
  const int item = Add("T", "ancien");
  Add("U", "autre");
  SelectTopicNode(item);
  const int count = GetRecordCount();
  // A 60000-character text, with the file set to fail after the first write of the save.
  view.SetEditorText(Markup(60000, 4));
  view.SetEditorModified(true);
  StoreFile().FailWritesAfter(1);
  SaveCurrentTopic();
  StoreFile().FailWritesAfter(-1);
  EXPECT_NE(view.LastError.find("Impossible d'enregistrer"), std::string::npos);
  EXPECT_TRUE(view.EditorModified());
  // After the failed save the record count is the same and both topics keep their old texts. The
  // edit stays marked modified.
  EXPECT_EQ(GetRecordCount(), count);
  EXPECT_EQ(ReadTopicText("T"), "ancien\r\n");
  EXPECT_EQ(ReadTopicText("U"), "autre\r\n");
  // The next save tries again and succeeds.
  SaveCurrentTopic();
  EXPECT_EQ(ReadTopicText("T"), Markup(60000, 4));
}

TEST_F(StoreFixture, AFailedTopicChangeIsReportedAndKeepsTheEdit) {
  const int first = Add("T", "ancien");
  const int second = Add("U", "autre");
  SelectTopicNode(first);
  view.SetEditorText("nouveau");
  view.SetEditorModified(true);
  // The file cut short behind the store's back: reading it fails.
  ASSERT_EQ(::truncate((base + ".HDT").c_str(), 0), 0);
  SelectTopicNode(second);
  EXPECT_NE(view.LastError.find("Erreur de lecture"), std::string::npos) << view.LastError;
  EXPECT_EQ(view.EditorText(), "nouveau");
  EXPECT_TRUE(view.EditorModified());
}

TEST_F(StoreFixture, DamagedChainsAreReportedAndCut) {
  AddExact("T", Markup(40000, 5));
  TTopicRecord r;
  StoreFile().Read(1, r);
  // Makes record 1 point to itself as its next chunk. The read stops at the loop, returns only the
  // first 36000 characters and flags the damage.
  r.NextChunk.Set("1");  // loops onto itself
  StoreFile().Write(1, r);
  EXPECT_EQ(ReadTopicText("T"), Markup(40000, 5).substr(0, 36000));
  EXPECT_TRUE(LastReadDamaged());
  EXPECT_NE(view.LastError.find("endommag"), std::string::npos);
}

TEST_F(StoreFixture, GlobalPagesAndTheirHeaderAndFooter) {
  Add("T", "texte");
  GlobalPages().SetPage("GLOBALENTETE", "En-tête\r\nligne, a=b"_a);
  // Page names are trimmed. An empty page is stored and read back as a single space.
  GlobalPages().SetPage(" GLOBALBASDEPAGE ", "");
  ASSERT_EQ(GlobalPages().Names.Count(), 2);
  EXPECT_EQ(GlobalPages().Names[1], "GLOBALBASDEPAGE");
  EXPECT_EQ(GlobalPages().GetPage("GLOBALENTETE"), "En-tête\r\nligne, a=b"_a);
  EXPECT_EQ(GlobalPages().GetPage("GLOBALBASDEPAGE"), " ");
  const int n = StrToInt(GlobalPages().Numbers[0]);
  TTopicRecord r;
  StoreFile().Read(n, r);
  // A global page's record has style 4 and is neither in the contents nor compiled.
  EXPECT_EQ(r.Style, 4);
  EXPECT_EQ(r.InContents + r.Compile, 0);
  // Rewriting a known page rewrites its record.
  GlobalPages().SetPage("GLOBALENTETE", "Nouvel en-tête"_a);
  EXPECT_EQ(ReadTextAt(n), "Nouvel en-tête"_a);
  // Rewriting a known page reuses its record, so the count stays at 3: the topic and two pages.
  EXPECT_EQ(GetRecordCount(), 3);
  Reopen();
  EXPECT_EQ(GlobalHeader(), "Nouvel en-tête"_a);
  EXPECT_EQ(GlobalFooter(), " ");
  GlobalPages().Exchange("GLOBALENTETE", "GLOBALBASDEPAGE");
  EXPECT_EQ(GlobalPages().Names[0], "GLOBALBASDEPAGE");
  EXPECT_EQ(GlobalPages().GetPage("GLOBALBASDEPAGE"), " ");
  // Exchanging with a name that is not a page changes nothing.
  GlobalPages().Exchange("GLOBALENTETE", "absente");
  EXPECT_EQ(GlobalPages().Names[0], "GLOBALBASDEPAGE");
  GlobalPages().Delete("GLOBALBASDEPAGE");
  EXPECT_EQ(GlobalPages().IndexOf("GLOBALBASDEPAGE"), -1);
  EXPECT_EQ(GlobalPages().GetPage("GLOBALBASDEPAGE"), "");
}

TEST_F(StoreFixture, TranslatedTopics) {
  // A project in another language than the first: its translations, stored
  // with the digest "ancien", and the translations saved.
  struct : TTopicStoreHost {
    bool first = true;
    bool autoLang = false;
    std::map<std::string, std::string> translations = {{"T", "texte traduit"}};
    std::vector<std::string> saved;
    bool IsFirstLanguage() override { return first; }
    bool GetAutoLang() override { return autoLang; }
    std::string LoadTopicTranslation(const std::string& t, std::string& digest) override {
      digest = "ancien";
      return translations[t];
    }
    void SaveTopicTranslation(const std::string& t, const std::string& text, const std::string& digest) override {
      saved.push_back(t + "=" + text + "@" + digest);
    }
  } h;
  std::map<std::string, std::string>& translations = h.translations;
  const std::vector<std::string>& saved = h.saved;
  const int item = Add("T", "texte");
  GlobalPages().SetPage("GLOBALENTETE", "entete");
  TInstalled<TTopicStoreHost> use(TopicStoreHost, SetTopicStoreHost, &h);
  h.first = false;
  // In another language a title reads as its translation, and the first-language text is kept on
  // the view.
  EXPECT_EQ(ReadTopicText("T"), "texte traduit");
  EXPECT_EQ(view.FirstLanguageText, "texte\r\n");
  // A global page is named by no title: its own text.
  EXPECT_EQ(GlobalPages().GetPage("GLOBALENTETE"), "entete");
  ResetTitleCache();
  GlobalPages().Cache.Clear();
  // Global pages have no title, so even with both caches cleared a page reads as its own text and
  // not as a translation.
  EXPECT_EQ(GlobalPages().GetPage("GLOBALENTETE"), "entete");

  SelectTopicNode(item);
  EXPECT_EQ(view.EditorText(), "texte traduit");
  EXPECT_TRUE(view.TranslationOutOfDate);
  view.SetEditorText("nouvelle traduction");
  SaveCurrentTopic();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].substr(0, 22), "T=nouvelle traduction@");
  // The saved digest is 32 characters after "@", taken from the main text, so the next load can
  // compare it.
  EXPECT_EQ(saved[0].size(), 22u + 32);  // the main text's MD5
  // Replacing works on the main text, never writing a translation over it.
  ReplaceInTopic("texte", "TEXTE", 0);
  h.first = true;
  EXPECT_EQ(ReadTopicText("T"), "TEXTE\r\n");
  ReplaceInTopic("TEXTE", "texte", 0);
  EXPECT_EQ(ReadTopicText("T"), "texte\r\n");  // the main text is untouched
  // No translation yet: the main text is offered as a start when the user agrees.
  h.first = false;
  translations.clear();
  h.autoLang = true;
  // With no translation and automatic language on, the editor starts from the main text and the
  // translation panel is raised.
  SelectTopicNode(item);
  EXPECT_EQ(view.EditorText(), "texte\r\n");
  EXPECT_TRUE(view.TranslationPanelRaised);
}

TEST_F(StoreFixture, AStoreWithoutItsProjectFileKeepsItsRecords) {
  AddExact("T", "précieux"_a);
  CloseTopicStore();
  // With no project file, reopening keeps every record, but the outline holds only the root "Aide"
  // and its index entry is "-1".
  ASSERT_FALSE(FileExists(base + ".TBX"));
  ASSERT_TRUE(OpenTopicStore(base));
  EXPECT_EQ(GetRecordCount(), 1);
  EXPECT_EQ(ReadTextAt(0), "précieux"_a);
  EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), 1);
  EXPECT_EQ(TopicStore().IndexRubrique.Items(1)->Text(), "Aide");
  EXPECT_EQ(TopicStore().tslindex.Items(1)->Text(), "-1");
}

TEST_F(StoreFixture, OpeningAndClosingKeepTheProjectValues) {
  TIniFile32 app(dir / "app.ini");
  Add("A", "a");
  Add("B", "b");
  CloseProjectStore();
  SetAppIni(&app);
  app.WriteString("AIDE", "Tag2", "7,Relire");
  app.WriteString("AIDE", "Projets lies", "Autre");
  ASSERT_TRUE(OpenTopicStore(base));
  EXPECT_EQ(view.QuickMarks[1].Tag, 7);
  EXPECT_EQ(view.QuickMarks[1].Hint, "Relire");
  EXPECT_EQ(LinkedProjects(), "Autre");
  EXPECT_EQ(HtmlSeparator(), "<<WEB(HR)>>");
  // Opening selects node 2, the first topic, and makes its title current.
  EXPECT_EQ(TopicStore().IndexRubrique.SelectedItem(), 2);
  EXPECT_EQ(view.CurrentTitle, "A");
  EXPECT_TRUE(view.ProjectPanelsEnabled);
  EXPECT_TRUE(IsProjectOpen());
  TIniFile32 projectIni(base + ".INI");
  EXPECT_FALSE(projectIni.ReadString("Creation", "Date", "").empty());
  view.QuickMarks[3] = {4, "Fin"};
  // Closing empties the outline and writes the separator, quick marks and working time to the app
  // INI.
  CloseProjectStore();
  EXPECT_FALSE(IsProjectOpen());
  EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), 0);
  EXPECT_EQ(app.ReadString("AIDE", "Tag4", ""), "4,Fin");
  EXPECT_EQ(app.ReadString("AIDE", "HTML séparation"_a, ""), "<<WEB(HR)>>");
  EXPECT_FALSE(app.ReadString("AIDE", "Temps de travail", "").empty());
  // Leaves the project open again before the app INI is removed.
  ASSERT_TRUE(OpenTopicStore(base));
  SetAppIni(nullptr);
}

TEST_F(StoreFixture, ReadingAnotherProjectsStore) {
  AddExact("T", Markup(30000, 6));
  EXPECT_EQ(ReadOtherStoreTopic(base + ".HDT", 0), Markup(30000, 6));
  // A record past the end and a missing file both give an empty text.
  EXPECT_EQ(ReadOtherStoreTopic(base + ".HDT", 3), "");
  EXPECT_EQ(ReadOtherStoreTopic(dir / "absent.HDT", 0), "");
}

TEST_F(StoreFixture, TextStackAndMemo) {
  SetCurrentText("un");
  TextStack().Push(CurrentText());
  SetCurrentText("deux");
  PopCurrentText();
  EXPECT_EQ(CurrentText(), "un");
  // Popping an empty stack leaves an empty current text.
  PopCurrentText();
  EXPECT_EQ(CurrentText(), "");
  WriteBytes(dir / "t.txt", "l1\nl2");
  int flag = 0;
  // Loading a file turns LF line ends into "\r\n", adds a final "\r\n" and sets the flag to 1.
  LoadCurrentTextFromFile(dir / "t.txt", flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(CurrentText(), "l1\r\nl2\r\n");
  view.HiddenMemo = "memo";
  TakeCurrentTextFromMemo();
  EXPECT_EQ(CurrentText(), "memo");
  EXPECT_TRUE(SetCurrentTopicText("neuf"));
  EXPECT_EQ(CurrentCreated().substr(0, 2), "C:");
  // "neuf" has 4 characters, so the length is 5. Setting a topic text also stamps a creation date.
  EXPECT_EQ(CurrentTextLength(), 5);
}

TEST_F(StoreFixture, ProjectStyleSheetsAreMergedIntoTheGlobalOne) {
  WriteBytes(dir / "base.css", "p {color:red}\r\n");
  WriteBytes(dir / "script/outil.css", "td {margin:0}\r\n");
  WriteBytes(dir / "en/base.css", "p {color:blue}\r\n");
  WriteBytes(dir / "ailleurs/abs.css", "h1 {font-size:20px}\r\n");
  WriteBytes(dir / "print.css", "body {width:10cm}\r\n");
  WriteBytes(dir / "Aide.cfg", "[CSS]\r\n1=base.css\r\n2=outil.css\r\n3=" + (dir / "ailleurs/abs.css") +
                                   "\r\n4=print.css\r\n5=absent.css\r\n");
  SetProjectCfgIni(std::make_unique<TIniFile32>(dir / "Aide.cfg"));
  // A project whose print sheets do not apply, with its CSS variables, in
  // the first language until told otherwise.
  struct : TTopicStoreHost {
    int refreshed = 0;
    std::string language;
    bool StyleSheetApplies(const std::string& file) override { return file.find("print") == std::string::npos; }
    std::string GetProjectVariable(const std::string& name) override { return name == "VARS_CSS" ? "fond=#fff" : ""; }
    void RefreshMergedStyles() override { ++refreshed; }
    bool IsFirstLanguage() override { return language.empty(); }
    std::string GetLanguageCode() override { return language; }
  } project;
  TInstalled<TTopicStoreHost> use(TopicStoreHost, SetTopicStoreHost, &project);
  const int& refreshed = project.refreshed;
  // Text already in the global sheet must be replaced, not added to.
  GlobalStyleSheet().AddText("old {x:1}");
  LoadProjectStylesheets();
  const std::string css = GlobalStyleSheet().GetText();
  EXPECT_EQ(css.find("old"), std::string::npos);
  EXPECT_NE(css.find("color:red"), std::string::npos);
  EXPECT_NE(css.find("margin:0"), std::string::npos);
  // outil.css is found under script/ and the absolute path is used as given. The print sheet is
  // left out by the host, and absent.css is skipped without stopping the others.
  EXPECT_NE(css.find("font-size:20px"), std::string::npos);
  EXPECT_EQ(css.find("width"), std::string::npos);
  EXPECT_EQ(GlobalStyleSheet().GetVariablesText(), "fond=#fff");
  EXPECT_EQ(refreshed, 1);
  // Another language takes the language's own copy.
  project.language = "en";
  // For language "en", the copy in en/ is used instead of the project's own base.css.
  LoadProjectStylesheets();
  EXPECT_NE(GlobalStyleSheet().GetText().find("color:blue"), std::string::npos);
  GlobalStyleSheet().Clear();
}

TEST_F(StoreFixture, AProjectFileThatCannotBeReadIsNotOpened) {
  AddExact("T", "texte");
  CloseProjectStore();
  const std::string project = ReadBytes(base + ".TBX");
  const std::string store = ReadBytes(base + ".HDT");
  struct : TProjectFileAccess {
    TStoreResult ReadProjectFile(const std::string&) override { return TStoreResult::Failure(); }
  } unreadable;
  TInstalled<TProjectFileAccess> use(ProjectFileAccess, SetProjectFileAccess, &unreadable);
  // If the project file cannot be read, nothing opens and no records are loaded. Closing then
  // writes neither file, so both stay byte for byte as they were.
  EXPECT_FALSE(OpenTopicStore(base));
  EXPECT_FALSE(IsProjectOpen());
  EXPECT_EQ(GetRecordCount(), 0);
  CloseProjectStore();  // nothing open: nothing written
  EXPECT_EQ(ReadBytes(base + ".TBX"), project);
  EXPECT_EQ(ReadBytes(base + ".HDT"), store);
}

TEST_F(StoreFixture, AProjectFileWithoutItsStoreIsNotOpened) {
  AddExact("T", "texte");
  CloseProjectStore();
  const std::string project = ReadBytes(base + ".TBX");
  ASSERT_TRUE(DeleteFile(base + ".HDT"));
  // If the store file is missing, opening fails. The project file is kept unchanged and no empty
  // store is created.
  EXPECT_FALSE(OpenTopicStore(base));
  EXPECT_FALSE(IsProjectOpen());
  CloseProjectStore();
  EXPECT_EQ(ReadBytes(base + ".TBX"), project);  // outline and settings kept
  EXPECT_FALSE(FileExists(base + ".HDT"));       // no empty store made in its place
}

TEST_F(StoreFixture, GlobalPagesBelongToTheirProject) {
  GlobalPages().SetPage("GLOBALENTETE", "en-tête de A"_a);
  CloseProjectStore();
  // Another project with its own header page.
  base = dir / "Autre";
  // A second project in the same folder starts with no header page. Reopening the first one brings
  // back its own header.
  ASSERT_TRUE(OpenTopicStore(base));
  EXPECT_EQ(GlobalHeader(), "");
  EXPECT_EQ(GlobalPages().GetPage("GLOBALENTETE"), "");
  GlobalPages().SetPage("GLOBALENTETE", "en-tête de B"_a);
  CloseProjectStore();
  base = dir / "Aide";
  ASSERT_TRUE(OpenTopicStore(base));
  EXPECT_EQ(GlobalHeader(), "en-tête de A"_a);
}
