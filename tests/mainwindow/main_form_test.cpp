/*
 * Builds the whole main window in tests and checks what it creates, reads, writes and installs.
 * MainFormFixture points XDG_DATA_HOME into a temporary folder, so each test gets its own work
 * folder and application INI, and it puts the variable back afterwards. MakeForm constructs a
 * TMainForm from a TMainFormStart naming the program, install and data folders, with a restart
 * callback that only counts calls. The tests cover named widgets, settings read from and written
 * to varnel.ini, the first-start installation, the global hooks held for the window's lifetime,
 * help, idle passes, the splitter and the ribbon's height. NoNewProjectOffer keeps the first
 * activation from opening a modal dialog.
 */
#include "mainwindow/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QCursor>
#include <QMouseEvent>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/test_support.h"
#include "editor/net/universal_browser.h"
#include "mainwindow/application_events.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_form_services.h"
#include "mainwindow/message_box_form.h"
#include "services/ini/app_ini.h"
#include "mainwindow/main_state.h"
#include "mainwindow/ribbon/ribbon.h"
#include "mainwindow/splitter.h"
#include "mainwindow/topic_preview_pane.h"
#include "platform/scintilla/qscintilla.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/toolbox/help_topics.h"
#include "services/toolbox/winhelp_macros.h"
#include "services/toolbox/program_version.h"
#include "project/object/vr_project.h"
#include "publish/dialogs/help_build_dialogs.h"
#include "services/windows/main_window_commands.h"
#include "project/store/topic_store.h"

namespace {

// A fresh user: a data folder of its own, a program folder, and the
// application INI with whatever the test writes into it first.
class MainFormFixture : public ::testing::Test {
 protected:
  // XDG_DATA_HOME is pointed at dir/data, so the work folder the form derives is dir/data/Varnel/,
  // which is workFolder_. The earlier value, or the fact that there was none, is kept for the
  // destructor.
  MainFormFixture() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr) savedXdg_ = xdg;
    hadXdg_ = xdg != nullptr;
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    programFolder_ = dir / "prog/";
    ForceFolder(programFolder_);
    workFolder_ = dir / "data/Varnel/";
    dataFolder_ = dir / "install/";
    ForceFolder(dataFolder_);
    // An installed work folder: the first-start installation is done.
    WriteBytes(workFolder_ + "version.txt", ProgramFileVersion());
    WriteBytes(workFolder_ + "SYSTEM.VRN/SCRIPT/autotitre.spr", "");
  }
  // The form is destroyed first, while XDG_DATA_HOME still leads into the temporary folder. Only
  // then is the variable restored or removed as it was found.
  ~MainFormFixture() override {
    form_.reset();
    if (hadXdg_) {
      setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }

  // The application INI the form will read, made with `text` before the form exists.
  void WriteAppIni(const std::string& text) { WriteBytes(workFolder_ + "varnel.ini", text); }

  // The new form is constructed before the assignment releases the old one, so for a moment two
  // forms would exist. The tests that make a second form therefore reset form_ before calling
  // again.
  TMainForm& MakeForm(const QStringList& arguments = {}) {
    TMainFormStart start;
    start.Arguments = arguments;
    start.ProgramFolder = programFolder_;
    start.ProgramFile = programFolder_ + "varnel";
    start.DataFolder = dataFolder_;
    start.Restart = [this] { ++restarts_; };
    form_ = std::make_unique<TMainForm>(start);
    return *form_;
  }

  // With no project known, the first activation offers a new project in the
  // model manager, a modal dialog; tests about the window itself count one
  // known project so that it does not come.
  void NoNewProjectOffer() { KnownProjectCount = 1; }

  // The application INI as it is on disk now.
  std::string DiskValue(const std::string& section, const std::string& key) {
    // A fresh reader on the file sees what the form has actually written to disk, and "<absent>"
    // tells a missing key apart from an empty value.
    TIniFile32 disk(WorkFolder() + "varnel.ini");
    return disk.ReadString(section, key, "<absent>");
  }

  TempDir dir;
  std::string programFolder_;
  std::string workFolder_;
  std::string dataFolder_;
  int restarts_ = 0;
  std::unique_ptr<TMainForm> form_;

 private:
  std::string savedXdg_;
  bool hadXdg_ = false;
};

// findChild searches all descendants, so any object of type W with that object name anywhere under
// the form counts.
template <class W>
bool Has(QObject* form, const char* name) {
  return form->findChild<W*>(QString::fromLatin1(name)) != nullptr;
}

// A work folder whose application INI cannot be written stops the window's
// creation; nothing of the half-made window stays installed where the rest
// of the program reaches it once it is gone.
TEST_F(MainFormFixture, AFailedCreationLeavesNothingOfTheWindowInstalled) {
  // A folder standing where varnel.ini should be leaves no file to write the application INI into,
  // and the test expects construction to throw.
  ForceFolder(workFolder_ + "varnel.ini/");
  EXPECT_ANY_THROW(MakeForm());
  // After the throw, every global hook reads as empty: no main form and no form in
  // MainFormControls.
  EXPECT_EQ(MainForm(), nullptr);
  EXPECT_EQ(MainFormControls().Form, nullptr);
  // Nor its door: code outside the window finds none open.
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(MainWindowCommands().SourceEditor(), nullptr);
  EXPECT_FALSE(HasIdleHandler());
  // The topic store and the project's window answer as when no window exists.
  CloseTopicStore();
  ProjectWindow().ShowInfo("aucune fen\xEAtre");
}

