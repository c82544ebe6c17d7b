// The program's help pages: every page the program names is there, the
// contents reach every page, the index and the search find them.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <set>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "services/files/paths.h"
#include "services/toolbox/help_pages.h"
#include "services/toolbox/help_topics.h"

namespace {

// The help pages are read from the data folder, two levels above the test data.
std::string HelpFolder() { return TestDataDir() + "../../data/aide/"; }

QString Page(const std::string& name) {
  const std::string bytes = ReadBytes(HelpFolder() + name);
  // The bytes are decoded as UTF-8 so accented text compares with QString literals.
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

TEST(HelpPages, EveryPageTheProgramNamesIsThereWithItsAnchor) {
  // The pages that the windows and dialogs push, the "vadude:" links show,
  // and the contexts table names.
  const std::vector<std::string> named = {kMainHelpPage,
                                          "html/sommaire.htm",
                                          "html/champ.htm",
                                          "html/creer_un_point_de_restauration.htm",
                                          "html/feuilles_de_style_css.htm",
                                          "html/historique_de_la_rubrique.htm",
                                          "html/moteur_de_recherche_site_web.htm",
                                          "html/mots_clefs.htm",
                                          "html/proprietes_de_la_rubrique.htm#OBJET_ASSOCIE",
                                          "html/varnel.htm#PROJETS___OUVRIR",
                                          "html/contenu_partage.htm",
                                          "html/les_macro_commandes.htm"};
  for (const std::string& page : named) {
    // Splits "page#anchor". Without '#', find gives npos and substr keeps the whole name.
    const std::size_t hash = page.find('#');
    const std::string file = page.substr(0, hash);
    // ASSERT stops at the first missing file instead of going on to read it.
    ASSERT_TRUE(FileExists(HelpFolder() + file)) << file;
    const QString html = Page(file);
    EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"fr\">"))) << file;
    if (hash != std::string::npos) {
      EXPECT_TRUE(html.contains(QString::fromStdString("id=\"" + page.substr(hash + 1) + "\""))) << page;
    }
  }
}

TEST(HelpPages, TheContentsReachEveryPageAndNoLinkIsBroken) {
  const std::vector<THelpPage> pages = ReadHelpPages(HelpFolder());
  // At least as many pages as the twelve the program names.
  ASSERT_GE(pages.size(), 12u);
  const QString contents = Page("html/sommaire.htm");
  // The capture stops at a quote or '#', so anchors are dropped and only the target file is
  // checked.
  const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
  for (const THelpPage& page : pages) {
    EXPECT_FALSE(page.Title.isEmpty()) << page.Page.toStdString();
    EXPECT_FALSE(page.Keywords.isEmpty()) << page.Page.toStdString() << ": every page is in the index";
    // The page text must hold no '<', meaning the markup was removed.
    EXPECT_FALSE(page.Text.contains(QLatin1Char('<'))) << page.Page.toStdString();
    // mid(5) drops the five characters of "html/".
    const QString file = page.Page.mid(5);  // without "html/"
    // The contents page is not required to link to itself.
    if (file != QStringLiteral("sommaire.htm")) {
      EXPECT_TRUE(contents.contains(QStringLiteral("href=\"") + file)) << file.toStdString() << " is not in the contents";
    }
    auto links = href.globalMatch(Page(page.Page.toStdString()));
    while (links.hasNext()) {
      const QString target = links.next().captured(1);
      // Link targets are resolved inside the html folder, next to the page.
      EXPECT_TRUE(FileExists(HelpFolder() + "html/" + target.toStdString()))
          << page.Page.toStdString() << " links to " << target.toStdString();
    }
  }
}

TEST(HelpPages, NumericContextsFromTheTable) {
  EXPECT_EQ(HelpContextPage(HelpFolder(), 145), QStringLiteral("html/contenu_partage.htm"));
  // Numbers not in the table, including 0 and negatives, give an empty page.
  for (int unknown : {0, 3, -1, 1450}) EXPECT_TRUE(HelpContextPage(HelpFolder(), unknown).isEmpty()) << unknown;
  TempDir dir;
  // The table skips comment lines, trims spaces around the number and the page, and ignores lines
  // without a "=" or without a number. Only 7 resolves.
  WriteBytes(dir / "contextes.txt", "# commentaire\r\n 7 = html/sept.htm \r\nmauvaise ligne\r\n=html/rien.htm\r\n");
  EXPECT_EQ(HelpContextPage(dir.Path(), 7), QStringLiteral("html/sept.htm"));
  EXPECT_TRUE(HelpContextPage(dir.Path() + "absent/", 7).isEmpty());
}

