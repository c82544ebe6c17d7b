// The product, project and topic pages of the ribbon, through a fake of the
// main window that records the commands they run.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/ribbon/product_page.h"
#include "mainwindow/ribbon/project_page.h"
#include "mainwindow/ribbon/ribbon_commands.h"
#include "mainwindow/ribbon/topic_page.h"
#include "project/dialogs/version_dialog.h"

namespace {

class TFakeCommands : public TRibbonCommands {
 public:
  TRibbonPageContext Context() override { return context; }
  void Run(const std::string& command, const std::string& argument) override {
    // onRun is called before the command is recorded, so a test can look at the page at the moment
    // the command runs. NewProjectLocksTheProductPageMeanwhile uses this to read Lock.
    if (onRun) onRun(command);
    // An entry is the bare command, or the command with its argument in brackets. For example,
    // Run("ExecuteProjectOptions", "8") is recorded as "ExecuteProjectOptions(8)".
    ran.push_back(argument.empty() ? command : command + "(" + argument + ")");
  }
  void SetNavigationTab(int tab) override {
    ran.push_back("SetNavigationTab(" + std::to_string(tab) + ")");
    // The context is updated as well as recorded. A later UpdatePage then sees the tab the page
    // asked for, as the header and footer test relies on.
    context.NavigationTab = tab;
  }
  // Only takenNumber counts as used. Its default of -1 leaves every positive number free.
  bool IsContextNumberFree(int number) override { return number != takenNumber; }
  void SetContextNumber(int number) override { assigned.push_back(number); }
  // The text the page offers is recorded first. A null answerText plays a cancelled dialog and
  // leaves text unchanged. Otherwise the answer is cut to maxLength, so "31" with a maxLength of 1
  // would come back as "3".
  bool AskText(const std::string&, const std::string&, int maxLength, std::string& text) override {
    asked.push_back(text);
    if (!answerText) return false;
    text = answerText->substr(0, maxLength);
    return true;
  }
  bool Confirm(const std::string& text) override {
    confirmations.push_back(text);
    return confirmAnswer;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  // An empty modelName plays the cancelled model dialog: nothing is set and false is returned.
  bool AskModelName(std::string& category, std::string& name) override {
    if (modelName.empty()) return false;
    category = modelCategory;
    name = modelName;
    return true;
  }
  std::string WorkFolder() override { return workFolder; }
  void ShowBusy(const std::string& text) override { ran.push_back("ShowBusy(" + text + ")"); }
  void HideBusy() override { ran.push_back("HideBusy"); }
  // When writeSucceeds is true, the archive is really created with some content. A second save of
  // the same model then finds it and asks for confirmation. A failing open also reports failure.
  bool WriteModel(const std::string& archive) override {
    ran.push_back("WriteModel");
    written.push_back(archive);
    if (!writeSucceeds) return false;
    QFile file(QString::fromStdString(archive));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write("model");
    return true;
  }

  // Context() hands the pages a copy of this. Tests must set it before Show or UpdatePage for a
  // page to see the change.
  TRibbonPageContext context;
  std::vector<std::string> ran, asked, confirmations, errors, written;
  std::vector<int> assigned;
  std::function<void(const std::string&)> onRun;
  // Held by pointer so that null (cancel) stays distinct from an empty answer such as the "" case
  // of the context number test.
  std::unique_ptr<std::string> answerText;
  int takenNumber = -1;
  // Defaults to refusing, so a confirmation that a test does not expect stores nothing.
  bool confirmAnswer = false;
  bool writeSucceeds = true;
  std::string modelCategory, modelName, workFolder;
};

enum class TPageKind { Product, Project, Topic };

class RibbonPagesFixture : public ::testing::Test {
 protected:
  // Every test starts with a project open, a current topic and the third line selected. Tests
  // change only what they check.
  RibbonPagesFixture() {
    commands.context.ProjectOpen = true;
    commands.context.HasCurrentTopic = true;
    commands.context.SelectedLine = 3;
    // The literal is split so the hex escape ends before "ais". Left joined, the following "a"
    // would be read as one more hex digit of the escape.
    commands.context.CurrentLanguage = "Fran\xe7" "ais";
  }
  // The page made and shown as the ribbon does, then brought up to date.
  TeCustomForm* Show(TPageKind kind) {
    // Resetting the pointer deletes any page made by an earlier Show before the new one takes its
    // place.
    switch (kind) {
      case TPageKind::Product: page.reset(new TerbVr(commands)); break;
      case TPageKind::Project: page.reset(new TeProjet(commands)); break;
      case TPageKind::Topic: page.reset(new TeRubrique(commands)); break;
    }
    page->resize(1400, 100);
    // The page is shown because the tests check isVisible(), which stays false for any widget
    // whose window is not shown.
    page->show();
    page->UpdatePage();
    // Cleared so that commands run by the first UpdatePage do not appear in what the tests
    // compare.
    commands.ran.clear();
    return page.get();
  }
  // The static_cast holds only because Show just built a page of that kind.
  TeRubrique* Topic() { return static_cast<TeRubrique*>(Show(TPageKind::Topic)); }
  TeProjet* Project() { return static_cast<TeProjet*>(Show(TPageKind::Project)); }
  std::string Ran() const {
    std::string all;
    // Entries are joined with ";". For example, {"SetNavigationTab(1)", "basdepageClick"} becomes
    // "SetNavigationTab(1);basdepageClick", and no entries give "".
    for (const std::string& r : commands.ran) all += (all.empty() ? "" : ";") + r;
    return all;
  }