// Each panel of the editing side holds the very widgets the window knows by
// name (one of each, inside the window), so that code reaching a widget
// through its panel and code finding it by name act on the same one.
TEST_F(MainFormFixture, EditingPanelsHoldTheWindowsNamedWidgets) {
  TMainForm& form = MakeForm();
  const TEditorViewsPanel& views = form.EditorViews();
  const TEditorStripsPanel& strips = form.EditorStrips();
  const THtmlViewPanel& html = form.HtmlView();
  const TRibbonHostPanel& ribbon = form.RibbonHost();
  const TStatusPanel& status = form.StatusPanel();
  // Each pair names a widget and gives the pointer its panel holds. compo[0] and compo[4] carry
  // the names compo_1 and compo_5, one above their index.
  const std::pair<const char*, const QObject*> held[] = {
      {"BoxRubrique", views.BoxRubrique},     {"pn_Editeur", views.pn_Editeur},
      {"Flatpage", views.Flatpage},           {"bookpage", views.bookpage},
      {"Panel6", views.Panel6},               {"Panel17", views.Panel17},
      {"pn_source_bar", views.pn_source_bar}, {"bookmark_list", views.bookmark_list},
      {"TabEdition", views.TabEdition},       {"BookEdition", views.BookEdition},
      {"Visuel", views.Visuel},               {"Page", views.Page},
      {"pn_inspecteur", views.pn_inspecteur}, {"tagname", views.tagname},
      {"apercu", views.apercu},               {"pNotes", strips.pNotes},
      {"gridNBas", strips.gridNBas},          {"pcomposants", strips.pcomposants},
      {"TabNoSource", strips.TabNoSource},    {"barre_nosource", strips.barre_nosource},
      {"todopanel", strips.todopanel},        {"memoTrad", strips.memoTrad},
      {"ListUrl", html.ListUrl},              {"moteur", html.moteur},
      {"classHtml", html.classHtml},          {"sourcehtml", html.sourcehtml},
      {"tidymemo", html.tidymemo},            {"tidy_info", html.tidy_info},
      {"pn_WebBrowser", html.pn_WebBrowser},  {"pn_pdf", form.PdfView().pn_pdf},
      {"pnribbon", ribbon.pnribbon},          {"sbtViewHelp", ribbon.sbtViewHelp},
      {"compo_1", ribbon.compo[0]},           {"compo_5", ribbon.compo[4]},
      {"BoutonChercher", ribbon.BoutonChercher}, {"BarreEtat", status.BarreEtat},
      {"RActuel", status.RActuel},            {"pnLog", status.pnLog},
      {"PanelRubriques", status.PanelRubriques},
  };
  for (const auto& [name, widget] : held) {
    // findChildren with a name returns every match, so a size of one proves that no second widget
    // reuses the name before the pointers are compared.
    const QList<QWidget*> found = form.findChildren<QWidget*>(QString::fromLatin1(name));
    ASSERT_EQ(found.size(), 1) << name;
    EXPECT_EQ(found.front(), widget) << name;
  }
  // The topic side's title bar sits in the strip over the editors.
  const auto* title = form.findChild<QLineEdit*>("etitre");
  ASSERT_NE(title, nullptr);
  // isAncestorOf accepts any depth, so the title edit may sit inside nested frames of Panel17. The
  // caption button, by contrast, must be a direct child of pn_Editeur.
  EXPECT_TRUE(views.Panel17->isAncestorOf(title));
  const auto* caption = form.findChild<QToolButton*>("RoundedTopic");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->parentWidget(), views.pn_Editeur);
}

TEST_F(MainFormFixture, PanelsViewsAndComponentsExistByTheirNames) {
  TMainForm& form = MakeForm();
  EXPECT_EQ(form.windowTitle(), "VARNEL");
  EXPECT_EQ(form.objectName(), "MainForm");

  // Every component other parts address by name, with the kind they rely on.
  const char* frames[] = {"SuperPArent", "pnribbon", "pn_Edition", "pn_Vue_Globale", "pn_aide", "pn_lang",
                          "RoundedLang", "BoxRubrique", "pn_Editeur", "Panel6", "Panel17", "pnTitre", "pnsignet",
                          "pn_source_bar", "pn_bookmark", "Visuel", "pn_inspecteur", "pNotes", "pcomposants",
                          "todopanel", "Panel30", "pn_aide_traduction", "apercu", "Panel8", "pn_ListUrl",
                          "pn_WebBrowser", "Roundedtidy", "pn_pdf", "PanelRubriques", "pnLog", "pnumRub",
                          "pn_sepa_vue"};
  for (const char* name : frames) EXPECT_TRUE(Has<QFrame>(&form, name)) << name;
  const char* tabs[] = {"classeur", "FlatNav", "Flatpage", "TabEdition", "classHtml"};
  for (const char* name : tabs) EXPECT_TRUE(Has<QTabWidget>(&form, name)) << name;
  const char* notebooks[] = {"book", "vgNotebook1", "bookpage", "BookEdition", "vue_rubriques"};
  for (const char* name : notebooks) EXPECT_TRUE(Has<QStackedWidget>(&form, name)) << name;
  const char* pages[] = {"navigateur", "bibliotheques", "Aide",    "Rubriques", "Arborescence", "Filtres",
                         "Favoris",    "modifiees",     "source",  "html",      "Pdf",          "Source"};
  for (const char* name : pages) EXPECT_TRUE(Has<QWidget>(&form, name)) << name;
  const char* buttons[] = {"sbtViewHelp", "btscript",  "dbt",       "sepaVue",         "btlinktopic",
                           "btCadena",    "btExclude", "version",   "RoundedTopic",    "BackHtmlVue",
                           "compo_1",     "compo_5",   "sbtcouper", "BoutonRemplacer", "BoutonChercher"};
  for (const char* name : buttons) EXPECT_TRUE(Has<QToolButton>(&form, name)) << name;
  const char* edits[] = {"etitre", "InPlaceEdit", "InPlaceLink", "ekeyword", "ekeyimg", "edit_fast_search"};
  for (const char* name : edits) EXPECT_TRUE(Has<QLineEdit>(&form, name)) << name;
  const char* lists[] = {"lstFiltre", "lstfavorite", "lstModified", "partage", "Defs"};
  for (const char* name : lists) EXPECT_TRUE(Has<QListWidget>(&form, name)) << name;
  const char* combos[] = {"activlang", "cbINtraJump", "bookmark_list", "ListUrl", "moteur"};
  for (const char* name : combos) EXPECT_TRUE(Has<QComboBox>(&form, name)) << name;
  const char* menus[] = {"PopupEditeur", "PopupRubrique", "PopupEdit", "editnote", "menucomposant"};
  for (const char* name : menus) EXPECT_TRUE(Has<QMenu>(&form, name)) << name;
  const char* actions[] = {"tabulaire", "expand", "collerimg", "mnRedo", "popredo", "carSP", "cmdInfoBulles",
                           "AutoMenuObjet"};
  for (const char* name : actions) EXPECT_TRUE(Has<QAction>(&form, name)) << name;
  EXPECT_TRUE(Has<QTreeWidget>(&form, "IndexRubrique"));
  EXPECT_TRUE(Has<QsciScintilla>(&form, "Page"));
  EXPECT_TRUE(Has<QsciScintilla>(&form, "sourcehtml"));
  EXPECT_TRUE(Has<QTableWidget>(&form, "grid_bibli"));
  EXPECT_TRUE(Has<QTableWidget>(&form, "gridNBas"));
  EXPECT_TRUE(Has<QPlainTextEdit>(&form, "tidymemo"));
  EXPECT_TRUE(Has<QPlainTextEdit>(&form, "memoTrad"));
  EXPECT_TRUE(Has<QStatusBar>(&form, "BarreEtat"));
  EXPECT_TRUE(Has<QLabel>(&form, "RActuel"));
  EXPECT_TRUE(Has<QLabel>(&form, "RoundedProjet"));
  EXPECT_TRUE(Has<QSpinBox>(&form, "MaxModif"));
  EXPECT_TRUE(Has<QTabBar>(&form, "TabNoSource"));
  EXPECT_TRUE(Has<QToolBar>(&form, "barre_nosource"));
  EXPECT_TRUE(Has<QShortcut>(&form, "HotF1"));
  EXPECT_TRUE(Has<QMenuBar>(&form, "MainMenu"));
  EXPECT_TRUE(Has<QWidget>(&form, "FRibbon"));
  EXPECT_TRUE(Has<QTabBar>(&form, "tabRibbon"));

  // The state after creation: no project shown, so no topic views yet.
  EXPECT_FALSE(form.EditorViews().Flatpage->isEnabled());
  // Tab 1 of Flatpage stays hidden with an empty label while no project is shown.
  EXPECT_FALSE(form.EditorViews().Flatpage->isTabVisible(1));
  EXPECT_EQ(form.EditorViews().Flatpage->tabText(1), "");
  EXPECT_FALSE(form.GlobalView().classeur->isTabVisible(2));
  EXPECT_EQ(form.GlobalView().classeur->currentIndex(), 0);
  EXPECT_EQ(form.GlobalView().FlatNav->currentIndex(), 0);
  EXPECT_TRUE(form.FirstActivation);
  EXPECT_TRUE(form.HtmlView().tidymemo->isReadOnly());
  EXPECT_EQ(form.EditorStrips().gridNBas->horizontalHeaderItem(0)->text(), " Id");
  EXPECT_EQ(form.EditorStrips().gridNBas->horizontalHeaderItem(1)->text(), " Texte");
  EXPECT_EQ(form.EditorStrips().gridNBas->columnWidth(0), 50);
  // Five columns for a screen up to 800 pixels wide and seven from 801 on, the same split
  // LibraryGridColumns is tested for below; a 1920-pixel screen gives 7.
  EXPECT_EQ(form.GlobalView().grid_bibli->columnCount(), form.screen()->geometry().width() < 801 ? 5 : 7);
  // Before any project, the markup editor is the source editor, both on the form and in
  // MainFormControls.
  EXPECT_EQ(form.CurrentMarkupEditor, form.EditorViews().Page);
  EXPECT_EQ(MainFormControls().Page, form.EditorViews().Page);
  EXPECT_EQ(form.ParagraphCodes[0], "<<ALIGNE:Gauche>>");
  EXPECT_EQ(form.ParagraphCodes[4], "<<INTACT>>");
  // LastComponents starts with five buttons, and Add ignores a button it already holds, so adding
  // compo[0] leaves the count at 5.
  EXPECT_EQ(form.LastComponents->Count(), 5);
  form.LastComponents->Add(form.RibbonHost().compo[0]);
  EXPECT_EQ(form.LastComponents->Count(), 5) << "a button already there is not added again";
  // Panel30's tag holds a third of the screen height by integer division: 1080 gives 360, 1050
  // gives 350.
  EXPECT_EQ(TagOf(form.EditorStrips().Panel30), form.screen()->geometry().height() / 3);
  // These strips, ribbon buttons and the engine choice all start hidden.
  for (QWidget* hidden : std::initializer_list<QWidget*>{
           form.EditorStrips().todopanel, form.EditorStrips().pNotes, form.EditorStrips().pcomposants,
           form.RibbonHost().BoutonRemplacer, form.RibbonHost().BoutonChercher, form.RibbonHost().sbtcouper,
           form.HtmlView().label_moteur, form.HtmlView().moteur}) {
    EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
  }
  // Construction installs the idle handler and makes HelpStack the global stack of help topics.
  EXPECT_TRUE(HasIdleHandler());
  EXPECT_EQ(HelpTopics(), form.HelpStack.get());
  // The product tab's page puts its help page over the program's main one.
  EXPECT_EQ(HelpTopics()->CurrentHelpTopic, "html/varnel.htm");
  // Popping the product tab's page uncovers kMainHelpPage beneath it, which shows the order of the
  // stack.
  HelpTopics()->PopTopic();
  EXPECT_EQ(HelpTopics()->CurrentHelpTopic, kMainHelpPage);
}

