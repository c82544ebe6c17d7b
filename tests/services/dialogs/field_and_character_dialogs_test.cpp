// The character table and the field dialog, filled and clicked as the author
// would, with the INI, the user strings and the result checked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "common/modal_dialogs.h"
#include "platform/vcl/classes.h"
#include "project/object/project_fixture.h"
#include "project/store/project_file.h"
#include "services/dialogs/character_table.h"
#include "services/dialogs/field_dialog.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/clipboard_routines.h"
#include "services/text/qtext.h"
#include "services/toolbox/text_splitting.h"

namespace {
struct CharacterTableIni {
  TIniFile32 ini{""};
  CharacterTableIni() { SetAppIni(&ini); }
  ~CharacterTableIni() { SetAppIni(nullptr); }
  std::string Section() {
    TStringList lines;
    ini.ReadSectionValues(kUnicodeMapSection, lines);
    return lines.Text();
  }
};

int CellCode(const QTableWidgetItem* item) { return item->data(Qt::UserRole + 1).toInt(); }
}  // namespace

// Without "Unicode Map" the fourteen ranges are offered, sorted, and the
// section holds them once the form is closed.
TEST(CharacterTable, DefaultRangesAreOfferedAndWrittenBack) {
  CharacterTableIni app;
  {
    TFEntityNumber form(nullptr, &app.ini);
    ASSERT_EQ(form.plage->count(), 14);
    EXPECT_EQ(form.plage->itemText(0), "Arabic");
    EXPECT_EQ(form.plage->itemText(13), "Symbols");
    for (int i = 1; i < 14; ++i) EXPECT_LT(form.plage->itemText(i - 1), form.plage->itemText(i));
    EXPECT_EQ(app.Section(), "");
    form.reject();
  }
  TStringList keys;
  app.ini.ReadSection(kUnicodeMapSection, keys);
  EXPECT_EQ(keys.Count(), 14);
  EXPECT_EQ(app.ini.ReadInteger(kUnicodeMapSection, "Greek", 0), 880);
  EXPECT_EQ(app.ini.ReadInteger(kUnicodeMapSection, "Box Drawing", 0), 9472);
}

// The table shows 64 codes from the start; "-" and "+" step by one, the
// arrows by a whole table; a range moves the start.
TEST(CharacterTable, TableFollowsTheStart) {
  TFEntityNumber form(nullptr, nullptr);
  form.entity->setValue(1);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(CellCode(form.table->item(r, c)), 1 + r * 8 + c);
  EXPECT_EQ(form.table->item(7, 7)->text(), QString(QChar(64)));
  EXPECT_EQ(form.table->columnWidth(0), 40);
  EXPECT_EQ(form.table->rowHeight(0), 50);

  QTest::keyClick(form.entity, Qt::Key_Plus);
  EXPECT_EQ(form.entity->value(), 2);
  EXPECT_EQ(CellCode(form.table->item(0, 0)), 2);
  QTest::keyClick(form.entity, Qt::Key_Minus);
  QTest::keyClick(form.entity, Qt::Key_Minus);
  EXPECT_EQ(form.entity->value(), 1);  // never below 1
  QTest::keyClick(form.entity, Qt::Key_Up);
  EXPECT_EQ(form.entity->value(), 65);

  const int greek = form.plage->findText("Greek");
  form.plage->setCurrentIndex(greek);
  Q_EMIT form.plage->activated(greek);
  EXPECT_EQ(form.entity->value(), 880);
  EXPECT_EQ(CellCode(form.table->item(0, 0)), 880);
  EXPECT_EQ(form.table->item(0, 5)->text(), QString(QChar(885)));
}

// Named ranges: the buttons wait for a name, the name refuses what would
// break its INI line, and what is saved or erased is what the INI holds after.
TEST(CharacterTable, RangesAreSavedAndErased) {
  CharacterTableIni app;
  app.ini.WriteInteger(kUnicodeMapSection, "Grec", 880);
  app.ini.WriteInteger(kUnicodeMapSection, "Rien", 0);  // unusable: skipped, and gone after
  {
    TFEntityNumber form(nullptr, &app.ini);
    ASSERT_EQ(form.plage->count(), 1);
    EXPECT_FALSE(form.save->isEnabled());
    EXPECT_FALSE(form.erase->isEnabled());
    QTest::keyClicks(form.plage->lineEdit(), "Mes=fl;[ch]es");
    EXPECT_EQ(form.plage->currentText(), "Mesflches");
    EXPECT_TRUE(form.save->isEnabled());
    EXPECT_TRUE(form.erase->isEnabled());
    form.entity->setValue(0x1F600);
    form.save->click();
    EXPECT_EQ(form.plage->count(), 2);
    form.plage->setCurrentIndex(form.plage->findText("Grec"));
    form.erase->click();
    EXPECT_EQ(form.plage->count(), 1);
    EXPECT_FALSE(form.save->isEnabled());
    form.accept();
  }
  EXPECT_EQ(app.Section(), "Mesflches=128512\r\n");
}