  // commands is declared before page, so page is destroyed first, while the commands it was built
  // with still exist.
  TFakeCommands commands;
  std::unique_ptr<TeCustomForm> page;
};

// Every button: clicked, and reached by its key tip, it runs its command;
// none is without a hint.
TEST_F(RibbonPagesFixture, EveryButtonRunsItsCommandByClickAndByKeyTip) {
  // navigationTab chooses which groups of the topic page are shown. ran may hold several commands
  // joined by ";", as the configrestauration row shows.
  struct TRow {
    TPageKind kind;
    int navigationTab;
    const char* control;
    const char* letters;  // "" when the control has no key tip
    const char* ran;
  } const rows[] = {
      {TPageKind::Product, 0, "erbSetup", "S", "Environnement2Click"},
      {TPageKind::Product, 0, "erbHW", "N", "cmdNouveauClick"},
      {TPageKind::Product, 0, "erbOuvre", "O", "sbtOuvrirClick"},
      {TPageKind::Product, 0, "erbmove", "D", "MoveProject"},
      {TPageKind::Product, 0, "erbdelete", "E", "cmdKillProjetClick"},
      {TPageKind::Project, 0, "erbSetup", "C", "ExecuteProjectOptions(0)"},
      {TPageKind::Project, 0, "version", "V", "EditProjectVersion"},
      {TPageKind::Project, 0, "archiver", "A", "ArchiverClick"},
      {TPageKind::Project, 0, "poserpoint", "E", "saverestauClick"},
      {TPageKind::Project, 0, "restaurer", "R", "Restaurerleprojet1Click"},
      {TPageKind::Project, 0, "configrestauration", "G",
       "CancelInPlaceEdit;ExecuteEnvironDlg(2);ReadTranslationAppId"},
      {TPageKind::Project, 0, "proteger", "P", "mnProtegeProjetClick"},
      {TPageKind::Project, 0, "reindex", "X", "RepareIndexClick"},
      {TPageKind::Project, 0, "faq", "F", "faqClick"},
      {TPageKind::Project, 0, "langues", "L", "ExecuteProjectOptions(8)"},
      {TPageKind::Project, 0, "traduire", "T", "ShowTocTranslationDialog"},
      {TPageKind::Topic, 0, "chapitre", "C", "cmdAjouterChapitreClick"},
      {TPageKind::Topic, 0, "page", "P", "sbtPageClick"},
      {TPageKind::Topic, 0, "supprime", "E", "cmdSPageClick"},
      {TPageKind::Topic, 0, "recup", "AN", "Rcuprerunerubriqueefface1Click"},
      {TPageKind::Topic, 0, "importer", "RT", "imp_topicClick"},
      {TPageKind::Topic, 0, "general", "RB", "sbtModifClick"},
      {TPageKind::Topic, 0, "rubriques", "RS", "mnSetMacroClick"},
      {TPageKind::Topic, 0, "lien", "L", "btlinktopicClick"},
      {TPageKind::Topic, 0, "objet", "OB", "eobjetClick"},
      {TPageKind::Topic, 0, "exclure", "X", "ExcludeTopicClick"},
      {TPageKind::Topic, 0, "allcontexte", "", "Informationsrubriques1Click"},
      {TPageKind::Topic, 0, "historique", "Q", "Historiquedelarubrique1Click"},
      {TPageKind::Topic, 0, "orthographe", "OR", "SpellClick"},
      {TPageKind::Topic, 0, "grammaire", "G", "grammaireClick"},
      {TPageKind::Topic, 0, "correcteur", "3", "cmdracClick"},
      {TPageKind::Topic, 0, "dico", "AD", "cmdAjoutDicoClick"},
      {TPageKind::Topic, 1, "addpartage", "P", "addpartageClick"},
      {TPageKind::Topic, 1, "deletepartage", "E", "delcontenuClick"},
      {TPageKind::Topic, 1, "remonter", "N", "upcontenuClick"},
      {TPageKind::Topic, 1, "descendre", "D", "tfXPButton15Click"},
      {TPageKind::Topic, 1, "Remplacer", "M", "tfXPButton14Click"},
      {TPageKind::Topic, 1, "s5", "S5", "add_slides5Click"},
  };
  // These flags turn on buttons that would otherwise be disabled or hidden. Naming s5.spr in
  // NoSourceEntry offers the s5 button; without it, the shared contents test expects s5 hidden.
  commands.context.CanRecoverTopic = true;
  commands.context.SourceHasSelection = true;
  commands.context.SpellCheckAvailable = true;
  commands.context.NoSourceEntry = "intro.spr,s5.spr";
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.control);
    commands.context.NavigationTab = row.navigationTab;
    Show(row.kind);
    // The project page is given other languages because its langues and traduire buttons stay
    // hidden with only one language.
    if (row.kind == TPageKind::Project) page->UpdateProjectLanguages("Fran\xe7" "ais", "English\r\nDeutsch");
    auto* button = page->findChild<QToolButton*>(row.control);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->toolTip().isEmpty());
    // ASSERT returns from the whole test, so a missing, hidden or disabled button ends the table
    // at that row.
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    button->click();
    EXPECT_EQ(Ran(), row.ran);
    // Cleared so the key tip's run is compared alone, not added to the click's.
    commands.ran.clear();
    // Rows whose letters are "" are checked by click only.
    if (*row.letters == '\0') continue;
    QString typed = QString::fromUtf8(row.letters);
    EXPECT_TRUE(page->TryKeyTip(typed));
    EXPECT_EQ(Ran(), row.ran) << "by its key tip";
  }
}