// Every data folder that the main window makes in the work folder.
void ExpectDataFolders(const std::string& workFolder) {
  // Nested paths such as MODELES.VRN/PROJETS also prove that their parent folders exist.
  for (const char* folder : {"ARCHIVES.VRN", "MODELES.VRN/PROJETS", "IMAGES.VRN", "DATABASE.VRN", "SYSTEM.VRN/SCRIPT",
                             "SYSTEM.VRN/CSS", "NOTES.VRN"}) {
    EXPECT_TRUE(DirectoryExists(workFolder + folder)) << folder;
  }
}

// Portable mode turns on only for an argument exactly equal to "-p", at any position; "-P" and
// "--p" do not count. In portable mode the program folder is the work folder. Either way, that
// folder is written to CONFIG as Chemin Tebrix.
TEST_F(MainFormFixture, WorkFolderIsTheDataFolderUnlessExactlyDashP) {
  const struct {
    QStringList arguments;
    bool portable;
  } cases[] = {
      {{}, false},
      {{"-P"}, false},
      {{"--p"}, false},
      {{"-p"}, true},
      {{"projet.TBX", "-p"}, true},
      {{"-x", "-p", "-y"}, true},
  };
  for (const auto& c : cases) {
    // Labels any failure with the arguments of the case.
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    TMainForm& form = MakeForm(c.arguments);
    EXPECT_EQ(PortableMode, c.portable);
    EXPECT_EQ(WorkFolder(), c.portable ? programFolder_ : workFolder_);
    ExpectDataFolders(WorkFolder());
    EXPECT_EQ(DiskValue("CONFIG", "Chemin Tebrix"), WorkFolder());
    (void)form;
    // Destroys this case's form before the next MakeForm builds another, since the assignment
    // would release it only after the new one exists.
    form_.reset();
  }
}

TEST_F(MainFormFixture, FirstStartInstallsTheDataOnceAndStartsAgain) {
  // Removing both markers of an installed work folder makes the form treat this run as a first
  // start. The install folder supplies the script and a varnel.ini.start whose LTAB=6 must reach
  // the application INI.
  DeleteFile(workFolder_ + "version.txt");
  DeleteFile(workFolder_ + "SYSTEM.VRN/SCRIPT/autotitre.spr");
  WriteBytes(dataFolder_ + "SYSTEM.VRN/SCRIPT/autotitre.spr", "script");
  WriteBytes(dataFolder_ + "varnel.ini.start", "[CONFIG]\r\nLTAB=6\r\n");
  TMainForm& first = MakeForm();
  // The installing run calls the Restart callback once and reports that a restart was requested.
  EXPECT_EQ(restarts_, 1);
  EXPECT_TRUE(first.RestartRequested());
  EXPECT_EQ(ReadBytes(workFolder_ + "SYSTEM.VRN/SCRIPT/autotitre.spr"), "script");
  EXPECT_EQ(DiskValue("CONFIG", "LTAB"), "6");
  // The work folder is complete before the run that installed it ends,
  // whatever becomes of the next one.
  ExpectDataFolders(workFolder_);
  form_.reset();

  // The second run finds the work folder installed, so it neither installs nor restarts. It opens
  // with the project, the application INI and the main topic wired together, and the copied LTAB=6
  // sets the editor's tab width.
  TMainForm& second = MakeForm();
  EXPECT_EQ(restarts_, 1) << "the data is installed once";
  EXPECT_FALSE(second.RestartRequested());
  EXPECT_EQ(second.EditorViews().Page->tabWidth(), 6);
  ASSERT_NE(VrProject(), nullptr);
  EXPECT_EQ(VrProject(), second.Project.get());
  EXPECT_EQ(GetAppIni(), VrProject()->AppIni.get());
  EXPECT_EQ(second.MainTopic, second.OwnTopic.get());
  // The default styles are there.
  EXPECT_EQ(DiskValue("STYLES", "Normal"), "Arial,10,0,-");
  EXPECT_EQ(DiskValue("STYLES", "_NUMBER_"), "-,-,146,-");
}

