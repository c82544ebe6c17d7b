// Markup shown in the visual editor and read back, without a browser (the
// browser's own round trip is in the user-interface tests).
//
// Every code of the corpus topics, of the sample project's topics and of the
// editor-HTML case table comes
// back as the same code, compared in the markup writer's normal form, except
// the kinds of code named below with the reason the editor cannot carry
// them. Whatever the kind, a topic that went through the editor once no
// longer changes when it goes through again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "editor/html/html_to_markup.h"
#include "editor_html_test_support.h"
#include "samples/sample_project.h"
#include "services/files/file_routines.h"
#include "topic/markup/markup_grammar.h"

namespace {

// The kinds of code the editor cannot give back as they were written. (Codes
// the page shows only in part keep their text in the page and come back as
// written; codes it cannot show at all stay as markers kept whole.)
const std::map<std::string, const char*> kNotCarried = {
    {"FNT", "a run written with its text inside the code comes back as an opening code, the text and a closing "
            "code"},
    {"logo", "an alias is shown as its expansion, which is what comes back"},
    {"WEB", "a raw tag comes back in the reader's spelling (attributes quoted, divisions and pre tags in angle "
            "brackets, a line break after a list or a heading) and an empty heading is dropped"},
    {"MCR", "a link keeps its target, window, class and text; the \"%\" before its text and text that follows a "
            "code in it are not kept as written"},
    {"REF", "component parameters the editor edits come back escaped as markup arguments (\"<\" as %60)"},
    // The page has no element of its own for a closing code.
    {"END TABLEAU", "the old spelling of a table's end comes back in the current one, <</TABLE>>"},
    {"END LIGNE", "the old spelling of a row's end comes back in the current one, <</TR>>"},
    {"END CELLULE", "the old spelling of a cell's end comes back in the current one, <</TD>>"},
};

// A code's key: its name up to the first "(", ":", "." or blank; a code
// written in words ("DEBUT ZONE FIXE", "END TABLEAU") by its first two, so
// that each spelling of a kind is followed on its own.
std::string Key(const std::string& content) {
  if (!content.empty() && (content[0] == '&' || content[0] == '$')) return content.substr(0, 1);
  for (const char* first : {"DEBUT ", "FIN ", "END "}) {
    if (!content.starts_with(first)) continue;
    const std::size_t second = std::string(first).size();
    return content.substr(0, content.find_first_of("(:. ", second));
  }
  const std::size_t end = content.find_first_of("(:. ");
  return content.substr(0, end);
}

// The contents of the codes of a text, in order (a code inside another is
// part of it).
std::vector<std::string> CodeContents(const std::string& text) {
  std::vector<std::string> contents;
  for (std::size_t at = text.find("<<"); at != std::string::npos; at = text.find("<<", at)) {
    const std::size_t end = ReadCodeEnd(text, at);
    contents.push_back(end - at >= 4 ? text.substr(at + 2, end - at - 4) : std::string());
    at = end;
  }
  return contents;
}

// The codes of a text by key, each list sorted.
std::map<std::string, std::vector<std::string>> Codes(const std::string& text) {
  std::map<std::string, std::vector<std::string>> codes;
  for (const std::string& content : CodeContents(text)) codes[Key(content)].push_back("<<" + content + ">>");
  for (auto& [key, list] : codes) std::sort(list.begin(), list.end());
  return codes;
}

bool IsTopicTitle(const std::string& title) { return title == "page.htm" || title == "Accueil"; }

std::string Trip(TEditorHtmlContext& context, const std::string& markup) {
  TImageTopic topic(&context);
  return HtmlToMarkup(topic.ToEditorHtml(markup), IsTopicTitle);
}

// Checks one topic: every code of a carried kind comes back, and a second
// trip changes nothing. Adds the kinds that changed to `changed`.
void CheckTopic(TEditorHtmlContext& context, const std::string& name, const std::string& markup,
                std::set<std::string>& changed) {
  const std::string back = Trip(context, markup);
  const auto before = Codes(NormalForm(context, markup));
  const auto after = Codes(NormalForm(context, back));
  for (const auto& [key, list] : before) {
    const auto found = after.find(key);
    if (found != after.end() && found->second == list) continue;
    changed.insert(key);
    std::string lists = "\n  written:";
    for (const std::string& code : list) lists += " " + code;
    lists += "\n  back:   ";
    if (found != after.end())
      for (const std::string& code : found->second) lists += " " + code;
    EXPECT_TRUE(kNotCarried.count(key) > 0) << name << ": the codes " << key << " change" << lists;
  }
  EXPECT_EQ(NormalForm(context, Trip(context, back)), NormalForm(context, back)) << name << ": a second trip";
}

}  // namespace