TEST_F(RibbonPagesFixture, NewProjectLocksTheProductPageMeanwhile) {
  Show(TPageKind::Product);
  bool lockedDuring = false;
  // The lambda reads Lock at the moment the new project command runs; Lock is checked again after
  // the click returns.
  commands.onRun = [&](const std::string&) { lockedDuring = page->Lock; };
  static_cast<TerbVr*>(page.get())->erbHW->click();
  EXPECT_TRUE(lockedDuring);
  EXPECT_FALSE(page->Lock);
}

TEST_F(RibbonPagesFixture, SharedContentsShowTheirGroupInsteadOfDisplayAndOutline) {
  commands.context.NavigationTab = 1;
  TeRubrique* topic = Topic();
  EXPECT_TRUE(topic->partage->isVisible());
  EXPECT_EQ(topic->partage->Caption(), QString::fromUtf8("Contenu Partagé"));
  EXPECT_FALSE(topic->affichage->isVisible());
  EXPECT_FALSE(topic->architecture->isVisible());
  // NoSourceEntry is not set in this test, so no s5.spr entry exists to offer the button.
  EXPECT_FALSE(topic->s5->isVisible()) << "no settings store naming s5.spr";
  // "P" and "E" belong to the shown group, not to the outline's.
  QString typed = "P";
  // With tab 1, the letters "P" resolve in the shared contents group. On tab 0 the same letters
  // would belong to the outline's page button.
  ASSERT_TRUE(topic->TryKeyTip(typed));
  EXPECT_EQ(Ran(), "addpartageClick");

  commands.context.NavigationTab = 0;
  // UpdatePage reads the context again, so going back to tab 0 swaps the groups back.
  topic->UpdatePage();
  EXPECT_FALSE(topic->partage->isVisible());
  EXPECT_TRUE(topic->affichage->isVisible());
  EXPECT_TRUE(topic->architecture->isVisible());
}

