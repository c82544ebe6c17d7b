// The list and menu designers, headless: fill the boxes, click, save, read
// the file back.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>

#include "common/test_support.h"
#include "objects/dialogs/list_design.h"
#include "objects/dialogs/object_entry_tree.h"
#include "objects/dialogs/menu_design.h"
#include "objects/lists/list_file.h"
#include "services/text/qtext.h"
#include "services/toolbox/toolbox_project.h"

namespace {

template <class T>
T* Child(QWidget& form, const char* name) {
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
  T* child = form.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

void Type(QWidget& form, const char* box, const std::string& text) {
  Child<QLineEdit>(form, box)->setText(AnsiToQString(text));
}
void Click(QWidget& form, const char* button) { Child<QPushButton>(form, button)->click(); }

QTreeWidgetItem* Find(QTreeWidget* tree, const std::string& caption) {
  // The first item with exactly this caption at any depth, or null when none matches.
  const auto found = tree->findItems(AnsiToQString(caption), Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// Selects the entry (or nothing) as a click would.
void Select(QWidget& form, const std::string& caption) {
  auto* tree = Child<QTreeWidget>(form, "Entries");
  // An empty caption clears the selection, so the next Add puts its entry at the top level.
  QTreeWidgetItem* item = caption.empty() ? nullptr : Find(tree, caption);
  tree->setCurrentItem(item);
  // setCurrentItem does not emit itemClicked. The signal is emitted by hand so the form loads the
  // entry into its boxes as a mouse click would.
  if (item != nullptr) Q_EMIT tree->itemClicked(item, 0);
}

std::vector<TObjectEntry> ListEntries(const std::string& path) {
  TxdataDocument doc;
  // Fails the test unless the file loads with the list root.
  EXPECT_EQ(LoadObjectFile(doc, path, kListRoot), TObjectFileLoad::Loaded) << path;
  return ReadObjectEntries(doc);
}

TEST(ListDesign, EntriesAreAddedNestedChangedAndSaved) {
  TempDir dir;
  TListDesign form(dir.Path());
  std::vector<std::string> messages;
  form.Inform = [&](const std::string& t) { messages.push_back(t); };
  form.Ask = [](const std::string&) { return true; };
  // Ok stays disabled until a list is created.
  EXPECT_FALSE(Child<QPushButton>(form, "Ok")->isEnabled());
  auto* names = Child<QComboBox>(form, "ListNames");
  names->setEditText("menu.lst");
  ASSERT_TRUE(Child<QPushButton>(form, "CreateList")->isEnabled());
  Click(form, "CreateList");
  EXPECT_TRUE(Child<QPushButton>(form, "Ok")->isEnabled());
  // The list file is the folder joined with the typed name.
  EXPECT_EQ(form.ListFile(), dir / "menu.lst");

  Child<QRadioButton>(form, "Ordered")->setChecked(true);
  Child<QSpinBox>(form, "Start")->setValue(3);
  Child<QCheckBox>(form, "Div")->setChecked(true);
  Type(form, "CssList", "puces");
  // Top level, then three levels deep under "Un".
  Select(form, "");
  for (const char* caption : {"Un", "Deux \"2\""}) {
    Type(form, "Caption", caption);
    Type(form, "Link", "@7");
    Click(form, "Add");
  }
  Select(form, "Un");
  Type(form, "Caption", "Sous");
  Type(form, "Link", "");
  Click(form, "Add");
  Select(form, "Sous");
  Type(form, "Caption", "Fond");
  Click(form, "Add");
  // A caption already used is refused, for a new entry as for a change.
  Type(form, "Caption", "Un");
  Click(form, "Add");
  Select(form, "Fond");
  Type(form, "Caption", "Deux \"2\"");
  Click(form, "Modify");
  // Both refusals report the same message through Inform: "Un" added a second time, and "Fond"
  // renamed to a caption already used.
  EXPECT_EQ(messages, std::vector<std::string>(2, "cet intitul\xE9 existe d\xE9j\xE0 !"));
  Select(form, "Deux \"2\"");
  Type(form, "Caption", "Deux");
  Type(form, "Link", "http://x.example/?a=1&b=2");
  Click(form, "Modify");
  // Confirm saves the list. "Fond" remains under "Sous" under "Un", and the second entry is
  // renamed "Deux" with a link that has "&" in it.
  ASSERT_TRUE(form.Confirm());

  const std::vector<TObjectEntry> expected = {
      {"Un", "@7", "image", {{"Sous", "", "image", {{"Fond", "", "image", {}}}}}},
      {"Deux", "http://x.example/?a=1&b=2", "image", {}}};
  EXPECT_EQ(ListEntries(dir / "menu.lst"), expected);
  const std::string bytes = ReadBytes(dir / "menu.lst");
  // Ordered gives typelist "ol", and Div, CssList and Start give the other three attributes in
  // that order.
  EXPECT_NE(bytes.find("<Liste typelist=\"ol\" div=\"true\" csslist=\"puces\" start=\"3\">"), std::string::npos)
      << bytes;

  // Opened again by its name: the entries come back three levels deep.
  TListDesign again(dir.Path());
  // OpenList takes the name without ".lst".
  ASSERT_TRUE(again.OpenList("menu"));
  // Once a list is open, CreateList is disabled.
  EXPECT_FALSE(Child<QPushButton>(again, "CreateList")->isEnabled());
  auto* tree = Child<QTreeWidget>(again, "Entries");
  QTreeWidgetItem* deep = Find(tree, "Fond");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->parent()->text(0), "Sous");
  EXPECT_EQ(deep->parent()->parent()->text(0), "Un");
  EXPECT_TRUE(Child<QRadioButton>(again, "Ordered")->isChecked());
  EXPECT_EQ(Child<QSpinBox>(again, "Start")->value(), 3);
  Select(again, "Deux");
  EXPECT_EQ(Child<QLineEdit>(again, "Link")->text(), "http://x.example/?a=1&b=2");
  // Removed and saved.
  Click(again, "Remove");
  ASSERT_TRUE(again.Confirm());
  EXPECT_EQ(ListEntries(dir / "menu.lst").size(), 1u);
}

TEST(ListDesign, PendingEditsAreAskedForAndBadFilesRefused) {
  TempDir dir;
  WriteBytes(dir / "menu.lst", "<?xml version=\"1.0\" ?>\r\n<menu max=\"1\"/>");
  WriteBytes(dir / "casse.lst", "<?xml version=\"1.0\" ?>\r\n<Liste><item caption=\"a\"");
  TListDesign form(dir.Path());
  std::vector<std::string> messages, questions;
  form.Inform = [&](const std::string& t) { messages.push_back(t); };
  form.Ask = [&](const std::string& t) {
    questions.push_back(t);
    return true;
  };
  // A file whose root is menu and a truncated file are each refused with a message. Confirm then
  // fails and the menu file keeps its bytes.
  EXPECT_FALSE(form.OpenList("menu"));
  EXPECT_FALSE(form.OpenList("casse"));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], dir / "menu.lst" + "\r\nN'est pas un fichier de menu !");
  EXPECT_NE(messages[1].find("casse.lst"), std::string::npos) << messages[1];
  EXPECT_FALSE(form.Confirm());
  EXPECT_EQ(ReadBytes(dir / "menu.lst"), "<?xml version=\"1.0\" ?>\r\n<menu max=\"1\"/>");

  // A caption typed but never added: "Valider" asks and adds it.
  ASSERT_TRUE(form.OpenList("neuve"));
  Select(form, "");
  // setText does not emit textEdited. The signal is emitted so the caption counts as typed and not
  // yet added.
  Q_EMIT Child<QLineEdit>(form, "Caption")->textEdited(AnsiToQString("Oubli\xE9"));
  Type(form, "Caption", "Oubli\xE9");
  // Confirm asks once through Ask, which answers yes, and adds the pending caption before saving.
  ASSERT_TRUE(form.Confirm());
  EXPECT_EQ(questions.size(), 1u);
  ASSERT_EQ(ListEntries(dir / "neuve.lst").size(), 1u);
  EXPECT_EQ(ListEntries(dir / "neuve.lst")[0].Caption, "Oubli\xE9");
}

// The caption box's two buttons: the markup editor changes the selected
// entry on "Ok" only; the translate button shows in another language than
// the first while the caption holds no code's end, and a translation
// replaces the caption unless it is empty.
TEST(ListDesign, CaptionsAreFormattedInTheMarkupEditorAndTranslated) {
  TempDir dir;
  TListDesign form(dir.Path());
  form.Ask = [](const std::string&) { return true; };
  ASSERT_TRUE(form.OpenList("liste"));
  Select(form, "");
  Type(form, "Caption", "Bonjour");
  Click(form, "Add");
  Select(form, "Bonjour");

  std::vector<std::string> edited;
  bool confirm = false;
  form.EditMarkup = [&](const std::string& text, std::string& result) {
    edited.push_back(text);
    // A false return with an empty result is a cancel; only a true return changes the caption box
    // and the selected entry.
    result = confirm ? "<<B(" + text + ")>>" : std::string();
    return confirm;
  };
  Click(form, "FormatCaption");  // cancelled
  confirm = true;
  Click(form, "FormatCaption");
  EXPECT_EQ(edited, (std::vector<std::string>{"Bonjour", "Bonjour"}));
  EXPECT_EQ(Child<QLineEdit>(form, "Caption")->text(), "<<B(Bonjour)>>");
  auto* tree = Child<QTreeWidget>(form, "Entries");
  // The selected entry was renamed in the tree, not duplicated.
  EXPECT_EQ(Find(tree, "Bonjour"), nullptr);
  ASSERT_NE(Find(tree, "<<B(Bonjour)>>"), nullptr);

  std::vector<std::string> asked;
  std::string answer;
  form.Translate = [&](const std::string& from, const std::string& to, const std::string& text) {
    asked.push_back(from + ">" + to + ":" + text);
    return answer;
  };
  auto* translate = Child<QPushButton>(form, "Translate");
  const struct {
    const char* active;
    const char* caption;
    bool shown;
  } cases[] = {
      {"", "Bonjour", false},               // the first language
      {"en", "Bonjour", true},              // another one
      {"en", "<<B(Bonjour)>>", false},      // a code's end
      {"en", "<<B(Bonjour) et plus", true}, // a code that does not end here
  };
  for (const auto& c : cases) {
    form.SetLanguages("fr", c.active);
    Type(form, "Caption", c.caption);
    EXPECT_EQ(!translate->isHidden(), c.shown) << c.active << " " << c.caption;
  }
  form.SetLanguages("fr", "en");
  Type(form, "Caption", "Bonjour");
  // An empty translation leaves the caption. Both calls passed the first language, the active one
  // and the caption.
  Click(form, "Translate");  // no translation: the caption stays
  EXPECT_EQ(Child<QLineEdit>(form, "Caption")->text(), "Bonjour");
  answer = "Hello";
  Click(form, "Translate");
  EXPECT_EQ(Child<QLineEdit>(form, "Caption")->text(), "Hello");
  EXPECT_EQ(asked, (std::vector<std::string>{"fr>en:Bonjour", "fr>en:Bonjour"}));
}

// In another language than the first, "Valider" saves under that language's
// name and leaves the first language's list as it was; switching lists saves
// under the list's own name.
TEST(ListDesign, AnotherLanguageIsSavedUnderItsOwnName) {
  TempDir dir;
  TListDesign form(dir.Path());
  // Ask answers no, yet switching lists still saves, as noted on the OpenList call below.
  form.Ask = [](const std::string&) { return false; };
  ASSERT_TRUE(form.OpenList("liste"));
  Select(form, "");
  Type(form, "Caption", "Bonjour");
  Click(form, "Add");
  ASSERT_TRUE(form.OpenList("autre"));  // "liste" is saved as it stands
  ASSERT_TRUE(form.OpenList("liste"));
  form.SetLanguages("fr", "en");
  // With "en" active, saving goes to "liste.en.lst".
  EXPECT_EQ(form.SavedFile(), dir / "liste.en.lst");
  Select(form, "Bonjour");
  Type(form, "Caption", "Hello");
  Click(form, "Modify");
  ASSERT_TRUE(form.Confirm());
  ASSERT_EQ(ListEntries(dir / "liste.en.lst").size(), 1u);
  EXPECT_EQ(ListEntries(dir / "liste.en.lst")[0].Caption, "Hello");
  // The first language's file keeps "Bonjour".
  EXPECT_EQ(ListEntries(dir / "liste.lst")[0].Caption, "Bonjour");
  form.SetLanguages("fr", "");
  EXPECT_EQ(form.SavedFile(), dir / "liste.lst");
}

// An open project of three topics, for the topic picker.
struct PickerProject : TToolboxProject {
  // Four outline lines. Records are 12 for "Guide", 40 for "Suite", 7 for "Fin" and -1 for any
  // other title.
  bool IsOpen() override { return true; }
  int OutlineCount() override { return 4; }
  std::string OutlineTitle(int line) override {
    static const char* titles[] = {"", "Projet", "Guide", "Suite", "Fin"};
    return line >= 1 && line <= 4 ? titles[line] : std::string();
  }
  int TopicRecord(const std::string& title) override {
    return title == "Guide" ? 12 : title == "Suite" ? 40 : title == "Fin" ? 7 : -1;
  }
};

// The captions of the outline below its top node, depth first, each with
// its level: "A" at the top, "  B" under it.
std::string Shape(QTreeWidget* tree) {
  std::string out;
  // std::function lets the lambda call itself for each level.
  std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int depth) {
    for (int i = 0; i < node->childCount(); ++i) {
      out += std::string(2 * depth, ' ') + QStringToAnsi(node->child(i)->text(0)) + "\n";
      walk(node->child(i), depth + 1);
    }
  };
  // The walk starts at the children of the top node, so the top node itself is left out of the
  // string.
  walk(tree->topLevelItem(0), 0);
  return out;
}