TEST(EditorRoundTrip, EveryCodeComesBackButTheKindsTheEditorCannotCarry) {
  TEditorHtmlContext context;
  std::set<std::string> changed;
  std::map<std::string, int> kinds;
  const std::string corpus = TestDataDir() + "topic/corpus/";
  const auto files = FindEntries(corpus, "*.vrt");
  ASSERT_GE(files.size(), 4u);
  for (const TSearchRec& file : files) {
    const std::string markup = ReadBytes(corpus + file.Name);
    CheckTopic(context, file.Name, markup, changed);
    for (const auto& [key, list] : Codes(NormalForm(context, markup))) kinds[key] += static_cast<int>(list.size());
  }
  const auto cases = ReadEditorHtmlCases(TestDataDir() + "topic/editor_html_cases.txt");
  ASSERT_GT(cases.size(), 40u);
  for (const TEditorHtmlCase& c : cases) CheckTopic(context, c.Name, c.Markup, changed);
  for (const auto& [title, markup] : SampleTopicTexts()) CheckTopic(context, "exemple: " + title, markup, changed);
  // The corpus holds codes of the carried kinds, not only of the others.
  for (const char* carried : {"JMP", "ICB", "MAP", "BSP", "SCR", "CBT", "CHK", "3DS", "FIG", "WDG", "TXT", "BTN",
                              "INP", "AVI", "BAN", "ANI", "DBT", "TAB", "DLL", "&", "$", "#IF", "#ELSE", "#END",
                              "CADRE", "ESPACE", "RETRAIT", "INTACT", "DEBUT ZONE", "FIN ZONE", "\xB6", "/TABLE", "/TD", "/TR",
                              // shown in part or not at all, kept as written in the page
                              "BMP", "256", "TABLE", "TD", "TR", "ALIGNE", "BKG", "GBL", "PDF"})
    EXPECT_GT(kinds[carried], 0) << carried;
  // The table names no kind that in fact comes back.
  for (const auto& [key, why] : kNotCarried) EXPECT_TRUE(changed.count(key) > 0) << key << " comes back: " << why;
}

TEST(EditorRoundTrip, TheCorpusHoldsEveryKindOfCode) {
  // Every kind the grammar gives a code's text (the kinds of the topic's own
  // items, a closing font code's and the dispatcher's are none of them), and
  // the old spellings of the table codes.
  const std::map<int, const char*> everyKind = {
      {mk::Unknown, "three letters that name no code"}, {mk::FNT, "FNT"}, {mk::JMP, "JMP"}, {mk::FIG, "FIG"},
      {mk::SCR, "SCR"}, {mk::WDG, "WDG"}, {mk::DS3, "3DS"}, {mk::BTN, "BTN"}, {mk::CHK, "CHK"}, {mk::CBT, "CBT"},
      {mk::INP, "INP"}, {mk::BMP, "BMP"}, {mk::BSP, "BSP"}, {mk::P256, "256"}, {mk::TXT, "TXT"},
      {mk::Alias, "an alias"}, {mk::ONG, "ONG"}, {mk::DLL, "DLL"}, {mk::REF, "REF"}, {mk::MCR, "MCR"},
      {mk::WEB, "WEB"}, {mk::ROJ, "ROJ"}, {mk::DBT, "DBT"}, {mk::TableStart, "TABLE"}, {mk::TableEnd, "/TABLE"},
      {mk::CellStart, "TD"}, {mk::CellEnd, "/TD"}, {mk::RowStart, "TR"}, {mk::RowEnd, "/TR"},
      {mk::FixedZoneStart, "DEBUT ZONE FIXE"}, {mk::FixedZoneEnd, "FIN ZONE FIXE"}, {mk::Align, "ALIGNE"},
      {mk::Spacing, "ESPACE"}, {mk::Indent, "RETRAIT"}, {mk::Intact, "INTACT"}, {mk::ParagraphEnd, "\xB6"},
      {mk::Frame, "CADRE"}, {mk::NotKnown, "words that name no code"}, {mk::If, "#IF"}, {mk::Else, "#ELSE"},
      {mk::EndIf, "#END"}, {mk::ANI, "ANI"}, {mk::ICB, "ICB"}, {mk::MAP, "MAP"}, {mk::BAN, "BAN"},
      {mk::Division, "DIV and BKG"}, {mk::AVI, "AVI"}, {mk::PDF, "PDF"}, {mk::NoteZoneStart, "@@@"},
      {mk::NoteZoneEnd, "###"}, {mk::TAB, "TAB"}, {mk::GBL, "GBL"}, {mk::Entity, "&"}, {mk::BPG, "BPG"},
      {mk::NoteReference, "$"},
  };
  TEditorHtmlContext context;
  const auto isAlias = [&](std::string_view name) { return !context.GetAliasMarkup(name).empty(); };
  std::set<int> found;
  std::set<std::string> keys;
  const std::string corpus = TestDataDir() + "topic/corpus/";
  for (const TSearchRec& file : FindEntries(corpus, "*.vrt")) {
    for (const std::string& content : CodeContents(ReadBytes(corpus + file.Name))) {
      found.insert(GetMarkupCode(content, isAlias));
      keys.insert(Key(content));
    }
  }
  for (const auto& [kind, name] : everyKind) EXPECT_TRUE(found.count(kind) > 0) << kind << " " << name;
  for (const char* old : {"TABLEAU", "END TABLEAU", "DEBUT LIGNE", "END LIGNE", "DEBUT CELLULE", "END CELLULE"})
    EXPECT_TRUE(keys.count(old) > 0) << old;
}