TEST_F(RibbonPagesFixture, ReadOnlySourceDisablesWhatWouldChangeTheTopic) {
  commands.context.SpellCheckAvailable = true;
  // A fresh page is built for each value, so the enabled state comes from UpdatePage alone and not
  // from the previous pass.
  for (const bool readOnly : {false, true}) {
    commands.context.SourceReadOnly = readOnly;
    TeRubrique* topic = Topic();
    for (QWidget* w : std::vector<QWidget*>{topic->proprietes, topic->ortho, topic->historique, topic->supprime,
                                            topic->orthographe, topic->grammaire})
      EXPECT_EQ(w->isEnabled(), !readOnly) << w->objectName().toStdString();
  }
  // Without a French dictionary the spell checker is not offered.
  commands.context.SourceReadOnly = false;
  commands.context.SpellCheckAvailable = false;
  TeRubrique* topic = Topic();
  EXPECT_FALSE(topic->orthographe->isEnabled());
  EXPECT_FALSE(topic->grammaire->isEnabled());
  // SourceHasSelection is left unset here, and the dictionary button needs a selection.
  EXPECT_FALSE(topic->dico->isEnabled()) << "no selection";
}

TEST_F(RibbonPagesFixture, SpellCheckGoesToTheVisualEditorWhenItIsShown) {
  commands.context.SpellCheckAvailable = true;
  // With the visual editor page active, the spelling button runs the editor's own check instead of
  // SpellClick.
  commands.context.EditorPageActive = true;
  Topic()->orthographe->click();
  EXPECT_EQ(Ran(), "RunEditorSpellCheck");
}

TEST_F(RibbonPagesFixture, DisplayBoxesFollowThePanelsAndApplyThem) {
  commands.context.ComponentsShown = true;
  TeRubrique* topic = Topic();
  // The boxes start from the context: ComponentsShown ticks ckcomposant, and the notes box starts
  // unticked.
  EXPECT_TRUE(topic->ckcomposant->isChecked());
  EXPECT_FALSE(topic->cknote->isChecked());
  QString typed = "N";
  ASSERT_TRUE(topic->TryKeyTip(typed));
  EXPECT_TRUE(topic->cknote->isChecked());
  EXPECT_EQ(Ran(), "ShowNotesPanel(1)");
  commands.ran.clear();
  topic->ckcomposant->click();
  EXPECT_EQ(Ran(), "ShowComponentsPanel(0)");
}

TEST_F(RibbonPagesFixture, HeaderAndFooterAreDownOneAtATime) {
  TeRubrique* topic = Topic();
  topic->basdepage->click();
  EXPECT_TRUE(topic->basdepage->isChecked());
  // Putting the footer down first switches the tree to the shared contents, then runs the footer's
  // command.
  EXPECT_EQ(Ran(), "SetNavigationTab(1);basdepageClick");
  commands.ran.clear();
  // The header goes down by its key tip: the footer goes up, the tree stays on the shared contents.
  QString typed = "T";
  ASSERT_TRUE(topic->TryKeyTip(typed));
  EXPECT_TRUE(topic->entete->isChecked());
  EXPECT_FALSE(topic->basdepage->isChecked());
  // No SetNavigationTab is run here because the fake already moved context.NavigationTab to 1.
  // Putting the header down also raises the footer.
  EXPECT_EQ(Ran(), "enteteClick");
  commands.ran.clear();
  topic->entete->click();
  EXPECT_FALSE(topic->entete->isChecked());
  // Raising the last lowered button returns the tree to tab 0, without a click command.
  EXPECT_EQ(Ran(), "SetNavigationTab(0)");

  // Refreshed on the shared contents while the footer is edited, the footer shows down.
  commands.context.NavigationTab = 1;
  // The edited shared page decides which of the two buttons shows down after a refresh on tab 1.
  commands.context.EditedSharedPage = "GLOBALBASDEPAGE";
  topic->UpdatePage();
  EXPECT_TRUE(topic->basdepage->isChecked());
  EXPECT_FALSE(topic->entete->isChecked());
}

