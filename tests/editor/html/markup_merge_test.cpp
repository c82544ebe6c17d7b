// What the author changed in the visual editor goes into the markup as it
// was written; everything else stays byte for byte, including the codes the
// page gives back in another form.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "common/test_support.h"
#include "editor/html/html_to_markup.h"
#include "editor/html/markup_merge.h"
#include "editor_html_test_support.h"
#include "samples/sample_project.h"
#include "services/files/file_routines.h"

namespace {

std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

}  // namespace

TEST(MarkupMerge, OnlyTheStretchTheAuthorChangedTakesThePagesReading) {
  const struct {
    const char* name;
    const char* written;
    const char* loaded;  // the page read back as loaded
    const char* edited;  // the page read back after the edit
    const char* expected;
  } cases[] = {
      {"nothing changed", "<<FNT(Arial,10,0,G:Titre)>> et <<logo>>", "<<FNT(-,-,-,G:)>>Titre<<FNT(END)>> et x",
       "<<FNT(-,-,-,G:)>>Titre<<FNT(END)>> et x", "<<FNT(Arial,10,0,G:Titre)>> et <<logo>>"},
      {"a word typed between codes the page reads otherwise",
       "<<FNT(Arial,10,0,G)>>a<<FNT(END)>>\r\nUn mot\r\n<<logo>>",
       "<<FNT(-,-,-,G:)>>a<<FNT(END)>>\r\nUn mot\r\n<<BMP(C,logo.png,,,,1,1)>>",
       "<<FNT(-,-,-,G:)>>a<<FNT(END)>>\r\nUn beau mot\r\n<<BMP(C,logo.png,,,,1,1)>>",
       "<<FNT(Arial,10,0,G)>>a<<FNT(END)>>\r\nUn beau mot\r\n<<logo>>"},
      {"typed right after an alias, which stays an alias", "a<<logo>>b", "a<<BMP(C,l.png)>>b",
       "a<<BMP(C,l.png)>>Zb", "a<<logo>>Zb"},
      {"typed right before an alias", "a<<logo>>b", "a<<BMP(C,l.png)>>b", "aZ<<BMP(C,l.png)>>b",
       "aZ<<logo>>b"},
      {"an alias deleted", "a<<logo>>b", "a<<BMP(C,l.png)>>b", "ab", "ab"},
      {"typed inside a run the page shows in part: that run takes the page's form",
       "<<FNT(Arial,10,0,G:Titre)>> suite", "<<FNT(-,-,-,G:)>>Titre<<FNT(END)>> suite",
       "<<FNT(-,-,-,G:)>>Tiztre<<FNT(END)>> suite", "<<FNT(-,-,-,G:)>>Tiztre<<FNT(END)>> suite"},
      {"a code the page does not show stays where it was", "abc<<GBL(x)>>def", "abcdef", "abcZdef",
       "abc<<GBL(x)>>Zdef"},
      {"a paragraph end the page adds elsewhere is not written", "<<ALIGNE : ,Centr\xE9>>titre\r\ntexte",
       "<<ALIGNE : ,Centr\xE9>>titre\r\ntexte<<\xB6>>\r\n", "<<ALIGNE : ,Centr\xE9>>titre nouveau\r\ntexte<<\xB6>>\r\n",
       "<<ALIGNE : ,Centr\xE9>>titre nouveau\r\ntexte"},
      {"an alignment the page adds elsewhere is not written", "un\r\n<<ALIGNE : ,Droite>>deux<<\xB6>>\r\n",
       "un\r\n<<ALIGNE : ,Droite>>deux<<\xB6>>\r\n<<ALIGNE : ,Gauche>>", "un de plus\r\n<<ALIGNE : ,Droite>>deux<<\xB6>>\r\n<<ALIGNE : ,Gauche>>",
       "un de plus\r\n<<ALIGNE : ,Droite>>deux<<\xB6>>\r\n"},
      {"a link's text edited, the link elsewhere kept",
       "<<MCR(JI(qchPath,`page.htm'):%Page)>> et <<FNT(Arial,9,0,I:x)>>",
       "<<MCR(JI(qchPath,`page.htm'):Page)>> et <<FNT(-,-,-,I:)>>x<<FNT(END)>>",
       "<<MCR(JI(qchPath,`page.htm'):Page)>> ou <<FNT(-,-,-,I:)>>x<<FNT(END)>>",
       "<<MCR(JI(qchPath,`page.htm'):%Page)>> ou <<FNT(Arial,9,0,I:x)>>"},
      {"repeated letters", "aaa", "aaa", "aaaa", "aaaa"},
      {"everything replaced", "<<logo>>abc", "<<BMP(C,l.png)>>abc", "xyz", "xyz"},
      {"all deleted", "<<logo>>abc\r\n", "<<BMP(C,l.png)>>abc\r\n", "", ""},
      {"typed into an empty topic", "", "", "mot", "mot"},
      {"a code's text edited is one piece: the whole code changes", "<<JMP(Voir,Accueil)>>!",
       "<<JMP(Voir,Accueil)>>!", "<<JMP(Voir ici,Accueil)>>!", "<<JMP(Voir ici,Accueil)>>!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Printable(KeepUntouchedMarkup(c.written, c.loaded, c.edited)), Printable(c.expected)) << c.name;
}

TEST(MarkupMerge, AWordTypedInTheFirstParagraphOfEveryTopicChangesNothingElse) {
  // The sample project's topics and the corpus, read back without a browser:
  // a word added to the first text of the reading goes into the markup as
  // written, and the markup outside that line stays byte for byte (the
  // page's own rewriting is in the user-interface tests).
  TEditorHtmlContext context;
  std::vector<std::pair<std::string, std::string>> topics;
  const std::string corpus = TestDataDir() + "topic/corpus/";
  for (const TSearchRec& file : FindEntries(corpus, "*.vrt")) topics.emplace_back(file.Name, ReadBytes(corpus + file.Name));
  for (const auto& [title, markup] : SampleTopicTexts()) topics.emplace_back("exemple: " + title, markup);
  ASSERT_GE(topics.size(), 8u);
  const auto isTitle = [](const std::string& title) { return title == "page.htm" || title == "Accueil"; };
  const std::string word = "motajout ";
  for (const auto& [name, markup] : topics) {
    TImageTopic topic(&context);
    const std::string loaded = HtmlToMarkup(topic.ToEditorHtml(markup), isTitle);
    EXPECT_EQ(KeepUntouchedMarkup(markup, loaded, loaded), markup) << name;
    // A word typed before the first letter of the reading outside a code.
    std::size_t at = 0;
    while (at < loaded.size()) {
      if (loaded.compare(at, 2, "<<") == 0) {
        const std::size_t end = loaded.find(">>", at);
        at = end == std::string::npos ? loaded.size() : end + 2;
        continue;
      }
      if (std::isalpha(static_cast<unsigned char>(loaded[at]))) break;
      ++at;
    }
    if (at == loaded.size()) continue;
    const std::string edited = loaded.substr(0, at) + word + loaded.substr(at);
    EXPECT_EQ(ChangeBeyondOneLine(markup, KeepUntouchedMarkup(markup, loaded, edited), word), "") << name;
  }
}