TEST(EditorRoundTrip, TheTextAroundTheCodesComesBack) {
  // Plain text, breaks, paragraphs, fields, notes, entities, conditions and
  // bookmarks come back exactly.
  TEditorHtmlContext context;
  context.Notes = {"note1"};
  const char* topics[] = {
      "Un texte & des \"guillemets\" \xE9t\xE9\r\nligne deux\r\n\r\nfin",
      "<<ALIGNE : ,Centr\xE9>>Centr\xE9<<\xB6>>\r\n<<ALIGNE : ,Droite>>\xE0 droite<<\xB6>>\r\nsuite",
      "Voir [#titre] et [#$auteur] ; <<&8364>> <<&12354>> <<$note1>>apr\xE8s",
      "<<#IF(WEB)>>web<<#ELSE>>autre<<#END>> <<ICB(mon signet)>> <<PDF(break)>>",
      "<<MCR(EF(http://exemple.fr):Site)>> <<MCR(JI(qchPath,`page.htm'):Page^fen\xA8lien)>>",
      "<<MCR(JI(qchPath,`page.htm'):a <i> b)>> <<MCR(EF(http://exemple.fr):x > y)>>",
      "<<REF(expand.spr:titre=Plus,contenu=D\xE9tail)>><<REF(highlight-info.spr:type=warn,texte=Attention)>>",
      "<<REF(menu.spr:titre=Accueil,signet=true)>><<REF(rollover.spr:img1=photo.png,img2=vue.png)>>",
      "<<REF(title.spr:Niveau=2,css=grand,Titre=Chapitre)>><<REF(plan.lst)>><<REF(chart.php)>>",
      "<<ROJ(:Sujet)>> <<BTN(Suite|Accueil)>> <<DIV(#zone encadre rouge)>>a<<DIV(END)>>",
      "<<FNT(-,-,-,G:)>>gras<<FNT(END)>> <<FNT(-,-,-,I:)>>italique<<FNT(END)>> <<FNT(cls.-,-,-,-:)>>classe<<FNT(END)>>",
  };
  for (const char* markup : topics)
    EXPECT_EQ(NormalForm(context, Trip(context, markup)), NormalForm(context, markup)) << markup;
}

