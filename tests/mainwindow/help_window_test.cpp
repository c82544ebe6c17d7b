// The help viewer over the program's own help: contents, contexts, index and
// search pages.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <string>

#include "common/test_support.h"
#include "editor/net/universal_browser.h"
#include "mainwindow/help_window.h"
#include "services/files/paths.h"
#include "services/text/qtext.h"

namespace {

// The help pages are read from data/aide, two levels above the test data folder.
std::string HelpFolder() { return TestDataDir() + "../../data/aide/"; }

// The file behind the address the viewer shows.
std::string ShownFile(THelpWindow& help) {
  // Converts the file address the viewer shows back to a local path, so it can be checked on disk.
  return QUrl(QString::fromStdString(help.Browser()->CurrentUrl)).toLocalFile().toStdString();
}

TEST(HelpWindow, ContentsContextsIndexAndSearch) {
  THelpWindow help(HelpFolder(), nullptr);
  struct Case {
    std::function<void()> show;
    const char* endsWith;
  };
  // Context 145 is in the viewer's table and opens its page, while context 3 is not and falls back
  // to the contents page.
  const std::vector<Case> cases = {
      {[&] { help.ShowContents(); }, "html/sommaire.htm"},
      {[&] { help.ShowContext(145); }, "html/contenu_partage.htm"},
      {[&] { help.ShowContext(3); }, "html/sommaire.htm"},  // not in the table: the contents
      {[&] { help.ShowTopic("html/mots_clefs.htm"); }, "html/mots_clefs.htm"},
      {[&] { help.ShowIndex(); }, "index.htm"},
      {[&] { help.ShowSearch(); }, "recherche.htm"},
  };
  for (const Case& c : cases) {
    c.show();
    const std::string file = ShownFile(help);
    // Guards the suffix check: substr with a start past the end of a shorter path would throw
    // instead of failing.
    ASSERT_GE(file.size(), std::string(c.endsWith).size());
    EXPECT_EQ(file.substr(file.size() - std::string(c.endsWith).size()), c.endsWith);
    EXPECT_TRUE(FileExists(file)) << file;
  }
  ASSERT_NE(help.Window(), nullptr);
  EXPECT_TRUE(help.Window()->isVisible());

  help.ShowIndex();
  const std::string index = ReadBytes(ShownFile(help));
  EXPECT_NE(index.find("Index de l'aide"), std::string::npos);
  EXPECT_NE(index.find("mots_clefs.htm"), std::string::npos);

  // The search field of the bar: Enter searches.
  ASSERT_NE(help.SearchField(), nullptr);
  // Typing the word and pressing Enter in the bar's field runs the search. The result page must
  // list the matching page and leave out an unrelated one.
  help.SearchField()->setText(QStringLiteral("restauration"));
  QTest::keyClick(help.SearchField(), Qt::Key_Return);
  const std::string found = ReadBytes(ShownFile(help));
  EXPECT_NE(found.find("creer_un_point_de_restauration.htm"), std::string::npos) << found;
  EXPECT_EQ(found.find("feuilles_de_style_css.htm"), std::string::npos);
  // A search with no match still shows a page, one saying that no page was found.
  help.Search(QStringLiteral("xyzzy"));
  EXPECT_NE(ReadBytes(ShownFile(help)).find("aucune page"), std::string::npos);
  help.Window()->close();
}

}  // namespace