TEST_F(RibbonPagesFixture, ContextNumberIsShownNeverGivenAndEditedSafely) {
  commands.context.ContextNumber = 0;
  TeRubrique* topic = Topic();
  EXPECT_EQ(topic->numrub->text(), "") << "a topic without a number shows none";
  commands.context.ContextNumber = 12;
  commands.context.SelectedLine = 1;
  topic->UpdatePage();
  EXPECT_EQ(topic->numrub->text(), "") << "the project's root has none";
  commands.context.SelectedLine = 4;
  topic->UpdatePage();
  EXPECT_EQ(topic->numrub->text(), "12");

  // 30 plays a number used by another topic; 31 is free.
  commands.takenNumber = 30;
  struct TCase {
    const char* typed;
    const char* error;  // "" when the number is assigned
  } const cases[] = {
      {"0", "Valeur incorrecte"},
      {"-5", "Valeur incorrecte"},
      {"douze", "Valeur incorrecte"},
      {"", "Valeur incorrecte"},
      {"30", "Valeur d\xe9j\xe0 attribu\xe9" "e \xe0 une autre rubrique"},
      {"31", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    commands.errors.clear();
    commands.assigned.clear();
    const QString before = topic->numrub->text();
    // A new answer is set for each case, so each key tip press gets its own typed text.
    commands.answerText = std::make_unique<std::string>(c.typed);
    QString typed = "1";
    // The "1" key tip opens the number dialog through the fake's AskText.
    ASSERT_TRUE(topic->TryKeyTip(typed));
    if (*c.error != '\0') {
      EXPECT_EQ(commands.errors, std::vector<std::string>{c.error});
      EXPECT_TRUE(commands.assigned.empty());
      // On any error the shown number stays as it was and nothing is assigned.
      EXPECT_EQ(topic->numrub->text(), before);
    } else {
      EXPECT_TRUE(commands.errors.empty());
      EXPECT_EQ(commands.assigned, std::vector<int>{31});
      EXPECT_EQ(topic->numrub->text(), "31");
    }
  }
  // The first case ran while "12" was shown, so the first recorded starting text is "12".
  EXPECT_EQ(commands.asked.front(), "12") << "the dialog starts with the shown number";
  // Cancelled: nothing.
  commands.answerText.reset();
  commands.assigned.clear();
  // answerText is null here, so AskText returns false as if cancelled.
  topic->numrubClick();
  EXPECT_TRUE(commands.assigned.empty());
}

TEST_F(RibbonPagesFixture, LanguageGroupOnlyWithSeveralLanguages) {
  TeProjet* project = Project();
  // The second argument lists the other languages, split on CRLF. An empty list hides both the
  // group and the translate button.
  project->UpdateProjectLanguages("Fran\xe7" "ais", "");
  EXPECT_FALSE(project->langue->isVisible());
  EXPECT_FALSE(project->traduire->isVisible());
  project->UpdateProjectLanguages("Fran\xe7" "ais", "English\r\n\r\nDeutsch\r\n");
  EXPECT_TRUE(project->langue->isVisible());
  EXPECT_TRUE(project->traduire->isVisible());
  // The empty lines are skipped, so English and Deutsch plus the current language make 3, with the
  // current one first.
  EXPECT_EQ(project->activlang->count(), 3);
  EXPECT_EQ(project->activlang->itemText(0), QString::fromUtf8("Français"));
}

TEST_F(RibbonPagesFixture, SwitchingLanguageKeepsAndReloadsWhatIsEdited) {
  struct TCase {
    int navigationTab;
    int chosen;
    const char* ran;
  } const cases[] = {
      {0, 1, "SaveCurrentTopic;SetCurrentLanguage(English);LoadCurrentTopic;FillKeywordTree"},
      {0, 0, "SetCurrentLanguage(Fran\xe7" "ais);LoadCurrentTopic;FillKeywordTree"},
      {1, 1, "SaveSharedPage;SetCurrentLanguage(English);OpenSharedPage(GLOBALENTETE);FillKeywordTree"},
  };
  commands.context.EditedSharedPage = "GLOBALENTETE";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ran);
    commands.context.NavigationTab = c.navigationTab;
    // Each case builds a new page, so its language list and tab come only from this pass.
    TeProjet* project = Project();
    project->UpdateProjectLanguages("Fran\xe7" "ais", "English");
    project->activlang->setCurrentIndex(c.chosen);
    project->activlangClick();
    EXPECT_EQ(Ran(), c.ran);
  }
}

