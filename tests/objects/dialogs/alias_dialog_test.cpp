// The alias manager over the five aliases of a new project: opening on an
// alias, creating, renaming, deleting, editing an alias's object through the
// dispatcher, the preview, and one manager at a time.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>

#include "common/modal_dialogs.h"
#include "editor/lookups/alias_lookup.h"
#include "objects/dialogs/alias_dialog.h"
#include "objects/dialogs/small_object_values.h"
#include "project/store/topic_store.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"

namespace {
TStringList NewProjectAliases() {
  TStringList list;
  list.Add("Livre Fermé|<<BMP(C,book.png,,,,1,1)>>"_a);
  list.Add("Livre Ouvert|<<BMP(C,openbook.png,,,,1,1)>>");
  list.Add("Page Aide|<<BMP(C,page.png,,,,1,1)>>");
  list.Add("Carré Rouge|<<FIG(1,0,0,0,10,10,10)>>"_a);
  list.Add("Puce ronde|<<FNT(Arial,12,-,G:•)>>"_a);
  return list;
}

class AliasManager : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreLists().Bullets.Assign(NewProjectAliases());
    SetAliasInUse("");
  }
  void TearDown() override {
    StoreLists().Bullets.Clear();
    SetAliasInUse("");
  }
};
}  // namespace

TEST_F(AliasManager, OpensOnTheAliasInUseAndReturnsItUnchanged) {
  OnModal<Tfalias>([](Tfalias& form) {
    EXPECT_EQ(QStringToAnsi(form.Alias_Nom->text()), "Carré Rouge"_a);
    EXPECT_EQ(form.Objet->text(), "<<FIG(1,0,0,0,10,10,10)>>");
    EXPECT_EQ(form.Onglets->currentIndex(), 3);
    EXPECT_EQ(form.Onglets->count(), 5);
    EXPECT_TRUE(form.SupprimerAlias->isEnabled());
    form.Valider->click();
  });
  EXPECT_EQ(RunAliasDialog(nullptr, " Carré Rouge"_a), "<<Carré Rouge>>"_a);
  EXPECT_EQ(AliasInUse(), "Carré Rouge"_a);
  EXPECT_EQ(StoreLists().Bullets.Text(), NewProjectAliases().Text());

  // A code that names no alias leaves the alias in use; Quitter returns ''.
  OnModal<Tfalias>([](Tfalias& form) {
    EXPECT_EQ(form.Onglets->currentIndex(), 3);
    form.Quitter->click();
  });
  EXPECT_EQ(RunAliasDialog(nullptr, "FIG(1,2)"), "");
  EXPECT_EQ(AliasInUse(), "Carré Rouge"_a);
}

TEST_F(AliasManager, OnlyOneManagerAtATime) {
  std::string second = "unset";
  OnModal<Tfalias>([&second](Tfalias& form) {
    second = RunAliasDialog(nullptr, "Page Aide");
    form.Quitter->click();
  });
  EXPECT_EQ(RunAliasDialog(nullptr, "Page Aide"), "");
  EXPECT_EQ(second, "");
  // Released once it closed.
  OnModal<Tfalias>([](Tfalias& form) { form.Valider->click(); });
  EXPECT_EQ(RunAliasDialog(nullptr, "Page Aide"), "<<Page Aide>>");
}

TEST_F(AliasManager, CreatesRenamesAndDeletes) {
  TStringList& list = StoreLists().Bullets;
  {
    Tfalias form(nullptr, list, "");
    EXPECT_EQ(form.Shown(), 0);
    form.CreateAlias();
    form.CreateAlias();
    ASSERT_EQ(list.Count(), 7);
    EXPECT_EQ(list[5], "Alias6|");
    EXPECT_EQ(list[6], "Alias7|");
    EXPECT_EQ(form.Onglets->currentIndex(), 6);
    EXPECT_EQ(form.Alias_Nom->text(), "Alias7");
    EXPECT_EQ(form.Onglets->tabText(6), "Alias7");

    // A name and a code given are stored when another tab is chosen.
    form.Alias_Nom->setText("Etoile");
    form.Objet->setText("<<WDG(24,G,5,255,255,255,74)>>");
    form.Onglets->setCurrentIndex(0);
    EXPECT_EQ(list[6], "Etoile|<<WDG(24,G,5,255,255,255,74)>>");
    EXPECT_EQ(form.Onglets->tabText(6), "Etoile");

    // Deleting the first selects and shows the new first.
    form.confirm = [](const std::string&) { return true; };
    form.DeleteAlias();
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(form.Onglets->currentIndex(), 0);
    EXPECT_EQ(form.Alias_Nom->text(), "Livre Ouvert");
    // Deleting another selects the one before it; "No" keeps it.
    form.Onglets->setCurrentIndex(2);
    form.confirm = [](const std::string&) { return false; };
    form.DeleteAlias();
    EXPECT_EQ(list.Count(), 6);
    form.confirm = [](const std::string&) { return true; };
    form.DeleteAlias();
    EXPECT_EQ(form.Alias_Nom->text(), "Page Aide");
  }
  // Every alias deleted: the button is disabled.
  Tfalias form(nullptr, list, "");
  form.confirm = [](const std::string&) { return true; };
  while (list.Count() > 0) form.DeleteAlias();
  EXPECT_FALSE(form.SupprimerAlias->isEnabled());
  EXPECT_EQ(form.Alias_Nom->text(), "");
}