// A small help of three pages, to see the order of what is found.
class SmallHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    // Builds a minimal page with a charset, a title, a keywords meta tag and a body.
    auto page = [this](const char* name, const char* title, const char* keywords, const char* body) {
      WriteBytes(dir / (std::string("html/") + name),
                 std::string("<html><head><meta charset=\"utf-8\"><title>") + title +
                     "</title><meta name=\"keywords\" content=\"" + keywords + "\"></head><body>" + body +
                     "</body></html>");
    };
    // The title uses an entity, and the keywords start with a capital accented letter.
    page("a.htm", "Les &eacute;tiquettes", "Étiquette, zèbre", "<p>Une étiquette, encore une étiquette.</p>");
    // b's title differs from its h1, and its script must not reach the text.
    page("b.htm", "Varnel : tableaux", "tableau, étiquette",
         "<h1>Les tableaux</h1><p>Un <b>tableau</b> porte une étiquette. É</p><script>x()</script>");
    // The contents page lists every title: never a search result.
    page("sommaire.htm", "Sommaire", "sommaire", "<ul><li>Les étiquettes</li><li>Tableaux</li><li>bleu</li></ul>");
    // c has no keywords at all.
    page("c.htm", "Couleurs", "", "<p>Rouge, vert, bleu.</p>");
    pages = ReadHelpPages(dir.Path());
  }
  TempDir dir;
  std::vector<THelpPage> pages;
};

TEST_F(SmallHelp, SearchIgnoresCaseAndAccentsAndPutsTitlesFirst) {
  // Four pages, the contents page among them.
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].Title, QString::fromUtf8("Les étiquettes")) << "entities are decoded";
  EXPECT_EQ(pages[1].Title, QString::fromUtf8("Les tableaux")) << "the heading names the page";
  EXPECT_EQ(pages[1].Text, QString::fromUtf8("Un tableau porte une étiquette. É")) << "no heading, no script";
  struct Case {
    const char* query;
    std::vector<const char*> found;
  };
  // Case and accents are ignored, so "ETIQUETTE" matches "étiquette". a comes first because its
  // title holds the word. The contents page is never found, though it holds "étiquettes" and
  // "bleu". Blank or punctuation-only queries find nothing.
  const std::vector<Case> cases = {
      {"ETIQUETTE", {"html/a.htm", "html/b.htm"}},  // a's title holds it
      {"tableau étiquette", {"html/b.htm"}},       // every word
      {"bleu", {"html/c.htm"}},
      {"xyzzy", {}},
      {"", {}},
      {"  ,;  ", {}},
  };
  for (const Case& c : cases) {
    const std::vector<const THelpPage*> found = SearchHelpPages(pages, QString::fromUtf8(c.query));
    std::vector<std::string> names;
    for (const THelpPage* p : found) names.push_back(p->Page.toStdString());
    EXPECT_EQ(names, std::vector<std::string>(c.found.begin(), c.found.end())) << c.query;
  }
  // The URL builder is the caller's. The test prefixes a fixed folder so the expected href is
  // known.
  auto url = [](const QString& page) { return QStringLiteral("file:///aide/") + page; };
  const QString none = HelpSearchHtml(pages, QStringLiteral("xyzzy <b>"), url);
  EXPECT_TRUE(none.contains(QStringLiteral("aucune page"))) << none.toStdString();
  // The query is shown back escaped.
  EXPECT_TRUE(none.contains(QStringLiteral("xyzzy &lt;b&gt;"))) << "the query is shown escaped";
  const QString some = HelpSearchHtml(pages, QStringLiteral("bleu"), url);
  EXPECT_TRUE(some.contains(QStringLiteral("href=\"file:///aide/html/c.htm\">Couleurs</a>"))) << some.toStdString();
  // An empty query gives a page holding "Rechercher" instead of a result list.
  EXPECT_TRUE(HelpSearchHtml(pages, QString(), url).contains(QStringLiteral("Rechercher")));
}

TEST_F(SmallHelp, IndexListsEveryWordOnceWithItsPages) {
  // The identity builder makes each href equal the page name.
  auto url = [](const QString& page) { return page; };
  const QString index = HelpIndexHtml(pages, url);
  // "Étiquette" and "étiquette" are one entry, sorted as "etiquette".
  EXPECT_EQ(index.count(QString::fromUtf8("<li>Étiquette")), 1) << index.toStdString();
  EXPECT_EQ(index.count(QString::fromUtf8("<li>étiquette")), 0);
  EXPECT_TRUE(index.contains(QString::fromUtf8(
      "<li>Étiquette : <a href=\"html/a.htm\">Les étiquettes</a>, <a href=\"html/b.htm\">Les tableaux</a></li>")));
  const qsizetype e = index.indexOf(QString::fromUtf8("<li>Étiquette"));
  const qsizetype t = index.indexOf(QStringLiteral("<li>tableau"));
  const qsizetype z = index.indexOf(QString::fromUtf8("<li>zèbre"));
  // Entries sort without accents, so "Étiquette" comes before "tableau" and "zèbre".
  EXPECT_TRUE(e >= 0 && e < t && t < z);
  // An empty page list gives an index that says "vide".
  EXPECT_TRUE(HelpIndexHtml({}, url).contains(QStringLiteral("vide")));
}

}  // namespace