TEST_F(RibbonPagesFixture, SavingAModelAsksBeforeReplacingOne) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  // The trailing "/" matters because ModelArchivePath appends directly to the folder, as the next
  // check shows.
  commands.workFolder = work.path().toStdString() + "/";
  commands.modelCategory = "Manuels";
  commands.modelName = "Guide";
  const std::string archive = ModelArchivePath(commands.workFolder, "Manuels", "Guide");
  EXPECT_EQ(archive, commands.workFolder + "SYSTEM.VRN/DESIGN/Manuels/Guide/Guide.avr");
  TeProjet* project = Project();

  project->smodeleClick();
  // No archive exists yet, so no confirmation is asked. The save also creates the model's info
  // folder beside the archive.
  EXPECT_TRUE(commands.confirmations.empty());
  EXPECT_EQ(commands.written, std::vector<std::string>{archive});
  EXPECT_TRUE(QDir(QString::fromStdString(commands.workFolder + "SYSTEM.VRN/DESIGN/Manuels/Guide/info")).exists());
  EXPECT_EQ(Ran(), "ShowBusy(Enregistrement du mod\xe8le Guide);WriteModel;HideBusy");

  // It exists now: "Non" stores nothing, "Oui" replaces it.
  for (const bool yes : {false, true}) {
    commands.ran.clear();
    commands.written.clear();
    commands.confirmations.clear();
    commands.confirmAnswer = yes;
    project->smodeleClick();
    EXPECT_EQ(commands.confirmations,
              std::vector<std::string>{"Guide existe d\xe9j\xe0.\r\nVoulez-vous l'\xe9" "craser ?"});
    EXPECT_EQ(commands.written.size(), yes ? 1u : 0u);
  }
  // A failed write is told, and the busy notice goes away all the same.
  commands.ran.clear();
  // When the write fails, one error is shown, and HideBusy is still the last entry.
  commands.writeSucceeds = false;
  project->smodeleClick();
  EXPECT_EQ(commands.errors.size(), 1u);
  EXPECT_EQ(commands.ran.back(), "HideBusy");
  // Cancelled: nothing asked, nothing written.
  commands.modelName.clear();
  commands.ran.clear();
  project->smodeleClick();
  EXPECT_TRUE(commands.ran.empty());
}

TEST(SaveModelDialog, SaveOnlyWithAUsableName) {
  // The first category given is the one selected.
  TFSaveModele dialog({"Manuels", "Sites"});
  EXPECT_EQ(dialog.section->currentText(), "Manuels");
  struct TCase {
    const char* name;
    bool enabled;
  } const cases[] = {
      {"", false}, {"   ", false}, {"Guide", true}, {"  Guide de l'auteur ", true},
      {"a/b", false}, {"..", false}, {"a\\b", false}, {"nom?", false},
  };
  for (const TCase& c : cases) {
    dialog.modele->setText(QString::fromUtf8(c.name));
    EXPECT_EQ(dialog.ok->isEnabled(), c.enabled) << c.name;
  }
  // No category: nothing to save into.
  TFSaveModele empty({});
  empty.modele->setText("Guide");
  EXPECT_FALSE(empty.ok->isEnabled());
}

TEST(VersionDialog, DigitsOnlySteppedWithinBounds) {
  TFVersion dialog;
  dialog.show();
  struct TCase {
    const char* start;
    const char* typed;
    int key;  // released after typing (0: none)
    Qt::KeyboardModifiers modifiers;
    const char* result;
  } const cases[] = {
      {"", "7", Qt::Key_Up, Qt::NoModifier, "8"},
      {"0", "", Qt::Key_Down, Qt::NoModifier, "0"},
      {"32700", "", Qt::Key_Up, Qt::NoModifier, "32700"},
      {"", "50000", 0, Qt::NoModifier, "32700"},
      {"12", "a.-", 0, Qt::NoModifier, "12"},
      {"4", "", Qt::Key_Plus, Qt::KeypadModifier, "5"},
      {"4", "", Qt::Key_Minus, Qt::KeypadModifier, "3"},
      {"4", "", Qt::Key_Plus, Qt::NoModifier, "4"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " + " + c.typed);
    // Each case sets its start text directly, then types into the focused field.
    dialog.mineure->setText(c.start);
    dialog.mineure->setFocus();
    QTest::keyClicks(dialog.mineure, c.typed);
    if (c.key != 0) QTest::keyClick(dialog.mineure, static_cast<Qt::Key>(c.key), c.modifiers);
    EXPECT_EQ(dialog.mineure->text(), c.result);
  }
  // Backspace is dropped as any other character that is not a digit.
  dialog.revision->setText("15");
  // end(false) puts the cursor after "15" without selecting. An accepted Backspace would therefore
  // have removed the 5.
  dialog.revision->end(false);
  QTest::keyClick(dialog.revision, Qt::Key_Backspace);
  EXPECT_EQ(dialog.revision->text(), "15");
}

}  // namespace