TEST(ListDesign, EntriesMoveWhereTheDropMenuSays) {
  struct Case {
    const char* dragged;
    const char* target;
    TDropPlace place;
    bool moved;
    const char* shape;
  };
  // Start: A (A1, A2), B, C.
  const Case cases[] = {
      {"C", "A1", TDropPlace::After, true, "A\n  A1\n  A2\n  C\nB\n"},
      {"C", "A1", TDropPlace::Child, true, "A\n  A1\n    C\n  A2\nB\n"},
      {"C", "A2", TDropPlace::Instead, true, "A\n  A1\n  C\n  A2\nB\n"},
      {"A", "C", TDropPlace::Instead, true, "B\nA\n  A1\n  A2\nC\n"},
      {"B", "A", TDropPlace::After, true, "A\n  A1\n  A2\nC\nB\n"},
      // Never inside itself, nor onto itself or the top node.
      {"A", "A2", TDropPlace::Child, false, "A\n  A1\n  A2\nB\nC\n"},
      {"A", "A", TDropPlace::After, false, "A\n  A1\n  A2\nB\nC\n"},
      {"A", "liste", TDropPlace::Child, false, "A\n  A1\n  A2\nB\nC\n"},
  };
  // Each case rebuilds A (A1, A2), B, C in a fresh folder so that moves do not carry over. Instead
  // puts the dragged entry at the target's place: C instead of A2 gives A1, C, A2.
  for (const Case& c : cases) {
    TempDir dir;
    TListDesign form(dir.Path());
    ASSERT_TRUE(form.OpenList("liste"));
    for (const char* caption : {"A", "B", "C"}) {
      Select(form, "");
      Type(form, "Caption", caption);
      Click(form, "Add");
    }
    for (const char* caption : {"A1", "A2"}) {
      Select(form, "A");
      Type(form, "Caption", caption);
      Click(form, "Add");
    }
    auto* tree = Child<QTreeWidget>(form, "Entries");
    // A refused move returns false and leaves the shape as it started.
    EXPECT_EQ(form.Entries().Move(Find(tree, c.dragged), Find(tree, c.target), c.place), c.moved) << c.dragged;
    EXPECT_EQ(Shape(tree), c.shape) << c.dragged << " " << c.target;
    ASSERT_TRUE(form.Confirm());
    // The file keeps the new order.
    TListDesign again(dir.Path());
    ASSERT_TRUE(again.OpenList("liste"));
    EXPECT_EQ(Shape(Child<QTreeWidget>(again, "Entries")), c.shape);
  }
}