TEST_F(MainFormFixture, WithoutConfigEveryDefaultAppliesAndIsWrittenBack) {
  // The INI holds only an unrelated section, so every CONFIG value falls back to its default, and
  // the unrelated key must survive the form's writes.
  WriteAppIni("[Autre]\r\nx=1\r\n");
  TMainForm& form = MakeForm();
  const TMainSettings& s = form.Settings;
  EXPECT_FALSE(s.GreyedOverlay());
  EXPECT_TRUE(s.HelpContext);
  EXPECT_EQ(KnownProjectCount, 0);
  EXPECT_EQ(s.LastScript, "monscript.spr");
  EXPECT_EQ(s.LastMenu, "menu.mnu");
  EXPECT_EQ(s.LastList, "liste.lst");
  EXPECT_EQ(s.LastTemplate, "template.tvr");
  EXPECT_EQ(form.EditorViews().Page->tabWidth(), 4);
  EXPECT_EQ(form.TreePanel().IndexRubrique->font().family(), "Tahoma");
  EXPECT_EQ(form.TreePanel().IndexRubrique->font().pointSize(), 12);
  EXPECT_EQ(s.TranslatorKey, "");
  EXPECT_EQ(s.TitleSeparator(), '$');
  // The maximum of modified topics and its spin box agree on the default of 10.
  EXPECT_EQ(form.MaxModified, 10);
  EXPECT_EQ(form.TreePanel().MaxModif->value(), 10);
  EXPECT_FALSE(s.AutoRestorePoints);
  EXPECT_EQ(s.RestoreMinutes, 0);
  EXPECT_EQ(s.MaxRestorePoints, 50);
  ASSERT_NE(DialogFont, nullptr);
  EXPECT_EQ(DialogFont->family(), "Arial");
  EXPECT_EQ(DialogFont->pointSize(), 8);
  EXPECT_TRUE(form.cmdInfoBulles->isChecked());
  EXPECT_TRUE(form.AutoMenuObjet->isChecked());
  EXPECT_EQ(s.GridX, 20);
  EXPECT_EQ(s.GridY, 20);
  EXPECT_EQ(s.GridColor, 0xE2E2E2);
  EXPECT_TRUE(s.Syntax);
  EXPECT_TRUE(s.AutoBackup);
  EXPECT_FALSE(s.PasteRtf);
  EXPECT_TRUE(s.Correction);
  EXPECT_EQ(s.GlobalViewTag, 0);
  EXPECT_EQ(form.EditorViews().Flatpage->currentIndex(), 0);
  // Hover opening of the ribbon is on by default.
  EXPECT_TRUE(form.Ribbon->HoverActivation());

  // Written at start: the work folder, and the one engine of the preview.
  EXPECT_EQ(DiskValue("CONFIG", "Chemin Tebrix"), WorkFolder());
  EXPECT_EQ(DiskValue("CONFIG", "HTML-ENGINE"), "IE");
  EXPECT_EQ(DiskValue("Autre", "x"), "1");

  // Written when the window closes.
  form.close();
  EXPECT_EQ(DiskValue("CONFIG", "SYNTAX"), "1");
  EXPECT_EQ(DiskValue("CONFIG", "Auto backup"), "1");
  EXPECT_EQ(DiskValue("CONFIG", "Coller Rtf"), "0");
  EXPECT_EQ(DiskValue("CONFIG", "Auto clic"), "0");
  EXPECT_EQ(DiskValue("CONFIG", "Masquer barres"), "0");
  EXPECT_EQ(DiskValue("CONFIG", "lastspr"), "monscript.spr");
  EXPECT_EQ(DiskValue("CONFIG", "lasttemp"), "template.tvr");
  EXPECT_EQ(DiskValue("CONFIG", "HelpContext"), "1");
  EXPECT_EQ(DiskValue("CONFIG", "Vue particulière"_a), "0");
  EXPECT_EQ(DiskValue("CONFIG", "Vue globale"), std::to_string(form.GlobalView().pn_Vue_Globale->width()));
  EXPECT_EQ(DiskValue("CONFIG", "HNotes"), std::to_string(form.EditorStrips().pNotes->height()));
}

TEST_F(MainFormFixture, StoredSettingsReachTheWindow) {
  // Each stored CONFIG value overrides its default. LTAB=8 sets the tab width, maxmodif=25 the
  // spin box, "Vue particulière"=1 selects Flatpage view 1, and RIBBON-HOVER=0 turns hover opening
  // off.
  WriteAppIni(
      "[CONFIG]\r\nLTAB=8\r\nmaxmodif=25\r\nFont dlg name=Courier\r\nFont dlg size=11\r\nRRTitre=\r\n"
      "INFOBULLE=0\r\nMenu objets automatique=0\r\nVue globale=333\r\nHNotes=77\r\n" +
      "Vue particulière=1\r\n"_a + "RIBBON-HOVER=0\r\nChemin Tebrix=/ailleurs/\r\nCT. Navig.=16\r\n" +
      "[Projets]\r\nNombre de Projets=3\r\n[Web Options]\r\nBING=clef\r\n[STYLES]\r\nNormal=Verdana,9,0,-\r\n");
  TMainForm& form = MakeForm();
  EXPECT_EQ(form.EditorViews().Page->tabWidth(), 8);
  EXPECT_EQ(form.TreePanel().MaxModif->value(), 25);
  EXPECT_EQ(DialogFont->family(), "Courier");
  EXPECT_EQ(DialogFont->pointSize(), 11);
  EXPECT_EQ(form.Settings.TitleSeparator(), '\0') << "an empty RRTitre leaves no separator";
  EXPECT_FALSE(form.cmdInfoBulles->isChecked());
  EXPECT_FALSE(form.AutoMenuObjet->isChecked());
  EXPECT_EQ(form.GlobalView().pn_Vue_Globale->width(), 333);
  EXPECT_EQ(form.EditorStrips().pNotes->height(), 77);
  EXPECT_EQ(form.EditorViews().Flatpage->currentIndex(), 1);
  EXPECT_FALSE(form.Ribbon->HoverActivation());
  // "Nombre de Projets" in the Projets section sets the global KnownProjectCount.
  EXPECT_EQ(KnownProjectCount, 3);
  EXPECT_EQ(form.Settings.TranslatorKey, "clef");
  EXPECT_EQ(form.TreePanel().IndexRubrique->palette().color(QPalette::Text), QColor(Qt::white));
  EXPECT_EQ(DiskValue("CONFIG", "Chemin Tebrix"), WorkFolder()) << "a path that differs is replaced";
  EXPECT_EQ(DiskValue("STYLES", "Normal"), "Verdana,9,0,-") << "a style already there stays";
  EXPECT_EQ(DiskValue("STYLES", "Titre 1"), "Arial,18,0,G") << "a missing style is added";
}