// A click appends the character after the selection, which stays; a
// character beyond U+FFFF goes in whole.
TEST(CharacterTable, ClicksComposeTheText) {
  TFEntityNumber form(nullptr, nullptr);
  form.saisie->setPlainText("ab");
  QTextCursor cursor = form.saisie->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(1, QTextCursor::KeepAnchor);  // "a" selected
  form.saisie->setTextCursor(cursor);
  form.entity->setValue(945);
  Q_EMIT form.table->cellClicked(0, 0);  // alpha
  EXPECT_EQ(form.Composed(), QString::fromUtf8("a\u03b1b"));

  form.saisie->moveCursor(QTextCursor::End);
  form.entity->setValue(0x1F600);
  Q_EMIT form.table->cellClicked(0, 1);
  EXPECT_EQ(form.Composed(), QString::fromUtf8("a\u03b1b\U0001F601"));
  EXPECT_EQ(form.table->item(0, 1)->text().size(), 2);

  // Surrogate halves are no characters: shown empty, nothing inserted.
  form.entity->setValue(0xD800);
  EXPECT_TRUE(form.table->item(0, 0)->text().isEmpty());
  Q_EMIT form.table->cellClicked(0, 0);
  EXPECT_EQ(form.Composed(), QString::fromUtf8("a\u03b1b\U0001F601"));
}