TEST(ListDesign, ADropAsksWhereTheEntryGoes) {
  TempDir dir;
  TListDesign form(dir.Path());
  ASSERT_TRUE(form.OpenList("liste"));
  for (const char* caption : {"A", "B"}) {
    Select(form, "");
    Type(form, "Caption", caption);
    Click(form, "Add");
  }
  form.show();
  auto* tree = Child<QTreeWidget>(form, "Entries");
  ASSERT_TRUE(tree->dragEnabled());
  int asked = 0;
  std::optional<TDropPlace> answer;
  form.ChooseDropPlace = [&] {
    ++asked;
    return answer;
  };
  const QPoint onA = tree->visualItemRect(Find(tree, "A")).center();
  // Dismissing the menu moves nothing.
  tree->setCurrentItem(Find(tree, "B"));
  // DropAt drops the current item on the entry under the point. An empty answer from
  // ChooseDropPlace dismisses the menu and moves nothing.
  EXPECT_FALSE(form.Entries().DropAt(onA));
  EXPECT_EQ(Shape(tree), "A\nB\n");
  answer = TDropPlace::Child;
  EXPECT_TRUE(form.Entries().DropAt(onA));
  EXPECT_EQ(Shape(tree), "A\n  B\n");
  EXPECT_EQ(asked, 2);
  // Dropped on itself: nothing asked.
  tree->setCurrentItem(Find(tree, "A"));
  // Dropping an entry on itself returns false before ChooseDropPlace is called.
  EXPECT_FALSE(form.Entries().DropAt(tree->visualItemRect(Find(tree, "A")).center()));
  EXPECT_EQ(asked, 2);
}

