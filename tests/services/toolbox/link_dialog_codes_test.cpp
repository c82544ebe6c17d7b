/*
 * Checks the text helpers behind the link, paragraph and macro dialogs by exact output. Most tests
 * loop over a table of cases and name the failing case in the message. The JMP and MCR tests parse
 * a code and build it back, so parser and builder are checked against each other. Topic-link cases
 * pair a target choice with the facts a project would report about that topic, made by Facts. Only
 * the history test touches the disk, through a temporary ini file that it removes before and
 * after.
 */
#include "services/toolbox/link_dialog_codes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "mainwindow/palette/palette.h"
#include "platform/vcl/sysutils.h"
#include "services/ini/ini_file.h"

namespace {

// Holds a non-ASCII byte, so the cases check that alignment text is copied byte for byte into
// codes and back out of selections.
const std::string kCentre = "Centr\xE9";

// Each code has its own slot: 0 alignment, 2 spacing, 3 indent, 4 the KeepLine mark and 5 the
// frame. Slot 1 is empty in every case here, and a slot whose option keeps its default is empty.
TEST(ParagraphCodes, BuildsTheSixCodesInOrder) {
  struct Case {
    const char* what;
    TParagraphChoice choice;
    std::array<std::string, 6> codes;
  };
  TParagraphChoice spacing;
  spacing.DefaultSpacing = false;
  TParagraphChoice indent;
  indent.DefaultIndent = false;
  // Left and FirstLine are written as given and followed by 0 in this case, giving 1.5,-0.5,0.
  indent.Left = "1.5";
  indent.FirstLine = "-0.5";
  TParagraphChoice framed;
  framed.Frame = "Boite";
  framed.FrameStyle = "Double";
  framed.KeepLine = true;
  framed.Css = "note";
  framed.Align = kCentre;
  TParagraphChoice none;
  // An empty Align still writes the alignment code with nothing after the colon, and a class keeps
  // its comma even then.
  none.Align = "";
  TParagraphChoice classOnly;
  classOnly.Css = "note";
  classOnly.Align = "";
  const std::vector<Case> cases = {
      {"at once", TParagraphChoice{}, {"<<ALIGNE : Gauche>>\r\n", "", "", "", "", ""}},
      {"spacing", spacing, {"<<ALIGNE : Gauche>>\r\n", "", "<<ESPACE : 8,8,8 >>\r\n", "", "", ""}},
      {"indent", indent, {"<<ALIGNE : Gauche>>\r\n", "", "", "<<RETRAIT : 1.5,-0.5,0 >>\r\n", "", ""}},
      {"frame", framed,
       {"<<ALIGNE : note," + kCentre + ">>\r\n", "", "", "", "<<INTACT>>\r\n", "<<CADRE : Boite,Double>>\r\n"}},
      {"no alignment", none, {"<<ALIGNE : >>\r\n", "", "", "", "", ""}},
      {"class, no alignment", classOnly, {"<<ALIGNE : note,>>\r\n", "", "", "", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildParagraphCodes(c.choice), c.codes) << c.what;
}

TEST(ParagraphCodes, ALongClassKeepsTheEndOfItsCode) {
  TParagraphChoice choice;
  // All 80 characters of the class are written before the comma and the default Gauche, so the end
  // of the code is not cut off.
  choice.Css = std::string(80, 'c');
  const std::string code = BuildParagraphCodes(choice)[0];
  EXPECT_EQ(code, "<<ALIGNE : " + choice.Css + ",Gauche>>\r\n");
}

// The code must open the selection and end with >>, and spaces around the class and the alignment
// are trimmed, as the first two cases show.
TEST(ParagraphCodes, ReadsTheAlignmentOpeningASelection) {
  struct Case {
    std::string selection;
    bool found;
    std::string css, align;
  };
  const std::vector<Case> cases = {
      {"<<ALIGNE :  note ," + kCentre + ">>texte", true, "note", kCentre},
      {"<<ALIGNE : Droite >>", true, "", "Droite"},
      {"<<ALIGNE : Milieu>>", true, "", "Milieu"},
      {"<<ALIGNE : Droite", false, "", ""},
      {"texte <<ALIGNE : Droite>>", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    // Both outputs start as x, so a found case proves they were overwritten, even with an empty
    // class. The outputs of a miss are not checked.
    std::string css = "x", align = "x";
    EXPECT_EQ(ReadAlignmentCode(c.selection, css, align), c.found) << c.selection;
    if (c.found) {
      EXPECT_EQ(css, c.css) << c.selection;
      EXPECT_EQ(align, c.align) << c.selection;
    }
  }
}

// Returns the index of the first entry that begins with the name and a space, or -1. The space
// stops a name from matching a longer entry name that starts with it.
int KeyIndex(const std::string& name) {
  const auto& entries = MacroKeyEntries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].rfind(name + " ", 0) == 0) return static_cast<int>(i);
  return -1;
}

TEST(MacroParameters, KeysColoursAndHints) {
  // The size is the sum of six group sizes, 88 entries in all.
  EXPECT_EQ(MacroKeyEntries().size(), 25u + 10 + 26 + 10 + 5 + 12);
  struct KeyCase {
    int index;
    bool alt, ctrl, shift;
    const char* result;
  };
  // A result is the key code, a comma and a modifier sum. In these cases alt adds 4 and ctrl with
  // shift adds 3, so all three give 7.
  const std::vector<KeyCase> keys = {
      {KeyIndex("F5"), false, true, true, "116,3"},
      {KeyIndex("BACKSPACE"), false, false, false, "8,0"},
      {KeyIndex("A"), true, true, true, "65,7"},
      {KeyIndex("NUMPAD9"), true, false, false, "105,4"},
      {0, true, false, false, ""},   // the left mouse button gives nothing
      {-1, false, false, false, ""}, // no entry
      {1000, false, false, false, ""},
  };
  for (const KeyCase& k : keys) EXPECT_EQ(MacroKeyChoice(k.index, k.alt, k.ctrl, k.shift), k.result) << k.index;

  EXPECT_EQ(UniformBackgroundParameters(0xFF0000), "0,0,255,-1");  // pure blue (Windows order BGR)
  // Bytes are read from the lowest up: 0x0080FF gives 255, then 128, then 0, and -1 is appended.
  EXPECT_EQ(UniformBackgroundParameters(0x0080FF), "255,128,0,-1");
  // The first argument picks a preset colour, and the second is copied as the last field. 7 lies
  // past the shown presets and yields an empty string.
  EXPECT_EQ(GradientBackgroundParameters(0, 3), "255,0,0,3");
  EXPECT_EQ(GradientBackgroundParameters(6, 0), "255,255,255,0");
  EXPECT_EQ(GradientBackgroundParameters(7, 0), "");
  // The colour goes out in decimal: 0xE1FFFF is 225 × 65536 + 65535 = 14811135. The other numbers
  // follow as given, all inside parentheses.
  EXPECT_EQ(HintPropertiesParameters(0xE1FFFF, 0, 1, -1, 8), "(14811135,0,1,-1,8)");
}

// ---------------------------------------------------------------- topic links

TLinkTopicFacts Facts(int style, std::string name, std::string id, std::string window = "") {
  // Every fact set names the project Aide, which is why Aide.HLP appears in the window-qualified
  // macros below.
  TLinkTopicFacts f;
  f.Style = style;
  f.Name = std::move(name);
  f.Id = std::move(id);
  f.TopicWindow = std::move(window);
  f.ProjectName = "Aide";
  return f;
}

TEST(TopicMacros, CatalogueEntriesForAChosenTopic) {
  struct Case {
    const char* macro;
    TLinkTargetChoice choice;
    TLinkTopicFacts facts;
    const char* result;
  };
  // A style 0 topic whose Name equals the chosen title jumps by @id, keeping the bookmark. A
  // different Name makes a JI call naming it. Style 2 is treated as a popup and style 3 is
  // refused.
  const std::vector<Case> cases = {
      // A title without a name entry, no bookmark, no window: the topic id.
      {"JumpId", {"Intro", "", 3, ""}, Facts(0, "Intro", "17"), "@17"},
      {"JumpId", {"Intro>haut", "", 3, ""}, Facts(0, "Intro>haut", "17"), "@17>haut"},
      // A name of its own: the jump names it.
      {"JumpId", {"Intro", "", 3, ""}, Facts(0, "intro_htm", "17"), "JI(qchPath,`intro_htm')"},
      // A popup for JumpContext: a PopupId call, then the id.
      {"JumpContext", {"Note", "", 5, ""}, Facts(2, "Note", "9"), "@9"},
      {"JumpContext", {"Note", "", 5, ">fen"}, Facts(2, "Note", "9"), "PI(`Aide.HLP>fen',`Note')"},
      {"JumpContext", {"Intro", "", 3, ""}, Facts(0, "Intro", "17"), "JC(qchPath,3)"},
      {"PopupContext", {"Intro", "", 3, ""}, Facts(0, "Intro", "17", "second"), "PC(`Aide.HLP>second',3)"},
      {"JumpContents", {"Intro", "/w/Autre/Autre.HLP", 3, "Autre"}, Facts(0, "intro", "0"),
       "JumpContents(\"Autre.HLP\")"},
      // Another project's help file is written bare in SetContents.
      {"SetContents", {"Intro", "/w/Autre/Autre.HLP", 3, "Autre"}, Facts(0, "intro", "0"), "SetContents( Autre.HLP,3)"},
      {"SetContents", {"Intro", "", 4, ""}, Facts(0, "Intro", "17"), "SetContents( qchPath,4)"},
      {"JumpKeyword", {"Intro", "", 3, ""}, Facts(0, "Intro", "17"), "JK(qchPath,mot)"},
      // A heading is refused, and so is an empty target.
      {"JumpId", {"Chapitre", "", 3, ""}, Facts(3, "Chapitre", "2"), ""},
      {"JumpId", {"", "", 0, ""}, Facts(0, "", ""), ""},
  };
  // The last argument, mot, appears only in the JumpKeyword result.
  for (const Case& c : cases) EXPECT_EQ(BuildTopicMacro(c.macro, c.choice, c.facts, "mot"), c.result) << c.macro;
}

TEST(TopicMacros, FilesAreWrittenWithBackslashesQuadrupled) {
  // Each backslash in these C++ literals is doubled, so one backslash in the input becomes four in
  // the result, after the leading backtick.
  EXPECT_EQ(MacroFileArgument("C:\\Prog\\a.exe"), "`C:\\\\\\\\Prog\\\\\\\\a.exe");
  EXPECT_EQ(MacroFileArgument("/usr/bin/x"), "`/usr/bin/x");
}

TEST(TopicMacros, TopicLinkMarkup) {
  struct Case {
    std::string caption;
    TLinkTargetChoice choice;
    TLinkTopicFacts facts;
    std::string markup;
    bool seeAlso;
  };
  const std::vector<Case> cases = {
      {"voir", {"Intro", "", 3, ""}, Facts(0, "Intro", "17"), "<<MCR(@17:voir)>>", true},
      {"", {"Intro>haut", "", 3, ""}, Facts(0, "Intro", "17"), "<<MCR(@17>haut:)>>", true},
      {"voir", {"Note>b", "", 3, ""}, Facts(2, "Note", "9"), "<<MCR(@9>b:voir)>>", true},
      {"voir", {"Intro", "", 3, ">second"}, Facts(0, "Intro", "17"), "<<MCR(JI(`Aide.HLP>second',`Intro'):voir)>>",
       false},
      {"voir", {"Note", "", 3, ">second"}, Facts(2, "Note", "9"), "<<MCR(PI(`Aide.HLP>second',`Note'):voir)>>", false},
      {"voir", {"Intro", "", 3, ""}, Facts(0, "Intro", "17", "second"),
       "<<MCR(JI(`Aide.HLP>second',`Intro'):voir)>>", false},
      // Another project's name is cut to 20 characters in the jump.
      {"voir", {"T", "/w/x.HLP", 3, "ProjetAuNomTresLong25car"}, Facts(0, "T", ""),
       "<<MCR(JI(\"ProjetAuNomTresLong2.HLP\",`T'):voir)>>", false},
      {"voir", {"Chapitre>b", "", 3, ""}, Facts(3, "Chapitre", "2"), "", false},
      {"voir", {"", "", 0, ""}, Facts(0, "", ""), "", false},
  };
  for (const Case& c : cases) {
    // seeAlso starts as the opposite of the expected value, so the check below proves that the
    // call sets it either way.
    bool seeAlso = !c.seeAlso;
    EXPECT_EQ(BuildTopicLinkMarkupText(c.caption, c.choice, c.facts, seeAlso), c.markup) << c.choice.Target;
    EXPECT_EQ(seeAlso, c.seeAlso) << c.choice.Target;
  }
  // Counted out, ProjetAuNomTresLong2 is the first 20 characters of the name, and the bookmark
  // stays inside the quoted title.
  EXPECT_EQ(OtherProjectJump("ProjetAuNomTresLong25car", "Intro>b"), "JI(\"ProjetAuNomTresLong2.HLP\",`Intro>b')");
  // Title and bookmark are split at >, and a target without one has an empty bookmark.
  EXPECT_EQ(TargetTitle("Intro>b"), "Intro");
  EXPECT_EQ(TargetBookmark("Intro>b"), "b");
  EXPECT_EQ(TargetBookmark("Intro"), "");
}

// ---------------------------------------------------------------- JMP and MCR

TEST(LinkCodes, JmpLinksReadAndWrittenBack) {
  struct Case {
    std::string code;
    std::string caption, css, target;
    bool standard, plain;
    std::string written;  // after Valider without change
  };
  // A caret separates a class from the caption, a % opening the target marks the plain look, and
  // four $ colour parts make the link non-standard. Each form is rebuilt unchanged.
  const std::vector<Case> cases = {
      {"<<JMP(Voir,intro)>>", "Voir", "", "intro", true, false, "<<JMP(Voir,intro)>>"},
      {"<<JMP(Voir^lien,intro)>>", "Voir", "lien", "intro", true, false, "<<JMP(Voir^lien,intro)>>"},
      {"<<JMP(Voir,%intro)>>", "Voir", "", "intro", true, true, "<<JMP(Voir,%intro)>>"},
      // A "%" inside the caption or the target is text.
      {"<<JMP(50% off,intro)>>", "50% off", "", "intro", true, false, "<<JMP(50% off,intro)>>"},
      {"<<JMP(Voir,page%20b)>>", "Voir", "", "page%20b", true, false, "<<JMP(Voir,page%20b)>>"},
      {"<<JMP(Voir^$0000FF^$00FF00^$FF0000^$000000,intro)>>", "Voir", "", "intro", false, false,
       "<<JMP(Voir^$0000FF^$00FF00^$FF0000^$000000,intro)>>"},
  };
  for (const Case& c : cases) {
    const TJmpLink link = ParseJmpLink(c.code);
    EXPECT_EQ(link.Caption, c.caption) << c.code;
    EXPECT_EQ(link.Css, c.css) << c.code;
    EXPECT_EQ(link.Target, c.target) << c.code;
    EXPECT_EQ(link.Standard, c.standard) << c.code;
    EXPECT_EQ(link.Plain, c.plain) << c.code;
    EXPECT_EQ(BuildJmpLink(link), c.written) << c.code;
  }
  // A palette number is read as that palette colour and written as "$" + hex.
  const TJmpLink numbered = ParseJmpLink("<<JMP(Voir^3^$000000^$000000^$000000,intro)>>");
  // Palette number 3 is read as its colour, so the rebuilt code has a $ value where the 3 stood.
  EXPECT_EQ(numbered.Colours[0], PaletteIndexToColor(3));
  EXPECT_NE(BuildJmpLink(numbered).find("Voir^$"), std::string::npos);
  // Copy: the colours, then the class.
  TJmpLink both = ParseJmpLink("<<JMP(Voir^$0000FF^$00FF00^$FF0000^$000000,intro)>>");
  // Setting a class drops the colour parts from the default build. Passing true keeps them and
  // appends the class after them.
  both.Css = "c";
  EXPECT_EQ(BuildJmpLink(both), "<<JMP(Voir^c,intro)>>");
  EXPECT_EQ(BuildJmpLink(both, true), "<<JMP(Voir^$0000FF^$00FF00^$FF0000^$000000^c,intro)>>");
}

// Window and class both follow a caret, and the class is told apart by the mark byte before it. A
// % opening the caption marks the plain look.
TEST(LinkCodes, McrLinksReadAndWrittenBack) {
  struct Case {
    std::string code;
    std::string macros, caption, window, css;
    bool plain;
    std::string written;  // Valider without change, the window box as it opened
  };
  const std::string mark = "\xA8";
  const std::vector<Case> cases = {
      {"<<MCR(@12:Voir)>>", "@12", "Voir", "", "", false, "<<MCR(@12:Voir)>>"},
      {"<<MCR(@12:Voir^aide)>>", "@12", "Voir", "aide", "", false, "<<MCR(@12:Voir^aide)>>"},
      {"<<MCR(@12:%Voir)>>", "@12", "Voir", "", "", true, "<<MCR(@12:%Voir)>>"},
      {"<<MCR(@12:Voir^" + mark + "note)>>", "@12", "Voir", "", "note", false, "<<MCR(@12:Voir^" + mark + "note)>>"},
      // A "%20" in the address is text, not the plain look.
      {"<<MCR(EF(http://a.fr/x%20y):Voir)>>", "EF(http://a.fr/x%20y)", "Voir", "", "", false,
       "<<MCR(EF(http://a.fr/x%20y):Voir)>>"},
      {"<<MCR(@12:100% bio)>>", "@12", "100% bio", "", "", false, "<<MCR(@12:100% bio)>>"},
      // Older colour parts go back as they were.
      {"<<MCR(@12:Voir^$0000FF^5^$FF0000^$000000)>>", "@12", "Voir", "", "", false,
       "<<MCR(@12:Voir^$0000FF^5^$FF0000^$000000)>>"},
      {"<<MCR(@12:Voir^$0000FF^$00FF00)>>", "@12", "Voir", "", "", false, "<<MCR(@12:Voir^$0000FF^$00FF00)>>"},
  };
  for (const Case& c : cases) {
    const TMcrLink link = ParseMcrLink(c.code);
    EXPECT_EQ(link.Macros, c.macros) << c.code;
    EXPECT_EQ(link.Caption, c.caption) << c.code;
    EXPECT_EQ(link.Window, c.window) << c.code;
    EXPECT_EQ(link.Css, c.css) << c.code;
    EXPECT_EQ(link.Plain, c.plain) << c.code;
    // The second argument says whether a window is set, so the window part is written only when
    // one was read.
    EXPECT_EQ(BuildMcrLink(link, !link.Window.empty()), c.written) << c.code;
  }
  TMcrLink link = ParseMcrLink("<<MCR(@12:Voir)>>");
  // A window number is written with an F before it.
  link.Window = "2";
  EXPECT_EQ(BuildMcrLink(link, true), "<<MCR(@12:Voir^F2)>>");
  link.Window = "";
  link.Css = "note";
  EXPECT_EQ(BuildMcrLink(link, false), "<<MCR(@12:Voir^" + mark + "note)>>");
}

TEST(LinkCodes, CopiesCaptionsAndStaticMacros) {
  TJmpLink link = ParseJmpLink("<<JMP(Voir^c,intro)>>");
  // The caption copy keeps the class after its caret.
  EXPECT_EQ(JmpLinkCaption(link), "Voir^c");
  TMcrLink old = ParseMcrLink("<<MCR(@12:%Voir^$0000FF^3)>>");
  // The second colour part, palette number 3, is rewritten as $ and six hex digits of its colour,
  // while the first part and the % stay as they were.
  EXPECT_EQ(McrCopyCode(old, false), "<<MCR(@12:%Voir^$0000FF^$" + IntToHex(static_cast<unsigned>(PaletteIndexToColor(3)), 6) + ")>>");
  struct Case {
    const char* name;
    const char* templ;
    const char* text;
  };
  // Names that need no argument give a ready call, taken from the template or from a fixed
  // default. Names whose template still waits for an argument, and an empty name, give nothing.
  const std::vector<Case> cases = {
      {"Back", "()", "Back()"},
      {"DisableButton", "DB(`bouton-id')", "DB(`bouton-id')"},
      {"JumpHelpOn", "", "JumpHelpOn( )"},
      {"TrackCdAudio", "", "TrackCdAudio(1)"},
      {"PlayCdAudioFromTo", "", "PlayCdAudioFromTo(0,20)"},
      {"StopVideo", "", "StopVideo()"},
      {"JumpId", "JI(", ""},
      {"ExecProgram", "',0)", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StaticMacroText(c.name, c.templ), c.text) << c.name;
  // In these cases a separator is called for only when the flag is false, the position is past the
  // start and the text ends in a closing parenthesis.
  EXPECT_TRUE(NeedsMacroSeparator("Back()", 6, false));
  EXPECT_FALSE(NeedsMacroSeparator("Back()", 6, true));
  EXPECT_FALSE(NeedsMacroSeparator("Back()", 0, false));
  EXPECT_FALSE(NeedsMacroSeparator("Back", 4, false));
}

// ---------------------------------------------------------------- web links

TEST(WebLinks, ExtrasMailtoAndPlacement) {
  // The extras begin with a caret in every case here; a target follows it directly, and a class
  // comes after the mark byte.
  EXPECT_EQ(WebLinkExtras("", ""), "^");
  EXPECT_EQ(WebLinkExtras("_blank", ""), "^_blank");
  EXPECT_EQ(WebLinkExtras("", "ext"), "^\xA8" "ext");
  EXPECT_EQ(MailtoAddress("a@b.fr"), "Mailto:a@b.fr");
  // A text without @ gives only the scheme.
  EXPECT_EQ(MailtoAddress("texte"), "Mailto:");
  struct Case {
    int x, y, w, h, ex, ey;
  };
  // On a 1024 by 768 screen, a box running past the right edge is moved to 1024 - 300 = 724. One
  // running past the bottom lands at 536, which is 32 above 768 - 200.
  for (const Case& c : std::vector<Case>{{10, 10, 300, 200, 10, 10}, {900, 10, 300, 200, 724, 10},
                                         {10, 700, 300, 200, 10, 536}}) {
    int x = c.x, y = c.y;
    PlaceAtMouseWithin(x, y, c.w, c.h, 1024, 768);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
  }
}

TEST(WebLinks, TheHistoryIsRewrittenInOrder) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "varnel_url_history_test.ini";
  // A file left by an earlier run would add its entries to the history read below.
  std::filesystem::remove(file);
  {
    // The writer lives in this block, so it is gone before a second object reads the file back.
    TIniFile32 ini(file.string());
    ini.WriteString("CONFIG", "x", "1");
    ini.WriteString("URLs", "URL0", "http://b.fr");
    ini.WriteString("URLs", "URL1", "http://a.fr");
    std::vector<std::string> urls = ReadUrlHistory(ini);
    EXPECT_FALSE(AddUrlToHistory(urls, "http://a.fr"));  // kept in its place
    // A new address goes to the front, giving c, then b and a in the order they were read.
    EXPECT_TRUE(AddUrlToHistory(urls, "http://c.fr"));
    WriteUrlHistory(ini, urls);
  }
  TIniFile32 back(file.string());
  EXPECT_EQ(back.ReadString("URLs", "URL0", ""), "http://c.fr");
  EXPECT_EQ(back.ReadString("URLs", "URL1", ""), "http://b.fr");
  EXPECT_EQ(back.ReadString("URLs", "URL2", ""), "http://a.fr");
  // No fourth key is written.
  EXPECT_EQ(back.ReadString("URLs", "URL3", "none"), "none");
  // Writing the history leaves other sections alone.
  EXPECT_EQ(back.ReadString("CONFIG", "x", ""), "1");
  std::filesystem::remove(file);
}

// ---------------------------------------------------------------- pictures and toolbar

TEST(EditorLists, RolloverPicturesClassesAndTabs) {
  bool listed = false;
  // A picture under the project's IMAGES.VRN is listed by its bare name. The match ignores case
  // and also works in the second folder, given without a trailing slash. Any other path is kept
  // whole and not listed.
  EXPECT_EQ(RolloverPictureName("/p/Aide/IMAGES.VRN/btn.png", "/p/Aide/", "/w/", listed), "btn.png");
  EXPECT_TRUE(listed);
  EXPECT_EQ(RolloverPictureName("/w/images.vrn/b.gif", "/p/Aide/", "/w", listed), "b.gif");
  EXPECT_TRUE(listed);
  EXPECT_EQ(RolloverPictureName("/tmp/b.gif", "/p/Aide/", "/w/", listed), "/tmp/b.gif");
  EXPECT_FALSE(listed);

  // History names come first, in history order, and a name that is not among the classes is
  // dropped. The remaining classes keep their own order.
  EXPECT_EQ(OrderClassesByHistory({"zeta", "alpha", "mu", "beta"}, {"mu", "absent", "zeta"}),
            (std::vector<std::string>{"mu", "zeta", "alpha", "beta"}));

  const std::vector<std::string> values = {"tool.Aide", "tool.Autre", "tool.Outils", "menu.X"};
  // Only tool. values make tabs, matched without case. In these cases the tab for the third
  // argument comes first, spelled as in the values, the other name in the second list is left out,
  // and true puts Gabarit before all.
  EXPECT_EQ(ToolbarComponentTabs(values, {"Autre", "Aide"}, "Aide", false),
            (std::vector<std::string>{"Aide", "Outils"}));
  EXPECT_EQ(ToolbarComponentTabs(values, {"Autre", "Aide"}, "Aide", true),
            (std::vector<std::string>{"Gabarit", "Aide", "Outils"}));
  EXPECT_EQ(ToolbarComponentTabs({"tool.Outils", "TOOL.aide"}, {"Aide"}, "Aide", false),
            (std::vector<std::string>{"aide", "Outils"}));
  // The mapping is not in order: 0 gives 802, 2 gives 804 and 4 gives 800.
  EXPECT_EQ(NavigationLinkCode(2), 804);
  EXPECT_EQ(NavigationLinkCode(0), 802);
  EXPECT_EQ(NavigationLinkCode(4), 800);
}

}  // namespace