// Enter inserts the composed text (also on the clipboard), Escape gives up,
// an empty composing area inserts nothing.
TEST(CharacterTable, ChooseUnicodeCharAnswers) {
  CharacterTableIni app;
  const struct {
    const char* what;
    std::function<void(TFEntityNumber&)> act;
    bool inserted;
    QString text;
  } cases[] = {
      {"Enter with text", [](TFEntityNumber& f) {
         f.entity->setValue(0x2190);
         f.saisie->setFocus();
         Q_EMIT f.table->cellClicked(0, 2);
         Q_EMIT f.table->cellClicked(0, 0);
         QTest::keyClick(f.saisie, Qt::Key_Return);
       }, true, QString::fromUtf8("\u2192\u2190")},
      {"Escape", [](TFEntityNumber& f) {
         Q_EMIT f.table->cellClicked(0, 0);
         QTest::keyClick(f.saisie, Qt::Key_Escape);
       }, false, ""},
      {"Enter on nothing", [](TFEntityNumber& f) { QTest::keyClick(f.saisie, Qt::Key_Return); }, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetClipboardUnicodeText(u"avant");
    OnModal<TFEntityNumber>([&c](TFEntityNumber& f) { c.act(f); });
    QString text = "reste";
    EXPECT_EQ(ChooseUnicodeChar(nullptr, text), c.inserted);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(GetClipboardUnicodeText(), c.inserted ? c.text.toStdU16String() : std::u16string(u"avant"));
  }
  EXPECT_EQ(app.ini.ReadInteger(kUnicodeMapSection, "Arrows", 0), 8592);
}

namespace {
TStringList FieldDialogStrings() {
  TStringList values;
  for (const char* line : {"AUTEUR=Moi", "chapitre@PRODUIT=Varnel", "page@COULEUR=bleu", "autre@COULEUR=rouge"})
    values.Add(line);
  return values;
}

void ChooseFieldString(TDlgChamp& d, const QString& name) {
  d.pages->setCurrentIndex(1);
  const auto found = d.chaines->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << name.toStdString();
  d.chaines->setCurrentItem(found.front());
}
}  // namespace

TEST(FieldDialog, ComputedFieldsGiveTheirCode) {
  TStringList values;
  TDlgChamp d(nullptr, values, {});
  EXPECT_EQ(d.findChild<QLabel*>("thecaption")->text(), " Champ");
  EXPECT_EQ(d.aide->toolTip(), "Aide sur les variables css");
  ASSERT_EQ(d.Champ->count(), 24);
  EXPECT_EQ(d.Champ->item(0)->text(), "Num. rubrique");
  EXPECT_EQ(d.Champ->item(23)->text(), QString::fromUtf8("Ann\u00e9e en cours"));
  EXPECT_EQ(d.pages->tabText(0), QString::fromUtf8("Cacul\u00e9s"));
  for (int row : {0, 5, 23}) {
    d.Champ->setCurrentRow(row);
    EXPECT_EQ(d.Markup(), GetFieldCodeForIndex(row)) << row;
    EXPECT_FALSE(d.Markup().empty());
  }
}

// A linked string set only on a parent shows the parent's value; the markup
// names the field, with its "@" when linked.
TEST(FieldDialog, StringsShowTheirValueAndGiveTheirMarkup) {
  TStringList values = FieldDialogStrings();
  const std::vector<std::string> chain = {"page", "chapitre", "racine"};
  TDlgChamp d(nullptr, values, chain);
  ASSERT_EQ(d.chaines->count(), 3);
  const struct {
    const char* name;
    const char* value;
    bool linked;
    const char* markup;
  } cases[] = {
      {"@PRODUIT", "Varnel", true, "[#$@PRODUIT]"},
      {"@COULEUR", "bleu", true, "[#$@COULEUR]"},
      {"AUTEUR", "Moi", false, "[#$AUTEUR]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChooseFieldString(d, c.name);
    EXPECT_EQ(d.nom->text(), c.name);
    EXPECT_EQ(d.valeur->text(), c.value);
    EXPECT_EQ(d.link->isChecked(), c.linked);
    EXPECT_EQ(d.Markup(), c.markup);
  }
  // On a topic whose parents hold nothing: an empty value, not linked.
  TDlgChamp lone(nullptr, values, {"ailleurs", "racine"});
  ChooseFieldString(lone, "@PRODUIT");
  EXPECT_EQ(lone.valeur->text(), "");
  EXPECT_FALSE(lone.link->isChecked());
}

// "Ajouter", "Modifier" and "Supprimer" edit the project's list; the name is
// upper case; the link box moves the "@"; a value on two lines is refused.
TEST(FieldDialog, StringsAreEdited) {
  TStringList values = FieldDialogStrings();
  TDlgChamp d(nullptr, values, {"page", "chapitre"});
  d.pages->setCurrentIndex(1);
  QTest::keyClicks(d.nom, "version");
  EXPECT_EQ(d.nom->text(), "VERSION");
  d.valeur->setText("2.0");
  d.link->click();
  EXPECT_EQ(d.nom->text(), "@VERSION");
  d.ajouter->click();
  EXPECT_EQ(values.Values("page@VERSION"), "2.0");
  EXPECT_EQ(d.chaines->count(), 4);
  d.link->click();
  EXPECT_EQ(d.nom->text(), "VERSION");
  d.ajouter->click();
  EXPECT_EQ(values.Values("VERSION"), "2.0");
  EXPECT_EQ(d.chaines->count(), 5);

  ChooseFieldString(d, "AUTEUR");
  d.valeur->setText("Quelqu'un");
  d.modifier->click();
  EXPECT_EQ(values.Values("AUTEUR"), "Quelqu'un");
  EXPECT_EQ(values.IndexOfName("AUTEUR"), values.Count() - 1);

  const std::string before = values.Text();
  bool refused = false;
  OnModal<QMessageBox>([&refused](QMessageBox& box) {
    refused = box.text() == AnsiToQString(MsgFieldValueOneLine());
    box.accept();
  });
  d.valeur->setText("deux\nlignes");
  d.modifier->click();
  EXPECT_TRUE(refused);
  EXPECT_EQ(values.Text(), before);

  ChooseFieldString(d, "@COULEUR");
  d.supprimer->click();
  EXPECT_EQ(values.IndexOfName("page@COULEUR"), -1);
  EXPECT_EQ(values.Values("autre@COULEUR"), "rouge");  // another topic's value stays
  EXPECT_TRUE(d.nom->text().isEmpty());
  EXPECT_TRUE(d.valeur->text().isEmpty());
}

TEST(FieldDialog, OkGivesTheMarkupAndCancelNothing) {
  const struct {
    const char* what;
    std::function<void(TDlgChamp&)> act;
    std::string markup;
  } cases[] = {
      {"OK on a computed field", [](TDlgChamp& d) {
         d.Champ->setCurrentRow(2);
         d.okButton->click();
       }, GetFieldCodeForIndex(2)},
      {"Enter on a string", [](TDlgChamp& d) {
         ChooseFieldString(d, "@PRODUIT");
         QTest::keyClick(&d, Qt::Key_Return);
       }, "[#$@PRODUIT]"},
      {"Escape", [](TDlgChamp& d) { QTest::keyClick(&d, Qt::Key_Escape); }, ""},
      {"X", [](TDlgChamp& d) { d.findChild<QToolButton*>("X")->click(); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TStringList values = FieldDialogStrings();
    TDlgChamp d(nullptr, values, {"page", "chapitre"});
    QTimer::singleShot(0, &d, [&] { c.act(d); });
    const int result = d.exec();
    EXPECT_EQ(result == 1 ? d.Markup() : std::string(), c.markup);
  }
}


namespace {
class FieldDialogOnProject : public ProjectFixture {};
}  // namespace

// The dialog edits the open project's strings and answers the chosen markup;
// cancelled, it answers nothing.
TEST_F(FieldDialogOnProject, ChooseFieldDialogWorksOnTheProjectStrings) {
  Open(MakeProject("Champs", {{"Accueil", "Bienvenue"}}));
  ProjectData().FieldValues.Clear();
  ProjectData().FieldValues.Add("AUTEUR=Moi");
  OnModal<TDlgChamp>([](TDlgChamp& d) {
    d.pages->setCurrentIndex(1);
    d.nom->setText("EDITEUR");
    d.valeur->setText("Nous");
    d.ajouter->click();
    ChooseFieldString(d, "AUTEUR");
    d.okButton->click();
  });
  std::string markup = "avant";
  EXPECT_TRUE(ChooseFieldDialog(nullptr, markup));
  EXPECT_EQ(markup, "[#$AUTEUR]");
  EXPECT_EQ(ProjectData().FieldValues.Values("EDITEUR"), "Nous");

  OnModal<TDlgChamp>([](TDlgChamp& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_FALSE(ChooseFieldDialog(nullptr, markup));
  EXPECT_EQ(markup, "");
}