TEST(EditorRoundTrip, CodesThePageShowsInPartComeBackAsWrittenWhileTheirElementIsUnchanged) {
  TEditorHtmlContext context;
  // Each kind the page shows only in part, or not at all: unedited, its code
  // comes back as written.
  const char* unedited[] = {
      "<<FNT(Arial,10,0,U)>>soulign\xE9<<FNT(END)>> et <<FNT(note.Arial,10,255,GI)>>t<<FNT(END)>>u",
      "<<FNT(-,-,4,I:)>>color\xE9<<FNT(END)>><<FNT(Titre 1:)>>titre<<FNT(END)>>",
      "<<BMP(G@120x80.cadre,photo.png,Accueil,Titre,Texte alternatif,1,2,1)>> <<256(D,carte.bmp)>>",
      "<<TABLE:50,100>><<TR.entete:>><<TD:0,1@65280>>a<</TD>><<TD.prix:>>b<</TD>><</TR>><</TABLE>>",
      "<<ALIGNE :encadre,Justifi\xE9>>texte<<\xB6>>\r\n<<ALIGNE :Centr\xE9>>centre<<\xB6>>\r\n",
      "<<BKG(encart|400,100,16777215,fond.gif,1,0,1)>>dans la bo\xEEte<<DIV(END)>>",
      "a<<GBL(x)>>b<<PDF(autre)>>c<<CODE INCONNU>>d",
  };
  for (const char* markup : unedited)
    EXPECT_EQ(NormalForm(context, Trip(context, markup)), NormalForm(context, markup)) << markup;
  // An include whose file cannot be read shows nothing and stays in the
  // topic. (The normal form leaves it out, as the topic shows it: the texts
  // are compared as they are.)
  // (A code that holds "ROJ(" is read as an include.)
  for (const char* markup : {"a<<ROJ(absent.txt)>>b", "<<ROJ(:Sujet)>>\r\n<<ROJ(:$pied)>>",
                             "<<JMP(le PROJ(1),Accueil)>> <<FNT(-,-,-,G:un PROJ(2))>>"})
    EXPECT_EQ(Trip(context, markup), markup);

  // What the author changed in the page wins over the code as written.
  const struct {
    const char* markup;
    const char* from;  // in the editor HTML
    const char* to;
    const char* expected;  // the markup read back
  } edited[] = {
      {"<<FNT(note.Arial,10,255,GI)>>t<<FNT(END)>>", "class=\"note\"", "class=\"autre\"",
       "<<FNT(autre.Arial,10,255,GI)>>t<<FNT(END)>>"},
      {"<<ALIGNE :encadre,Justifi\xE9>>t<<\xB6>>\r\n", "p-justify", "p-center", "<<ALIGNE : encadre,Centr\xE9>>t<<\xB6>>\r\n"},
      {"<<BMP(G@120x80.cadre,photo.png,Accueil,Titre,Texte alternatif,1,2,1)>>", "WIDTH=120", "WIDTH=60",
       "<<BMP(G@60x80.cadre,photo.png,Accueil,Titre,Texte alternatif,1,1)>>"},
  };
  for (const auto& e : edited) {
    TImageTopic topic(&context);
    std::string html = topic.ToEditorHtml(e.markup);
    const std::size_t at = html.find(e.from);
    ASSERT_NE(at, std::string::npos) << html;
    html.replace(at, std::string(e.from).size(), e.to);
    EXPECT_EQ(NormalForm(context, HtmlToMarkup(html, IsTopicTitle)), NormalForm(context, e.expected)) << html;
  }

  // A code kept whole in a marker is never read from the page's text: typed
  // text that looks like one stays text.
  const std::string typed = HtmlToMarkup("&lt;&lt;GBL(x)&gt;&gt;", IsTopicTitle);
  EXPECT_EQ(typed.find("<<GBL"), std::string::npos) << typed;
}

TEST(EditorRoundTrip, PastedAttributesBringNoCodeOfAnotherKind) {
  // HTML pasted into the page may carry the attributes that keep codes: a
  // code of another kind, or text that would end the code, is not taken.
  const struct {
    const char* html;
    const char* forbidden;
  } cases[] = {
      {"<img src=\"x/p.png\" vr=\"img:pos%61Droite\" data-vrshown=\"&lt;&lt;BMP(D,p.png,,,,1,1)&gt;&gt;\" "
       "data-vrcode=\"&lt;&lt;REF(evil.spr)&gt;&gt;\">",
       "REF"},
      {"<img src=\"x/p.png\" vr=\"img:pos%61Droite\" data-vrshown=\"&lt;&lt;BMP(D,p.png,,,,1,1)&gt;&gt;\" "
       "data-vrcode=\"&lt;&lt;BMP(D,p.png)&gt;&gt;&lt;&lt;REF(evil.spr)&gt;&gt;\">",
       "REF"},
      {"<span data-vrfnt=\"G)&gt;&gt;&lt;&lt;REF(evil.spr\">t</span>", "REF"},
      {"<p class=\"p-left\" data-vralign=\"ALIGNE:,Gauche&gt;&gt;&lt;&lt;REF(evil.spr)\">t</p>", "REF"},
  };
  for (const auto& c : cases) {
    const std::string markup = HtmlToMarkup(c.html, IsTopicTitle);
    EXPECT_EQ(markup.find(c.forbidden), std::string::npos) << markup;
  }
}