TEST(ListDesign, TopicPickerLinksByRecordAndTheClassGoesToTheStyleEditor) {
  PickerProject project;
  // Installs the picker project for this test's scope only.
  TInstalled<TToolboxProject> installed(&ToolboxProject, &SetToolboxProject, &project);
  TempDir dir;
  TListDesign form(dir.Path());
  ASSERT_TRUE(form.OpenList("liste"));
  Select(form, "");
  Type(form, "Caption", "Voir");
  Click(form, "Add");
  Select(form, "Voir");
  std::string picked = "Suite";
  form.PickTopic = [&picked] { return picked; };
  Click(form, "PickTopic");
  // The link is "@" followed by the topic's record: "Suite" gives 40.
  EXPECT_EQ(Child<QLineEdit>(form, "Link")->text(), "@40");
  EXPECT_EQ(Child<QLabel>(form, "LinkTitle")->text(), "Suite");
  // A bookmark rides after '>'; a cancelled picker changes nothing.
  picked = "Guide>intro";
  Click(form, "PickTopic");
  // A bookmark after '>' is kept on the link: "@12>intro", titled "Guide".
  EXPECT_EQ(Child<QLineEdit>(form, "Link")->text(), "@12>intro");
  EXPECT_EQ(Child<QLabel>(form, "LinkTitle")->text(), "Guide");
  picked = "";
  // An empty pick changes nothing. A typed web link, or a record no topic has such as 999, leaves
  // the title empty.
  Click(form, "PickTopic");
  Type(form, "Link", "http://x.example/");
  EXPECT_EQ(Child<QLabel>(form, "LinkTitle")->text(), "");
  Type(form, "Link", "@999");
  EXPECT_EQ(Child<QLabel>(form, "LinkTitle")->text(), "");
  ASSERT_TRUE(form.Confirm());
  ASSERT_EQ(ListEntries(dir / "liste.lst").size(), 1u);
  // The saved link is the last one picked, since the later typing did not persist here.
  EXPECT_EQ(ListEntries(dir / "liste.lst")[0].Link, "@12>intro");

  std::vector<std::string> rules;
  form.EditRule = [&rules](const std::string& selector) { rules.push_back(selector); };
  Type(form, "CssList", "puces");
  // EditRule gets the class with a leading dot; an empty class calls nothing.
  Click(form, "EditClass");
  Type(form, "CssList", "");
  Click(form, "EditClass");
  EXPECT_EQ(rules, std::vector<std::string>{".puces"});
  EXPECT_TRUE(Child<QComboBox>(form, "CssListClasses")->isEditable());
  EXPECT_NE(form.findChild<QComboBox*>("CssDivClasses"), nullptr);
}

