/*
 * Tests the topic chooser dialog, which lists titles and offers a search field, a "next" button, a
 * sort box and accept and cancel buttons. The first test drives one shown dialog through a series
 * of steps. Each step's search text or selection carries into the next one, and the selection is
 * checked after every step. The second test hands an action to OnModal before each ChooseTopic
 * call, and that action drives the dialog the call opens. It then checks the title ChooseTopic
 * returns, or "" when the dialog was cancelled or had nothing selected.
 */
#include "editor/dialogs/topic_choosers.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "project/store/outline.h"
#include "services/text/qtext.h"
#include "tests/common/modal_dialogs.h"

namespace {

std::vector<std::string> Shown(const TFindRubrique& d) {
  std::vector<std::string> titles;
  for (int i = 0; i < d.liste->count(); ++i) titles.push_back(QStringToAnsi(d.liste->item(i)->text()));
  return titles;
}

std::string Selected(const TFindRubrique& d) { return d.Chosen(); }

TEST(TopicChooser, SortsFindsAndWraps) {
  TFindRubrique d(nullptr, {"Z\xE8" "bre", "avant-propos", "Index", "Annexe B", "Annexe A"});
  d.show();
  EXPECT_TRUE(d.trier->isChecked());
  // Sorting is on by default and ignores case: "avant-propos" falls between "Annexe B" and
  // "Index", and the accented title comes last.
  EXPECT_EQ(Shown(d), (std::vector<std::string>{"Annexe A", "Annexe B", "avant-propos", "Index", "Z\xE8" "bre"}));
  // No row is selected until a search or the list picks one.
  EXPECT_EQ(Selected(d), "");

  struct Step {
    std::function<void()> act;
    const char* selected;
  };
  // The steps run in order on the same dialog. The fourth step's "x" is appended to "ANN", so
  // nothing matches and the selection stays where it was.
  const std::vector<Step> steps = {
      {[&] { QTest::keyClicks(d.recherche, "ANN"); }, "Annexe A"},  // typed in lower case, found from the top
      {[&] { d.suivant->click(); }, "Annexe B"},
      {[&] { d.suivant->click(); }, "Annexe A"},  // wraps to the first
      {[&] { QTest::keyClicks(d.recherche, "x"); }, "Annexe A"},            // no hit: selection stays
      {[&] {
         // Without clearing, the accented letter would be appended to the failed text and would
         // find nothing.
         d.recherche->clear();
         // An accented capital typed: "È" (QTest types ASCII only).
         QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xC3\x88"));
         QApplication::sendEvent(d.recherche, &press);
       },
       "Z\xE8" "bre"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(Selected(d), s.selected);
  }
  // The capital letter typed is shown in lower case in the search field.
  EXPECT_EQ(d.recherche->text(), QString::fromUtf8("è"));
  // Unticked: the outline's order again, twice over the same titles.
  d.trier->click();
  EXPECT_EQ(Shown(d), (std::vector<std::string>{"Z\xE8" "bre", "avant-propos", "Index", "Annexe B", "Annexe A"}));
  // Ticking and unticking again must not duplicate entries: the list still holds five titles, in
  // outline order.
  d.trier->click();
  d.trier->click();
  EXPECT_EQ(Shown(d).size(), 5u);
  EXPECT_EQ(Shown(d)[0], "Z\xE8" "bre");
}

TEST(TopicChooser, ChooseTopicReturnsTheChoiceOrNothing) {
  OnModal<TFindRubrique>([](TFindRubrique& d) {
    QTest::keyClicks(d.recherche, "dex");
    d.valider->click();
  });
  EXPECT_EQ(ChooseTopic(nullptr, std::vector<std::string>{"Accueil", "Index"}), "Index");
  OnModal<TFindRubrique>([](TFindRubrique& d) {
    QTest::keyClicks(d.recherche, "dex");
    d.annuler->click();
  });
  EXPECT_EQ(ChooseTopic(nullptr, std::vector<std::string>{"Accueil", "Index"}), "");
  OnModal<TFindRubrique>([](TFindRubrique& d) { d.valider->click(); });
  // Accepting with no selection returns "", even when the list holds a single title.
  EXPECT_EQ(ChooseTopic(nullptr, std::vector<std::string>{"Accueil"}), "");  // nothing selected
  // Enter and a double click accept too.
  OnModal<TFindRubrique>([](TFindRubrique& d) {
    // With sorting on, row 0 of {"Index", "Accueil"} is "Accueil".
    d.liste->setCurrentRow(0);
    QTest::keyClick(&d, Qt::Key_Return);
  });
  EXPECT_EQ(ChooseTopic(nullptr, std::vector<std::string>{"Index", "Accueil"}), "Accueil");
  OnModal<TFindRubrique>([](TFindRubrique& d) {
    // After sorting, row 1 is "Index".
    QListWidgetItem* item = d.liste->item(1);
    d.liste->setCurrentItem(item);
    Q_EMIT d.liste->itemDoubleClicked(item);
  });
  EXPECT_EQ(ChooseTopic(nullptr, std::vector<std::string>{"Index", "Accueil"}), "Index");
  // On an outline the root is not listed; an outline of the root alone lists nothing.
  TOutline outline;
  outline.SetText("Projet\r\n\tAccueil\r\n\t\tSuite\r\n");
  OnModal<TFindRubrique>([](TFindRubrique& d) {
    EXPECT_EQ(Shown(d), (std::vector<std::string>{"Accueil", "Suite"}));
    d.liste->setCurrentRow(1);
    // Escape cancels even when a row is selected.
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(ChooseTopic(nullptr, outline), "");
  TOutline root;
  root.SetText("Projet\r\n");
  OnModal<TFindRubrique>([](TFindRubrique& d) {
    EXPECT_EQ(d.liste->count(), 0);
    d.valider->click();
  });
  EXPECT_EQ(ChooseTopic(nullptr, root), "");
}

}  // namespace