TEST_F(MainFormFixture, RibbonHeightFollowsThePinnedSetting) {
  for (bool pinned : {false, true}) {
    SCOPED_TRACE(pinned);
    WriteAppIni(std::string("[CONFIG]\r\nRIBBON-FIXE=") + (pinned ? "1" : "0") + "\r\n");
    TMainForm& form = MakeForm();
    const int dpi = form.logicalDpiY();
    // The full height is 120 pixels at 96 dpi, scaled and rounded: (96 × 120 + 48) / 96 = 120, and
    // at 144 dpi (17280 + 48) / 96 = 180. A pinned ribbon shows at full height, an unpinned one as
    // its tab row only.
    EXPECT_EQ(form.Ribbon->FullHeight, (dpi * 120 + 48) / 96);
    const int expected = pinned ? form.Ribbon->FullHeight : form.Ribbon->TabRowHeight();
    EXPECT_EQ(form.Ribbon->Height(), expected);
    EXPECT_EQ(form.RibbonHost().pnribbon->height(), expected);
    // Frees this form before the next pass makes another.
    form_.reset();
  }
}

TEST_F(MainFormFixture, DetachedMenuShortcutsNeverActButTheEditorsDoWithFocus) {
  TMainForm& form = MakeForm();
  // Set after construction but before show, which is early enough because the offer comes with the
  // first activation.
  NoNewProjectOffer();
  form.EditorViews().Flatpage->setEnabled(true);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // Without a project the source editor is disabled; the shortcuts are what is tested here.
  form.EditorViews().Flatpage->setEnabled(true);
  form.EditorViews().Page->setEnabled(true);
  QSignalSpy paste(form.collerimg, &QAction::triggered);
  QSignalSpy redoMenu(form.mnRedo, &QAction::triggered);
  QSignalSpy redoPopup(form.popredo, &QAction::triggered);
  form.TreePanel().IndexRubrique->setFocus();
  // Ctrl+Shift+V and Ctrl+Shift+Z sent to the tree must trigger neither the image paste, the
  // menu's redo nor the popup's redo, even though collerimg still carries Ctrl+Shift+V as its
  // shortcut.
  QTest::keyClick(form.TreePanel().IndexRubrique, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(form.TreePanel().IndexRubrique, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(paste.count(), 0);
  EXPECT_EQ(redoMenu.count(), 0);
  EXPECT_EQ(redoPopup.count(), 0) << "the editor's menu acts only while the editor has the focus";
  EXPECT_EQ(form.collerimg->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  form.EditorViews().Page->setFocus();
  // With the editor focused, the same Ctrl+Shift+Z reaches the popup's redo once while the menu's
  // redo stays silent. The detached menu is not shown and is not the window's menu widget.
  QTest::keyClick(form.EditorViews().Page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(redoPopup.count(), 1);
  EXPECT_EQ(redoMenu.count(), 0);
  EXPECT_FALSE(form.DetachedMenu()->isVisible());
  EXPECT_EQ(form.menuWidget(), nullptr);
}

// A help viewer that notes the pages asked for.
struct NotingViewer : THookHelpSystem {
  // Collects page names as given and contexts as "#" followed by the number, so that every request
  // can be compared in order with one vector.
  std::vector<std::string> shown;
  std::string HelpFile() const override { return ""; }
  void ShowTopic(const std::string& page) override { shown.push_back(page); }
  void ShowContext(int context) override { shown.push_back("#" + std::to_string(context)); }
  void ShowSearch() override {}
  void ShowContents() override {}
  void ShowIndex() override {}
};

TEST_F(MainFormFixture, F1ShowsTheProgramsHelpPage) {
  WriteBytes(programFolder_ + "aide/html/introduction.htm", "<html><body>Introduction</body></html>");
  WriteBytes(programFolder_ + "aide/html/varnel.htm", "<html><body>Varnel</body></html>");
  TMainForm& form = MakeForm();
  NoNewProjectOffer();
  // The help folder is aide/ under the program folder, where the two pages were just written.
  EXPECT_EQ(form.HelpFileName, programFolder_ + "aide/");
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_F1);
  ASSERT_NE(form.HelpHook->Window(), nullptr);
  EXPECT_TRUE(form.HelpHook->Window()->isVisible());
  // The page of the ribbon's tab shown (the product tab) is the one F1 shows.
  EXPECT_EQ(form.HelpHook->Browser()->CurrentUrl, "file://" + FsPath(programFolder_ + "aide/html/varnel.htm").string());

  // A dialog's page on the stack is what F1 shows while it is there.
  form.HelpStack->PushTopic("html/champ.htm");
  form.ShowHelp();
  EXPECT_NE(form.HelpHook->Browser()->CurrentUrl.find("data:text/html"), std::string::npos)
      << "a missing page shows a notice";
  form.HelpStack->PopTopic();
  form.ShowHelp();
  EXPECT_NE(form.HelpHook->Browser()->CurrentUrl.find("varnel.htm"), std::string::npos);
  form.HelpHook->Window()->close();
}

TEST_F(MainFormFixture, CreatingTheMainWindowBuildsTheMacroCatalogue) {
  MakeForm();
  // The catalogue has nine tabs, the first named Boutons and the last Divers.
  ASSERT_EQ(MacroCatalogue().size(), 9u);
  EXPECT_EQ(MacroCatalogue()[0].Tab, "Boutons");
  EXPECT_EQ(MacroCatalogue()[8].Tab, "Divers");
}

TEST_F(MainFormFixture, HelpPaneActsOnInterceptedLinksOnly) {
  TMainForm& form = MakeForm();
  NotingViewer viewer;
  // Help requests from the pane now go to the noting viewer instead of a real window.
  form.HelpStack->HelpSystem = &viewer;
  ASSERT_TRUE(form.HelpBrowser);
  EXPECT_TRUE(form.HelpBrowser->RecordLinks);
  // BeforeNavigate returns true for an address it intercepts, and "vadude:KEY" leads to the
  // keywords page. The short wait lets the event loop run any deferred display before the check.
  EXPECT_TRUE(form.HelpBrowser->BeforeNavigate("vadude:KEY"));
  QTest::qWait(50);
  EXPECT_EQ(viewer.shown, std::vector<std::string>{"html/mots_clefs.htm"});
  // An ordinary navigation afterwards does not show the last link's page again.
  EXPECT_FALSE(form.HelpBrowser->BeforeNavigate("file:///tmp/page.htm"));
  QTest::qWait(50);
  EXPECT_EQ(viewer.shown.size(), 1u);
  // The viewer is a local object, so the stack is pointed back at the form's own hook before the
  // viewer goes out of scope while the form lives on.
  form.HelpStack->HelpSystem = form.HelpHook.get();
}

TEST_F(MainFormFixture, IdlePassHidesTheTopicButtonOnTheEditingTab) {
  TMainForm& form = MakeForm();
  form.TopicBar().RoundedTopic->show();
  // Zeroing LastIdleTick lets this pass run whatever the time. The next call comes at once and
  // falls inside the 500 ms gap.
  form.LastIdleTick = 0;
  form.MainIdle();
  EXPECT_TRUE(form.TopicBar().RoundedTopic->isHidden());
  // Within 500 ms of the last pass nothing is done.
  form.TopicBar().RoundedTopic->show();
  form.MainIdle();
  EXPECT_FALSE(form.TopicBar().RoundedTopic->isHidden());
}

// Dialogs and commands outside the window reach it through its door, which
// the window holds for exactly its own life.
TEST_F(MainFormFixture, TheWindowAnswersThroughItsDoorForItsLifetime) {
  // The offer is turned off before the form exists; until then the door has no dialog parent.
  NoNewProjectOffer();
  EXPECT_EQ(MainWindowCommands().DialogParent(), nullptr);
  TMainForm& form = MakeForm();
  // The door is the global TMainWindowCommands. While the form lives, it hands out the form itself
  // and the source editor as both editors.
  TMainWindowCommands& door = MainWindowCommands();
  EXPECT_EQ(door.DialogParent(), &form);
  EXPECT_EQ(door.SourceEditor(), form.EditorViews().Page);
  EXPECT_EQ(door.MarkupEditor(), form.EditorViews().Page);
  EXPECT_FALSE(door.IsProjectOpen());
  EXPECT_EQ(door.CompileIni(), nullptr);
  EXPECT_EQ(door.TopicView(), 0);
  door.ShowTopicView(2);
  EXPECT_EQ(form.EditorViews().Flatpage->currentIndex(), 2);
  // Flatpage's count is one past its last index, so that view is refused and the current view
  // stays 2.
  door.ShowTopicView(form.EditorViews().Flatpage->count());
  EXPECT_EQ(door.TopicView(), 2) << "a view the window lacks changes nothing";
  door.ShowTopicView(0);
  // The help compilers' status line lands in the window's status bar.
  TDialogHelpBuildView build;
  build.SetStatusText(Utf8ToAnsi("Compilation terminée"));
  EXPECT_EQ(form.StatusPanel().BarreEtat->currentMessage(), QStringLiteral("Compilation terminée"));

  form_.reset();
  // Once the form is gone, MainWindowCommands returns a different, empty door: null parent and
  // editor, view -1, and a failed OpenProject.
  TMainWindowCommands& gone = MainWindowCommands();
  EXPECT_NE(&gone, &door);
  EXPECT_EQ(gone.DialogParent(), nullptr);
  EXPECT_EQ(gone.SourceEditor(), nullptr);
  EXPECT_EQ(gone.TopicView(), -1);
  EXPECT_FALSE(gone.OpenProject(workFolder_ + "absent.tbx"));
  build.SetStatusText(Utf8ToAnsi("sans fenêtre"));  // nowhere to show it, and no fault
}

TEST_F(MainFormFixture, AnotherActiveFormGetsTheButtonColoursUnlessTagged) {
  TMainForm& form = MakeForm();
  NoNewProjectOffer();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // Tag 0 is an ordinary dialog, and tag 666 marks a form that ActiveFormChanged leaves unstyled.
  // A button tagged -7 keeps an empty style sheet either way, and F1 stays enabled.
  for (int tag : {0, 666}) {
    SCOPED_TRACE(tag);
    QWidget dialog;
    SetTag(&dialog, tag);
    auto* plain = new QToolButton(&dialog);
    auto* own = new QToolButton(&dialog);
    SetTag(own, -7);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    form.ActiveFormChanged();
    EXPECT_EQ(plain->styleSheet().isEmpty(), tag == 666) << "a form tagged 666 is left alone";
    EXPECT_TRUE(own->styleSheet().isEmpty()) << "a button tagged -7 keeps its colours";
    EXPECT_TRUE(form.HotF1->isEnabled());
  }
}

TEST_F(MainFormFixture, SplitterResizesItsPanelAndIdleFoldsAHoveringRibbon) {
  TMainForm& form = MakeForm();
  NoNewProjectOffer();
  form.setGeometry(0, 0, 1000, 700);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const int before = form.GlobalView().pn_Vue_Globale->width();
  // The drag is a press at the grip's centre, one synthetic move 40 pixels left with the left
  // button held, and a release there. The global view must shrink by exactly those 40 pixels.
  const QPoint grip = form.GlobalView().Splitter1->rect().center();
  QTest::mousePress(form.GlobalView().Splitter1, Qt::LeftButton, Qt::NoModifier, grip);
  QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(-40, 0)),
                   form.GlobalView().Splitter1->mapToGlobal(QPointF(grip + QPoint(-40, 0))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.GlobalView().Splitter1, &move);
  QTest::mouseRelease(form.GlobalView().Splitter1, Qt::LeftButton, Qt::NoModifier, grip + QPoint(-40, 0));
  EXPECT_EQ(form.GlobalView().pn_Vue_Globale->width(), before - 40);

  // The ribbon opened over the window by the pointer folds back once the pointer is elsewhere.
  ASSERT_LT(form.RibbonHost().pnribbon->height(), form.Ribbon->FullHeight);
  // Expand opens the ribbon fully. After the pointer moves to (500, 600) in the window, the next
  // idle pass folds it back to the tab row.
  form.Ribbon->Expand();
  EXPECT_EQ(form.Ribbon->Height(), form.Ribbon->FullHeight);
  QCursor::setPos(form.mapToGlobal(QPoint(500, 600)));
  form.MainIdle();
  EXPECT_EQ(form.Ribbon->Height(), form.Ribbon->TabRowHeight());
}

TEST(MainSettingsTest, LibraryGridColumnsByScreenWidth) {
  // 800 still gets the narrow layout; the switch to seven columns comes at 801.
  EXPECT_EQ(LibraryGridColumns(640), 5);
  EXPECT_EQ(LibraryGridColumns(800), 5);
  EXPECT_EQ(LibraryGridColumns(801), 7);
  EXPECT_EQ(LibraryGridColumns(1920), 7);
}

TEST(MainSettingsTest, NoIniGivesTheDefaultsAndWritesNothing) {
  // With no INI, the defaults come from the two sizes passed in: half of the 1000 width gives 500
  // for the global view, and 90 becomes the notes height. Writing with a null INI must complete
  // without effect.
  const TMainSettings s = ReadMainSettings(nullptr, 1000, 90);
  EXPECT_EQ(s.GlobalViewWidth, 500);
  EXPECT_EQ(s.NotesHeight, 90);
  EXPECT_EQ(s.TitleSeparator(), '$');
  WriteMainSettings(nullptr, s);
}

}  // namespace

namespace {

// Hiding the global view stores its width, here 300, in sepaVue's tag and sets the width to 0.
// FormClose writes the tag as "Vue globaletag", so the next start opens hidden, and a click brings
// back 300 and clears the tag.
TEST_F(MainFormFixture, HiddenGlobalViewStaysHiddenAcrossARestartAndComesBack) {
  WriteAppIni("[CONFIG]\r\nVue globale=300\r\n");
  NoNewProjectOffer();
  {
    TMainForm& form = MakeForm();
    EXPECT_EQ(form.GlobalView().pn_Vue_Globale->width(), 300);
    form.GlobalView().sepaVue->click();
    EXPECT_EQ(form.GlobalView().pn_Vue_Globale->width(), 0);
    EXPECT_EQ(TagOf(form.GlobalView().sepaVue), 300);
    form.FormClose();
    form_.reset();
  }
  EXPECT_EQ(DiskValue("CONFIG", "Vue globaletag"), "300");
  TMainForm& again = MakeForm();
  EXPECT_EQ(again.GlobalView().pn_Vue_Globale->width(), 0);
  again.GlobalView().sepaVue->click();
  EXPECT_EQ(again.GlobalView().pn_Vue_Globale->width(), 300);
  EXPECT_EQ(TagOf(again.GlobalView().sepaVue), 0);

  // Hidden with no width kept: it still comes back.
  again.GlobalView().sepaVue->click();
  // With the tag forced to 0 while the view is hidden, the next click still gives the view a
  // positive width instead of leaving it at 0.
  SetTag(again.GlobalView().sepaVue, 0);
  again.GlobalView().sepaVue->click();
  EXPECT_GT(again.GlobalView().pn_Vue_Globale->width(), 0);
}

}  // namespace

namespace {

TEST_F(MainFormFixture, PageSourceShowsThePageWithTidysVerdict) {
  NoNewProjectOffer();
  WriteBytes(workFolder_ + "tidy-standard-settings.txt", "wrap: 0\n");
  TMainForm& form = MakeForm();
  struct TCase {
    const char* page;
    const char* info;
    const char* lastLine;  // the memo's last line, or its start
  };
  const TCase cases[] = {
      {"<!DOCTYPE html><html><head><title>t</title></head><body><p>a<foo>z</foo></p><img src=\"a.png\"></body></html>",
       "1 erreur / 3 avertissements", "00001:00077 (avertissement) <img> lacks \"alt\" attribute"},
      {"<!DOCTYPE html><html><head><title>t</title></head><body><p>a</p></body></html>",
       "0 erreur / 0 avertissement", "0"},
  };
  for (const TCase& c : cases) {
    const std::string file = dir / "page.htm";
    WriteBytes(file, c.page);
    form.ShowPageSource(file);
    EXPECT_EQ(form.HtmlView().tidy_info->text().toStdString(), c.info);
    const QStringList memo = form.HtmlView().tidymemo->toPlainText().split('\n');
    EXPECT_EQ(memo.last().toStdString(), c.lastLine);
    EXPECT_TRUE(form.HtmlView().sourcehtml->text().contains("<title>t</title>"));
    EXPECT_EQ(form.HtmlView().HtmlSourcePath, file);
  }
  // A page that is not there changes nothing.
  form.ShowPageSource(dir / "absent.htm");
  EXPECT_EQ(form.HtmlView().HtmlSourcePath, dir / "page.htm");
  // Levels Tidy does not have make no line.
  form.HtmlView().tidymemo->clear();
  form.TidyReport(9, 1, 1, "x");
  EXPECT_TRUE(form.HtmlView().tidymemo->toPlainText().isEmpty());
}

}  // namespace

namespace {

TEST_F(MainFormFixture, PdfTabIsNeverSilent) {
  NoNewProjectOffer();
  TMainForm& form = MakeForm();
  form.show();
  // No topic shown: back to "Édition".
  form.EditorViews().Flatpage->setCurrentIndex(3);
  EXPECT_EQ(form.EditorViews().Flatpage->currentIndex(), 0);
  // The fall back to the first view also means no PDF viewer is created.
  EXPECT_EQ(form.PdfView().PdfViewer, nullptr);
}

}  // namespace

namespace {

// The splitter between the views stops short of the window's right edge (a
// drag leaves 50 pixels of the window to the other view); the middle button
// gives both views the same width; the ribbon keeps its rule when the window
// is resized.
TEST_F(MainFormFixture, SplitterReachEqualisingAndResize) {
  TMainForm& form = MakeForm();
  NoNewProjectOffer();
  form.setGeometry(0, 0, 1000, 700);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Presses at the splitter's centre, sends one move by the given pixels with the left button
  // held, and releases there.
  const auto drag = [&form](int by) {
    const QPoint grip = form.GlobalView().Splitter1->rect().center();
    QTest::mousePress(form.GlobalView().Splitter1, Qt::LeftButton, Qt::NoModifier, grip);
    const QPointF to(grip + QPoint(by, 0));
    QMouseEvent move(QEvent::MouseMove, to, form.GlobalView().Splitter1->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form.GlobalView().Splitter1, &move);
    QTest::mouseRelease(form.GlobalView().Splitter1, Qt::LeftButton, Qt::NoModifier, to.toPoint());
  };
  // A 3000-pixel drag overshoots and is clamped, so in a 1000-pixel window the global view gets
  // 950.
  drag(3000);
  EXPECT_EQ(form.GlobalView().pn_Vue_Globale->width(), form.width() - 50);

  form.GlobalView().sepa_Middle->click();
  // Equalising splits what the splitter leaves: a 1000-pixel window with a 5-pixel splitter gives
  // (1000 - 5) / 2 = 497.
  EXPECT_EQ(form.GlobalView().pn_Vue_Globale->width(), (form.width() - form.GlobalView().Splitter1->width()) / 2);
  // Hidden, then equalised: shown, and the next click hides it again.
  form.GlobalView().sepaVue->click();
  ASSERT_EQ(form.GlobalView().pn_Vue_Globale->width(), 0);
  form.GlobalView().sepa_Middle->click();
  // Equalising a hidden view shows it at the half width, and that width is then the one sepaVue
  // hides and brings back.
  const int half = form.GlobalView().pn_Vue_Globale->width();
  EXPECT_EQ(half, (form.width() - form.GlobalView().Splitter1->width()) / 2);
  form.GlobalView().sepaVue->click();
  EXPECT_EQ(form.GlobalView().pn_Vue_Globale->width(), 0);
  form.GlobalView().sepaVue->click();
  EXPECT_EQ(form.GlobalView().pn_Vue_Globale->width(), half);

  // A smaller window: the splitter's reach follows it; an opened ribbon folds.
  form.resize(800, 600);
  QApplication::processEvents();
  drag(3000);
  EXPECT_EQ(form.GlobalView().pn_Vue_Globale->width(), form.width() - 50);
  // A ribbon opened by Expand folds to its tab row on the next resize, and pnribbon follows its
  // height.
  form.Ribbon->Expand();
  form.resize(900, 600);
  QApplication::processEvents();
  EXPECT_EQ(form.Ribbon->Height(), form.Ribbon->TabRowHeight());
  EXPECT_EQ(form.RibbonHost().pnribbon->height(), form.Ribbon->Height());
}

TEST_F(MainFormFixture, AreaAtPointNamesTheControlUnderThePointer) {
  TMainForm& form = MakeForm();
  NoNewProjectOffer();
  form.setGeometry(0, 0, 1000, 700);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // The source editor's page is selected so that Page is shown and its centre lies on it.
  form.EditorViews().TabEdition->setCurrentIndex(1);  // the source editor
  const auto centre = [](QWidget* w) { return w->mapToGlobal(w->rect().center()); };
  // The grid's centre is read with its tab shown and events processed, and the tree's centre
  // likewise with tab 0.
  form.GlobalView().classeur->setCurrentIndex(1);
  QApplication::processEvents();
  const QPoint grid = centre(form.GlobalView().grid_bibli);
  form.GlobalView().classeur->setCurrentIndex(0);
  QApplication::processEvents();
  const QPoint tree = centre(form.TreePanel().IndexRubrique);
  struct TCase {
    int global;
    QPoint at;
    int area;
  };
  // Area codes as the test expects them: 4 for the source editor, 3 for the topic tree, 2 for the
  // library grid, and 5 for the ribbon and the status bar.
  const TCase cases[] = {
      {0, centre(form.EditorViews().Page), 4}, {0, tree, 3},  {1, grid, 2},
      {0, centre(form.RibbonHost().pnribbon), 5}, {0, centre(form.StatusPanel().BarreEtat), 5},
  };
  for (const TCase& c : cases) {
    form.GlobalView().classeur->setCurrentIndex(c.global);
    QApplication::processEvents();
    EXPECT_EQ(form.AreaAtPoint(c.at), c.area) << c.at.x() << "," << c.at.y() << " tab " << c.global;
  }
  // The source editor's place on another view is not the editor.
  const QPoint editor = centre(form.EditorViews().Page);
  // With Flatpage on view 1 the editor no longer lies under that point, and the area reads 5, as
  // for the ribbon.
  form.EditorViews().Flatpage->setCurrentIndex(1);
  EXPECT_EQ(form.AreaAtPoint(editor), 5);
}

}  // namespace

namespace {

TEST_F(MainFormFixture, ViewingAWinHelpOutputSaysNoViewerIsConfigured) {
  NoNewProjectOffer();
  TMainForm& form = MakeForm();
  // Hiding the box first leaves no earlier message in it. With sbtViewHelp's tag set to 0, the
  // click reports that no WinHelp viewer is set up.
  VrMessageBox().HideBox();
  SetTag(form.RibbonHost().sbtViewHelp, 0);
  form.sbtViewHelpClick();
  EXPECT_EQ(VrMessageBox().info->text(), QString::fromUtf8("Aucun visualiseur WinHelp n'est configuré."));
  VrMessageBox().HideBox();
}

}  // namespace

namespace {

// The splitter dragged while the libraries are shown lays their grid out to
// its new width, a column per 118 pixels; on another tab the grid is left.
TEST_F(MainFormFixture, SplitterDragLaysTheShownLibraryGridOut) {
  TMainForm& form = MakeForm();
  NoNewProjectOffer();
  form.setGeometry(0, 0, 1200, 700);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const auto drag = [&form](int dx) {
    const QPoint grip = form.GlobalView().Splitter1->rect().center();
    QTest::mousePress(form.GlobalView().Splitter1, Qt::LeftButton, Qt::NoModifier, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(dx, 0)),
                     form.GlobalView().Splitter1->mapToGlobal(QPointF(grip + QPoint(dx, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.GlobalView().Splitter1, &move);
    QTest::mouseRelease(form.GlobalView().Splitter1, Qt::LeftButton, Qt::NoModifier, grip + QPoint(dx, 0));
  };
  // On tab 0 the grid is not shown, so a 300-pixel drag leaves its column count as it was.
  form.GlobalView().classeur->setCurrentIndex(0);
  const int columns = form.GlobalView().grid_bibli->columnCount();
  drag(300);
  EXPECT_EQ(form.GlobalView().grid_bibli->columnCount(), columns) << "not shown: left alone";

  form.GlobalView().classeur->setCurrentIndex(1);
  // On tab 1, each drag gives the grid one column per full 118 pixels of its width; a 500-pixel
  // grid gets 4.
  for (int dx : {-250, 240}) {
    drag(dx);
    ASSERT_GT(form.GlobalView().grid_bibli->width(), 118);
    EXPECT_EQ(form.GlobalView().grid_bibli->columnCount(), form.GlobalView().grid_bibli->width() / 118) << dx;
  }
}

// The ribbon's height after a resize: pinned, the full height, with the
// system's scroll-bar height added while the page's scroll range is smaller
// than the page; not pinned, the tab row alone.
TEST_F(MainFormFixture, ResizeGivesTheRibbonItsHeightWithTheScrollBarRule) {
  TMainForm& form = MakeForm();
  NoNewProjectOffer();
  form.setGeometry(0, 0, 1200, 700);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  TRibbon& ribbon = *form.Ribbon;
  ASSERT_NE(ribbon.ActivePage(), nullptr);
  const int bar = form.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  struct Case {
    bool pinned;
    int pageRange;  // 0: the page's own
    int height;     // -1: the full height, -2: the full height and the bar, -3: the tab row
  };
  // ScrollBarHeight is zeroed before each resize, so the value checked is the one this FormResize
  // sets. A page range of 0 adds the bar when the ribbon is pinned, and 5000 leaves it out.
  // Unpinned, the height is the tab row whatever the range, though ScrollBarHeight still follows
  // the range.
  const Case cases[] = {{true, 0, -2}, {true, 5000, -1}, {false, 0, -3}, {false, 5000, -3}};
  for (const Case& c : cases) {
    form.Project->RibbonFixed = c.pinned;
    ribbon.ActivePage()->setMinimumWidth(c.pageRange);
    ribbon.ScrollBarHeight = 0;
    form.FormResize();
    const int expected = c.height == -1 ? ribbon.FullHeight
                         : c.height == -2 ? ribbon.FullHeight + bar
                                          : ribbon.TabRowHeight();
    EXPECT_EQ(ribbon.Height(), expected) << c.pinned << " " << c.pageRange;
    EXPECT_EQ(form.RibbonHost().pnribbon->height(), expected) << c.pinned << " " << c.pageRange;
    EXPECT_EQ(ribbon.ScrollBarHeight, c.pageRange == 0 ? bar : 0) << c.pinned << " " << c.pageRange;
  }
}

}  // namespace