TEST_F(AliasManager, RefusesNamesTheLookupCouldNotFind) {
  const TStringList list = NewProjectAliases();
  const struct {
    const char* name;
    bool accepted;
  } cases[] = {
      {"Neuf", true}, {"Page Aide", true},  // its own name at its own place
      {"", false},    {"  ", false},        {"a|b", false}, {"a(b", false},
      {"<<x", false}, {"x>>", false},       {"Livre Ouvert", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckAliasName(list, 2, c.name).empty(), c.accepted);
  }

  // The form keeps the line and tells the author.
  std::string told;
  Tfalias form(nullptr, StoreLists().Bullets, "Page Aide");
  form.warn = [&told](const std::string& message) { told = message; };
  form.Alias_Nom->setText("Livre Ouvert");
  EXPECT_FALSE(form.StoreShown());
  EXPECT_FALSE(told.empty());
  EXPECT_EQ(StoreLists().Bullets[2], "Page Aide|<<BMP(C,page.png,,,,1,1)>>");
  // Validating a refused name keeps the form open; leaving it does not.
  form.show();
  form.Valider->click();
  EXPECT_TRUE(form.isVisible());
  form.Quitter->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), 2);
  // An empty code is not stored either, and tells nothing.
  told.clear();
  form.Alias_Nom->setText("Autre page");
  form.Objet->setText("");
  EXPECT_FALSE(form.StoreShown());
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(StoreLists().Bullets[2], "Page Aide|<<BMP(C,page.png,,,,1,1)>>");

  // "Aide" is no alias: only a whole name finds its line.
  EXPECT_EQ(IndexOfAlias("Aide"), -1);
  EXPECT_EQ(IndexOfAlias("Page Aide"), 2);
}

TEST_F(AliasManager, EditsTheObjectThroughItsOwnForm) {
  EXPECT_EQ(AliasObjectKind("<<FNT(Arial,12,-,G:x)>>"), 4);
  EXPECT_EQ(AliasObjectKind("<<FIG(1,0,0,0,10,10,10)>>"), 101);
  EXPECT_EQ(AliasObjectKind("<<WDG(8,-,1,0,0,0,74)>>"), 103);
  EXPECT_EQ(AliasObjectKind("<<INP(nom,100)>>"), 108);
  EXPECT_EQ(AliasObjectKind("<<BSP(x.bmp)>>"), 110);
  EXPECT_EQ(AliasObjectKind("<<CBT(x)>>"), 107);
  // The first marker in the order wins, wherever it stands.
  EXPECT_EQ(AliasObjectKind("<<BMP(a)>><<FNT(b)>>"), 4);
  EXPECT_EQ(AliasObjectKind("texte"), 0);

  Tfalias form(nullptr, StoreLists().Bullets, "Puce ronde");
  int kind = -1;
  std::string given;
  form.editObject = [&](int k, const std::string& code) {
    kind = k;
    given = code;
    return std::string("<<FNT(Arial,14,-,G:o)>><<FNT(Arial,14,-,-: x)>>");
  };
  form.EditObject();
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(given, "<<FNT(Arial,12,-,G:•)>>"_a);
  form.done(2);
  EXPECT_EQ(StoreLists().Bullets[4], "Puce ronde|<<FNT(Arial,14,-,G:o)>><<FNT(Arial,14,-,-: x)>>");

  // A cancelled form leaves the code.
  Tfalias again(nullptr, StoreLists().Bullets, "Carré Rouge"_a);
  again.editObject = [](int, const std::string&) { return std::string(); };
  again.EditObject();
  EXPECT_EQ(again.Objet->text(), "<<FIG(1,0,0,0,10,10,10)>>");
}

TEST_F(AliasManager, PreviewOrItsAbsence) {
  Tfalias form(nullptr, StoreLists().Bullets, "Carré Rouge"_a);
  EXPECT_FALSE(form.Apercu->pixmap().isNull());
  form.Objet->setText("");
  EXPECT_TRUE(form.Apercu->pixmap().isNull());
  EXPECT_EQ(QStringToAnsi(form.Apercu->text()), "Modèle non disponible"_a);
}