TEST(MenuDesign, TopicPickerAndFontChooserFillTheirBoxes) {
  TempDir dir;
  TMenuDesign form;
  ASSERT_TRUE(form.OpenMenu(dir / "neuf.mnu"));
  std::string picked = "Guide";
  form.PickTopic = [&picked] { return picked; };
  Click(form, "PickTopic");
  // A menu link is "." followed by the topic title, not its record.
  EXPECT_EQ(Child<QLineEdit>(form, "Link")->text(), ".Guide");
  picked = "";
  Click(form, "PickTopic");
  EXPECT_EQ(Child<QLineEdit>(form, "Link")->text(), ".Guide");
  std::string family = "Georgia";
  form.ChooseFontFamily = [&family] { return family; };
  Click(form, "ChooseFont");
  EXPECT_EQ(Child<QLineEdit>(form, "Font")->text(), "Georgia");
  family = "";
  Click(form, "ChooseFont");
  EXPECT_EQ(Child<QLineEdit>(form, "Font")->text(), "Georgia");
}

TEST(MenuDesign, AMenuIsReadShownAndSavedNormalised) {
  TempDir dir;
  WriteBytes(dir / "haut.mnu",
             "<?xml version=\"1.0\" ?>\r\n<menu orient=\"vbr\" type=\"classic\" fonte-size=\"14\" "
             "fonte-size-unit=\"medium\" max=\"3\" color=\"#000\" border-width=\"10\" border-width-unit=\"px\">"
             "<item caption=\"A &amp; B\" link=\".Guide\"><item caption=\"C\"/></item></menu>");
  TMenuDesign form;
  std::vector<std::string> messages;
  form.Inform = [&](const std::string& t) { messages.push_back(t); };
  ASSERT_TRUE(form.OpenMenu(dir / "haut.mnu"));
  // type="classic" loads as the Office button and is saved as type="office".
  EXPECT_TRUE(Child<QRadioButton>(form, "Office")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(form, "Vertical")->isChecked());
  // Size 14 with the unit "medium" shows as 0 and is written back as fonte-size="0".
  EXPECT_EQ(Child<QSpinBox>(form, "FontSize")->value(), 0);
  EXPECT_EQ(Child<QSpinBox>(form, "Depth")->value(), 3);
  // color="#000" reads as colour 0.
  EXPECT_EQ(form.Colours[0], 0);
  Select(form, "C");
  EXPECT_EQ(Child<QLineEdit>(form, "Caption")->text(), "C");
  Type(form, "Caption", "D");
  Type(form, "Link", ".Fin");
  // With "C" selected, "D" is added under it.
  Click(form, "Add");
  Click(form, "Ok");
  EXPECT_TRUE(messages.empty());
  const std::string bytes = ReadBytes(dir / "haut.mnu");
  // Attributes that were read keep their order, missing ones follow with defaults, and "&amp;"
  // stays escaped.
  EXPECT_EQ(bytes,
            "<?xml version=\"1.0\" ?>\r\n<menu orient=\"vbr\" type=\"office\" fonte-size=\"0\" "
            "fonte-size-unit=\"medium\" max=\"3\" color=\"#000\" border-width=\"10\" border-width-unit=\"px\" "
            "fonte-name=\"Verdana, Arial\" color-actif=\"#8080FF\" color-border=\"#BFB082\" "
            "color-border-hover=\"#BFB082\" color-border-split=\"#BFB082\" fonte-color=\"#000\" auto=\"false\">"
            "<item caption=\"A &amp; B\" link=\".Guide\"><item caption=\"C\"><item caption=\"D\" link=\".Fin\"/>"
            "</item></item></menu>");

  // Refused files leave the form as it was.
  WriteBytes(dir / "liste.mnu", "<?xml version=\"1.0\" ?>\r\n<Liste/>");
  WriteBytes(dir / "sans.mnu", "<?xml version=\"1.0\" ?>\r\n<menu/>");
  // A Liste root and a menu with no max are both refused, the second with a message about menu
  // depth. MenuFile still names haut.mnu.
  EXPECT_FALSE(form.OpenMenu(dir / "liste.mnu"));
  EXPECT_FALSE(form.OpenMenu(dir / "sans.mnu"));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], dir / "liste.mnu" + "\r\nN'est pas un fichier de menu !");
  EXPECT_NE(messages[1].find("Profondeur du menu"), std::string::npos) << messages[1];
  EXPECT_EQ(form.MenuFile(), dir / "haut.mnu");
}

TEST(MenuDesign, ANewMenuIsSavedWithTheDefaults) {
  TempDir dir;
  TMenuDesign form;
  ASSERT_TRUE(form.OpenMenu(dir / "neuf.mnu"));
  Type(form, "Caption", "Accueil");
  Click(form, "Add");
  Click(form, "Ok");
  // With no file to read, every attribute takes its default, and the single entry has no link.
  EXPECT_EQ(ReadBytes(dir / "neuf.mnu"),
            "<?xml version=\"1.0\" ?>\r\n<menu orient=\"hbr\" type=\"tree\" fonte-name=\"Verdana, Arial\" "
            "fonte-size=\"12\" fonte-size-unit=\"pt\" max=\"1\" color=\"#FFF\" color-actif=\"#8080FF\" "
            "color-border=\"#BFB082\" color-border-hover=\"#BFB082\" color-border-split=\"#BFB082\" "
            "fonte-color=\"#000\" border-width=\"22\" border-width-unit=\"px\" auto=\"false\">"
            "<item caption=\"Accueil\"/></menu>");
}

}  // namespace
