// The panels of the topic side stand on their own: built into a bare
// widget, without a main window, they make their widgets under the names the
// rest of the program knows, lay them out and answer their own buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/main_form.h"
#include "mainwindow/panels/global_view_panel.h"
#include "mainwindow/panels/topic_bar_panel.h"
#include "mainwindow/panels/topic_tree_panel.h"
#include "mainwindow/splitter.h"

namespace {

// A bare window holding the global view (and so the topic tree) beside an
// empty editing area, and the topic bar in a row of its own.
struct TopicSidePanels {
  TopicSidePanels() {
    host->resize(900, 600);
    auto* row = new QHBoxLayout(host.get());
    globalView.Build(host.get(), row, tree);
    row->addWidget(new QWidget(host.get()), 1);
    auto* barRow = new QHBoxLayout(barHost.get());
    topicBar.Build(barHost.get(), barRow);
    topicBar.BuildButtons(barHost.get());
  }
  std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
  std::unique_ptr<QWidget> barHost = std::make_unique<QWidget>();
  TGlobalViewPanel globalView;
  TTopicTreePanel tree;
  TTopicBarPanel topicBar;
};

TEST(TopicSidePanels, EachWidgetIsFoundUnderItsNameWhereThePanelPutIt) {
  TopicSidePanels p;
  struct Case {
    QWidget* host;
    QObject* member;
    const char* name;
  };
  const std::vector<Case> cases = {
      {p.host.get(), p.tree.IndexRubrique, "IndexRubrique"},
      {p.host.get(), p.tree.InPlaceEdit, "InPlaceEdit"},
      {p.host.get(), p.tree.btCadena, "btCadena"},
      {p.host.get(), p.tree.vue_rubriques, "vue_rubriques"},
      {p.host.get(), p.tree.lstModified, "lstModified"},
      {p.host.get(), p.tree.sbtback, "sbtback"},
      {p.host.get(), p.tree.btM[3], "btM4"},
      {p.host.get(), p.tree.pn_bar_vues_rubriques, "pn_bar_vues_rubriques"},
      {p.host.get(), p.globalView.classeur, "classeur"},
      {p.host.get(), p.globalView.book, "book"},
      {p.host.get(), p.globalView.FlatNav, "FlatNav"},
      {p.host.get(), p.globalView.vgNotebook1, "vgNotebook1"},
      {p.host.get(), p.globalView.partage, "partage"},
      {p.host.get(), p.globalView.arbre_clefs, "arbre_clefs"},
      {p.host.get(), p.globalView.grid_bibli, "grid_bibli"},
      {p.host.get(), p.globalView.activlang, "activlang"},
      {p.host.get(), p.globalView.Splitter1, "Splitter1"},
      {p.barHost.get(), p.topicBar.etitre, "etitre"},
      {p.barHost.get(), p.topicBar.p_titre, "p_titre"},
      {p.barHost.get(), p.topicBar.cbINtraJump, "cbINtraJump"},
      {p.barHost.get(), p.topicBar.Image13, "Image13"},
      {p.barHost.get(), p.topicBar.PopStatut, "PopStatut"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.member, nullptr) << c.name;
    EXPECT_EQ(c.host->findChild<QObject*>(QString::fromLatin1(c.name)), c.member) << c.name;
  }
  // The tree's page is the navigator's first, ahead of the global view's own.
  const QStringList navigator = {"Rubriques", "Partage", "Définitions", "Mots clefs"};
  ASSERT_EQ(p.globalView.FlatNav->count(), navigator.size());
  for (int i = 0; i < navigator.size(); ++i) EXPECT_EQ(p.globalView.FlatNav->tabText(i), navigator[i]) << i;
  EXPECT_TRUE(p.globalView.FlatNav->widget(0)->isAncestorOf(p.tree.IndexRubrique));
  ASSERT_EQ(p.tree.vue_rubriques->count(), 4);
  EXPECT_TRUE(p.tree.vue_rubriques->widget(0)->isAncestorOf(p.tree.barre_rubriques));
  // The status menu: "(sans)" and the four statuses, tagged by status.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TagOf(p.topicBar.stat[static_cast<std::size_t>(i)]), i) << i;
}

TEST(TopicSidePanels, TheTreeBarsViewButtonsSwitchTheViews) {
  TopicSidePanels p;
  p.host->show();
  for (int view : {3, 1, 2, 0}) {
    auto* button = p.tree.pn_bar_vues_rubriques->findChild<QToolButton*>(QStringLiteral("vue%1").arg(view));
    ASSERT_NE(button, nullptr) << view;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(p.tree.vue_rubriques->currentIndex(), view);
  }
}

TEST(TopicSidePanels, TheGlobalViewHidesAndComesBackAtTheWidthItKept) {
  TopicSidePanels p;
  p.globalView.pn_Vue_Globale->setFixedWidth(250);
  p.globalView.ToggleShown(900);
  EXPECT_EQ(p.globalView.pn_Vue_Globale->width(), 0);
  EXPECT_EQ(TagOf(p.globalView.sepaVue), 250);
  EXPECT_EQ(p.globalView.sepaVue->text(), QString::fromUtf8("\u203A"));
  p.globalView.ToggleShown(900);
  EXPECT_EQ(p.globalView.pn_Vue_Globale->width(), 250);
  EXPECT_EQ(p.globalView.sepaVue->text(), QString::fromUtf8("\u2039"));
  // Hidden with no width kept: it comes back at half the window.
  p.globalView.pn_Vue_Globale->setFixedWidth(0);
  SetTag(p.globalView.sepaVue, 0);
  p.globalView.ToggleShown(900);
  EXPECT_EQ(p.globalView.pn_Vue_Globale->width(), 450);
  // Even widths: half of what the splitter leaves, and the view counts as shown.
  SetTag(p.globalView.sepaVue, 120);
  p.globalView.EqualWidths(900);
  EXPECT_EQ(p.globalView.pn_Vue_Globale->width(), (900 - p.globalView.Splitter1->width()) / 2);
  EXPECT_EQ(TagOf(p.globalView.sepaVue), 0);
}

TEST(TopicSidePanels, TheTopicBarLaysItsTitleOutToItsRightEdge) {
  TopicSidePanels p;
  for (int width : {400, 260, 700}) {
    p.topicBar.pnTitre->resize(width, p.topicBar.pnTitre->height());
    p.topicBar.Layout();
    EXPECT_EQ(p.topicBar.p_titre->x() + p.topicBar.p_titre->width(), width - 4) << width;
    for (QToolButton* button : {p.topicBar.Image7, p.topicBar.Image13, p.topicBar.historique, p.topicBar.eDates,
                                p.topicBar.version})
      EXPECT_LE(button->geometry().right(), p.topicBar.p_titre->x()) << width << button->objectName().toStdString();
    EXPECT_GT(p.topicBar.etitre->width(), 0) << width;
  }
}

}  // namespace
