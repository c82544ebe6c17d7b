/*
 * Tests the ribbon's publish page (TePublier) and insert page (TeInserer) against host doubles
 * that record each call as one text line. Each test drives a control by click, by key tip or
 * through a menu action, then compares the recorded calls, joined with " | ", to the expected
 * string. The insert tests share a fixture that builds a work folder in a temporary directory,
 * with a component catalogue INI and script files. The same control table is replayed in source
 * and visual mode by flipping the host's mode between passes. A single page is reused across
 * cases, so the log is cleared before each action.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "mainwindow/ribbon/insert_page.h"
#include "mainwindow/ribbon/publish_page.h"

namespace {

// Records every call of a page to the main window as one line.
class TRecorder {
 public:
  // One entry per host call, in call order; Click and Tip clear it first so Joined reflects a
  // single action.
  std::vector<std::string> Calls;
  void Add(const std::string& call) { Calls.push_back(call); }
  std::string Joined() const {
    std::string all;
    // Separators go only between entries, so {"before", "after"} gives "before | after" and an
    // empty log gives "".
    for (const std::string& c : Calls) all += (all.empty() ? "" : " | ") + c;
    return all;
  }
};

// Publish host double; PublishProject logs before it can throw, and ManageProfiles adds a name so
// the test can check that the page refreshes its profile box.
class TFakePublishHost : public TPublishPageHost {
 public:
  TRecorder Log;
  // The page puts "(defaut)" in front of these names, so "clients" is at index 1 and "interne" at
  // index 2.
  std::vector<std::string> Profiles{"clients", "interne"};
  std::string Language;
  // When set, publication throws after being logged, so the page's error path and profile reset
  // can be checked.
  bool FailPublication = false;
  // Starts false, so the "D" key tip is expected to log "debug on".
  bool Debug = false;

  void Run(const std::string& command) override { Log.Add("run " + command); }
  void ShowError(const std::string& text) override { Log.Add("error " + text); }
  std::vector<std::string> ProfileNames() override { return Profiles; }
  void ActivateProfile(const std::string& name) override { Log.Add("profile " + name); }
  void PublishProject(int output) override {
    Log.Add("publish " + std::to_string(output));
    if (FailPublication) throw std::runtime_error("compilateur absent");
  }
  void BeforePublication() override { Log.Add("before"); }
  void AfterPublication() override { Log.Add("after"); }
  // A fixed root that every expected folder path in FolderMenuPrefixes starts with.
  std::string ProjectFolder() override { return "/p/"; }
  // Empty by default; FolderMenuPrefixes expects no language segment in the path when it is empty.
  std::string LanguageCode() override { return Language; }
  bool WinHelp32() override { return true; }
  void OpenFolder(const std::string& path) override { Log.Add("folder " + path); }
  void ViewOutput(int kind) override { Log.Add("view " + std::to_string(kind)); }
  bool DebugMode() override { return Debug; }
  void SetDebugMode(bool on) override { Log.Add(on ? "debug on" : "debug off"); }
  void ManageProfiles() override {
    Log.Add("profiles");
    // The added name must appear in the page's box after the "gererprofil" click, at index 3.
    Profiles.push_back("nouveau");
  }
};

// Insert host double; Source decides which column of the control table applies, and the
// work-folder paths come from System.
class TFakeInsertHost : public TInsertPageHost {
 public:
  TRecorder Log;
  bool Source = true;
  std::string Selection;
  std::string System;  // "SYSTEM.VRN/" of the work folder
  std::string Project = "MONPROJET";
  // "autre" is a known project other than the open one, so ComponentCatalogue expects its
  // catalogue tab to be hidden.
  std::vector<std::string> Known{"AUTRE", "MONPROJET"};
  std::map<std::string, std::string> Scripts;  // name -> path

  void Run(const std::string& command) override { Log.Add("run " + command); }
  void ShowError(const std::string& text) override { Log.Add("error " + text); }
  bool SourceMode() override { return Source; }
  void Execute21(const std::string& argument) override { Log.Add("21 " + argument); }
  void SetComponentReference(const std::string& reference) override { Log.Add("ref " + reference); }
  void InsertEditorObject(const std::string& kind, const std::string& parameters) override {
    // An empty parameter string logs only the kind, as in "object 151".
    Log.Add("object " + kind + (parameters.empty() ? "" : " " + parameters));
  }
  void InsertMarkupInEditor(const std::string& markup) override { Log.Add("markup " + markup); }
  std::string SelectedText() override { return Selection; }
  void ReplaceSelection(const std::string& text) override { Log.Add("replace " + text); }
  // Only "video.spr" gets a different label, which is why the "avi" control in source mode logs
  // "ref film.spr".
  std::string ComponentLabel(const std::string& name) override { return name == "video.spr" ? "film.spr" : name; }
  // The single shared content "pied" is what "partage" inserts as "<<ROJ(:$pied)>>".
  std::vector<std::string> SharedContents() override { return {"pied"}; }
  std::string SystemFolder() override { return System; }
  std::string ProjectFolder() override { return System + "../projet/"; }
  std::string ProjectName() override { return Project; }
  std::vector<std::string> KnownProjects() override { return Known; }
  std::string ModelHelpFolder() override { return std::string(); }
  // Unknown names give an empty string.
  std::string FindScript(const std::string& name) override {
    const auto found = Scripts.find(name);
    return found == Scripts.end() ? std::string() : found->second;
  }
  void OpenDocument(const std::string& path) override { Log.Add("open " + path); }
  void ShowHelpPage(const std::string& page) override { Log.Add("help " + page); }
  void ComponentsChanged() override {}
};

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // ASSERT_TRUE leaves only this helper on failure; the file is closed when QFile goes out of
  // scope.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Clicks the page's control `name` and answers what the host recorded.
std::string Click(TeCustomForm& page, TRecorder& log, const char* name) {
  log.Calls.clear();
  auto* button = page.findChild<QToolButton*>(name);
  // A missing control yields a readable mismatch in EXPECT_EQ instead of a null dereference.
  if (button == nullptr) return "no control";
  button->click();
  return log.Joined();
}

// Types a key tip on the shown page and answers what the host recorded.
std::string Tip(TeCustomForm& page, TRecorder& log, const QString& letters) {
  log.Calls.clear();
  // TryKeyTip is given a modifiable copy of the letters.
  QString typed = letters;
  // A tip that matches no control is reported as "no key tip" so the comparison fails.
  if (!page.TryKeyTip(typed)) return "no key tip";
  return log.Joined();
}

// One row per control: its object name, its key tip letters and the expected log for each editor.
struct TControlCase {
  const char* Control;
  const char* Letters;  // "" when the control has no key tip
  const char* Source;   // what the source editor gets
  const char* Visual;   // what the visual editor gets (insert page)
};

}  // namespace

// Every control of the publish page runs its command, by click and by key tip.
TEST(PublishPage, EveryControlRunsItsCommand) {
  TFakePublishHost host;
  TePublier page(host);
  page.show();
  // "profile " followed by an empty name is the reset to "(defaut)": the chosen profile is
  // activated before publishing and cleared afterwards.
  const TControlCase cases[] = {
      {"erbSetup", "O", "before | profile  | publish -1 | profile  | after", ""},
      {"hlp", "L", "before | profile  | publish 0 | profile  | after", ""},
      {"chm", "C", "before | profile  | publish 2 | profile  | after", ""},
      {"html", "M", "before | profile  | publish 1 | profile  | after", ""},
      {"pdf", "P", "before | profile  | publish 4 | profile  | after", ""},
      {"rtf", "R", "before | profile  | publish 3 | profile  | after", ""},
      {"ftp", "T", "profile  | run PFtpClick | profile ", ""},
      {"config_ftp", "", "run ExecuteProjectOptions(7)", ""},
      {"zip", "Z", "run CrerunearchiveZIPduprojetHtml1Click", ""},
      {"navweb", "N", "run cmdTesterHTMLClick", ""},
      {"rapport", "1", "run mnInfoProjetClick", ""},
      {"showrtf", "2", "run OuvrirRTFen1Click", ""},
      {"gererprofil", "F", "profiles", ""},
  };
  for (const TControlCase& c : cases) {
    SCOPED_TRACE(c.Control);
    EXPECT_EQ(Click(page, host.Log, c.Control), c.Source);
    // Rows with empty letters, such as "config_ftp", are checked by click only.
    if (*c.Letters != '\0') {
      EXPECT_EQ(Tip(page, host.Log, QString::fromUtf8(c.Letters)), c.Source);
    }
  }
  // The profile manager's new profile is offered at once.
  EXPECT_EQ(page.Profiles()->findText("nouveau"), 3);
  host.Log.Calls.clear();
  // "D" is a key tip with no button row here, so it is checked on its own.
  QString typed = "D";
  ASSERT_TRUE(page.TryKeyTip(typed));
  EXPECT_EQ(host.Log.Joined(), "debug on");
  // The two menus: views by their kinds, PDF 3 and RTF 4.
  host.Log.Calls.clear();
  // Actions fire in menu order, so the log gives the kinds in that order: PDF is 4 and RTF is 3.
  for (QAction* a : page.ViewMenu()->actions()) a->trigger();
  EXPECT_EQ(host.Log.Joined(), "view 0 | view 1 | view 2 | view 4 | view 3");
}

// A chosen profile is active for one publication only, and "(defaut)" is
// chosen again afterwards, also when the publication fails.
TEST(PublishPage, ChosenProfileLastsOnePublication) {
  TFakePublishHost host;
  TePublier page(host);
  ASSERT_EQ(page.Profiles()->itemText(0), "(defaut)");
  // Index 1 is "clients"; the expected empty log shows that choosing a profile calls nothing on
  // the host.
  page.Profiles()->setCurrentIndex(1);
  // Choosing only selects.
  EXPECT_TRUE(host.Log.Calls.empty());
  EXPECT_EQ(Click(page, host.Log, "pdf"), "before | profile clients | publish 4 | profile  | after");
  // After publishing, the box returns to "(defaut)".
  EXPECT_EQ(page.Profiles()->currentIndex(), 0);

  host.FailPublication = true;
  page.Profiles()->setCurrentIndex(2);
  // The exception text reaches ShowError and "after" is not logged, yet the profile is still
  // reset.
  EXPECT_EQ(Click(page, host.Log, "html"), "before | profile interne | publish 1 | profile  | error compilateur absent");
  EXPECT_EQ(page.Profiles()->currentIndex(), 0);
  host.Log.Calls.clear();
  page.Profiles()->setCurrentIndex(1);
  // PublishAs lets the exception out, unlike the button, but the last "profile " entry shows the
  // reset still ran.
  EXPECT_THROW(page.PublishAs(TePublier::OutputHtml), std::runtime_error);
  EXPECT_EQ(host.Log.Joined(), "before | profile clients | publish 1 | profile ");
}

// The folder menu builds language and profile prefixes without activating the profile.
TEST(PublishPage, FolderMenuPrefixes) {
  struct TCase {
    const char* Language;
    int Profile;  // index in the box
    const char* Item;
    const char* Folder;
  } cases[] = {
      {"en", 1, "Pdf", "folder /p/en/clients/PDF/"},
      {"en", 1, "Html", "folder /p/en/clients/HTML/"},
      {"", 0, "Pdf", "folder /p/PDF/"},
      {"", 2, "Hlp", "folder /p/interne/HLP32/"},
      {"de", 0, "HtmlHelp (chm)", "folder /p/de/HTMLHELP/"},
      {"", 0, "Doc. papiers", "folder /p/rtf/"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Folder);
    // A new host and page for each case, because the language is read from the host and the log
    // must start empty.
    TFakePublishHost host;
    host.Language = c.Language;
    TePublier page(host);
    page.Profiles()->setCurrentIndex(c.Profile);
    for (QAction* a : page.FolderMenu()->actions())
      if (a->text() == c.Item) a->trigger();
    // For example, "en" with "clients" and "Pdf" gives "/p/en/clients/PDF/"; no "profile" entry
    // appears, so the profile is not activated.
    EXPECT_EQ(host.Log.Joined(), c.Folder);
  }
}

class InsertPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The trailing slash lets the tests append file names directly.
    system = dir.path() + "/SYSTEM.VRN/";
    // mkpath creates both SYSTEM.VRN and its SCRIPT subfolder.
    ASSERT_TRUE(QDir().mkpath(system + "SCRIPT"));
    host.System = system.toStdString();
    // Four tabs with CRLF line ends: "tool.barre" is expected to be left out as a tool tab and
    // "autre" hidden as another project's tab.
    WriteFile(system + "composants.ini",
              "[scripts.tabs]\r\np0=Base\r\np1=autre\r\np2=tool.barre\r\np3=monprojet\r\n"
              "[Base]\r\nc0=alerte.spr\r\nc1=photo.txt\r\nc2=dessin.spr\r\n"
              "[monprojet]\r\nc0=maison.spr\r\n[autre]\r\nc0=secret.spr\r\n");
    // The "@hint" header supplies the second part of the button tooltip, "Une alerte".
    WriteFile(system + "SCRIPT/alerte.spr", "// @hint=Une alerte\r\nbody\r\n");
    // A picture beside "dessin.spr" in SCRIPT, expected as that button's icon.
    WriteFile(system + "SCRIPT/dessin.bmp", "BM");
    // "Haut" is the first choice of the list parameter, so the "link" control inserts
    // "LienVers=Haut".
    WriteFile(system + "SCRIPT/smartlink.spr", "// @param=list.LienVers:Haut|Bas=\r\n");
    host.Scripts["alerte.spr"] = (system + "SCRIPT/alerte.spr").toStdString();
    host.Scripts["dessin.spr"] = (system + "SCRIPT/dessin.spr").toStdString();
    host.Scripts["smartlink.spr"] = (system + "SCRIPT/smartlink.spr").toStdString();
  }
  QTemporaryDir dir;
  QString system;
  TFakeInsertHost host;
};

// Every control of the insert page in both editors, by click and key tip.
TEST_F(InsertPageTest, EveryControlInBothEditors) {
  // The selection is wrapped by the HTML menu's PRE action in source mode.
  host.Selection = "abc";
  TeInserer page(host);
  page.show();
  const TControlCase cases[] = {
      {"gerer", "GC", "run gererClick", "run gererClick"},
      {"newcompo", "C", "run EditComponentScript", "run EditComponentScript"},
      {"template", "GA", "run EditScriptTemplate", "run EditScriptTemplate"},
      {"aide_compo", "", "help html/gestions_des_composants.htm", "help html/gestions_des_composants.htm"},
      {"img", "I", "21 109", "21 109"},
      {"avi", "V", "ref film.spr | 21 152", "object 151"},
      {"flash", "FL", "ref animflash.spr | 21 152", "object 9987"},
      {"copier", "O", "run CopieInterPrjClick", "run CopieInterPrjClick"},
      {"partage", "PA", "replace <<ROJ(:$pied)>>", "markup <<ROJ(:$pied)>>"},
      {"fichier", "FI", "21 116", "21 116"},
      {"note", "N", "run NewFootnote", "object 9998"},
      {"ref", "R", "run refrubriqueClick", "run refrubriqueClick"},
      {"base", "S", "run Basededonnes1Click", "run Basededonnes1Click"},
      {"tablebase", "T", "ref dbtable.spr | 21 152", "object 152 dbtable.spr"},
      {"tableau", "U", "run tfXPButton5Click", "object 118"},
      {"liste", "LI", "run assListeClick", "object 9985"},
      {"champ", "M", "run cmdChampClick", "run cmdChampClick"},
      {"division", "DV", "21 150", "21 150"},
      {"tagheadhtml", "2", "run mnHeadBodyClick", "run mnHeadBodyClick"},
      {"expand", "X", "ref expand.spr | 21 152", "object 9990"},
      {"pdfbreak", "3", "replace <<PDF(break)>>", "object 9993"},
      {"pdfokbreak", "4", "replace <<PDF(breakon)>>", "object 9991"},
      {"pdfnobreak", "5", "replace <<PDF(breakoff)>>", "object 9992"},
      {"eif", "", "21 137", "object 137"},
      {"eAlert", "", "ref highlight-info.spr | 21 152", "object 9988"},
      {"bmenu", "LM", "ref listoftopic.spr | 21 152", "object 152 listoftopic.spr"},
      {"xpbutton", "LB", "ref xpbutton.spr | 21 152", "object 9986"},
      {"dbt", "LR", "run dbtClick", "object 121"},
      {"link", "LN", "ref smartlink.spr:LienVers=Haut | 21 152", "object 152 smartlink.spr:LienVers=Haut"},
  };
  // Both passes reuse one page, so the host's mode is read at each click, not when the page is
  // built.
  for (const bool source : {true, false}) {
    host.Source = source;
    for (const TControlCase& c : cases) {
      SCOPED_TRACE(std::string(c.Control) + (source ? " source" : " visual"));
      const char* expected = source ? c.Source : c.Visual;
      EXPECT_EQ(Click(page, host.Log, c.Control), expected);
      if (*c.Letters != '\0') {
        EXPECT_EQ(Tip(page, host.Log, QString::fromUtf8(c.Letters)), expected);
      }
    }
    // The HTML section menu: PRE around the selection, or the zone.
    host.Log.Calls.clear();
    // The first action wraps the selection in PRE in source mode; the second opens the zone.
    for (QAction* a : page.HtmlMenu()->actions()) a->trigger();
    EXPECT_EQ(host.Log.Joined(), source ? "replace <<WEB(PRE)>>abc<<WEB(/PRE)>> | run TagshtmlClick"
                                        : "object 9984 | object 9989");
  }
}

// Every key tip of a page reaches one control only.
TEST_F(InsertPageTest, KeyTipsAreUnique) {
  TFakePublishHost publishHost;
  TePublier publish(publishHost);
  TeInserer insert(host);
  for (TeCustomForm* page : {static_cast<TeCustomForm*>(&publish), static_cast<TeCustomForm*>(&insert)}) {
    std::set<QString> seen;
    for (const auto& tip : page->KeyTips()) {
      // insert returns false in .second for a letter sequence already seen.
      EXPECT_TRUE(seen.insert(tip->Letters).second) << tip->Letters.toStdString();
      EXPECT_FALSE(tip->Control->objectName().isEmpty());
      // Each key tip control also needs an object name and a tooltip.
      EXPECT_FALSE(tip->Control->toolTip().isEmpty()) << tip->Control->objectName().toStdString();
    }
  }
}

// The menus, by the references of the box; "Sommaire chapitre" reaches the
// visual editor with its parameters separated by character 5.
TEST_F(InsertPageTest, MenuReferences) {
  TeInserer page(host);
  auto* menu = page.findChild<QComboBox*>("menu");
  ASSERT_EQ(menu->count(), 12);
  host.Source = false;
  menu->setCurrentIndex(1);
  // The visual editor gets the parameters separated by character 5, whereas the source form below
  // uses commas.
  EXPECT_EQ(Click(page, host.Log, "bmenu"), "object 152 listoftopic.spr:FirstTopic=.\x05LastTopic=.\x05MaxLevel=9");
  host.Source = true;
  menu->setCurrentIndex(6);
  EXPECT_EQ(Click(page, host.Log, "bmenu"), "ref historyline.spr:Separation= > ,ThisTopic=True | 21 152");
}

// No choice in the link or shared-content box: nothing is inserted.
TEST_F(InsertPageTest, NoChoiceInsertsNothing) {
  TeInserer page(host);
  // Clearing the boxes leaves them with no current choice.
  page.findChild<QComboBox*>("smartlink")->clear();
  page.findChild<QComboBox*>("partages")->clear();
  for (const bool source : {true, false}) {
    host.Source = source;
    // An empty string means the host received no call at all.
    EXPECT_EQ(Click(page, host.Log, "link"), "");
    EXPECT_EQ(Click(page, host.Log, "partage"), "");
  }
}

// The catalogue: other projects' tabs hidden, the open project's first, tool
// tabs left out; hints from the script header, read again only when the file
// changes; pictures beside the scripts, else the image of their kind.
TEST_F(InsertPageTest, ComponentCatalogue) {
  TeInserer page(host);
  QTabBar* tabs = page.ComponentTabs();
  // Only "monprojet" and "Base" remain, with the open project's tab first.
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "monprojet");
  EXPECT_EQ(tabs->tabText(1), "Base");
  // The "monprojet" tab lists one component, maison.spr.
  ASSERT_EQ(page.ComponentButtons().size(), 1u);

  // HeaderReads is a static counter shared by all pages, so the test compares against its earlier
  // value.
  const int readsBefore = TeInserer::HeaderReads();
  tabs->setCurrentIndex(1);
  const auto& buttons = page.ComponentButtons();
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0]->toolTip(), "alerte.spr\n\nUne alerte");
  // "photo.txt" is not a script, so it gets image 134 for its kind.
  EXPECT_EQ(buttons[1]->property("image").toInt(), 134);  // not a script, no picture
  EXPECT_EQ(buttons[0]->property("image").toInt(), -1);   // a script without picture
  EXPECT_FALSE(buttons[2]->icon().isNull());              // its picture in "SCRIPT"
  // Filling the "Base" tab took one header read.
  EXPECT_EQ(TeInserer::HeaderReads(), readsBefore + 1);

  tabs->setCurrentIndex(0);
  // Leaving the tab and coming back with an unchanged file must not read the header again.
  tabs->setCurrentIndex(1);
  EXPECT_EQ(TeInserer::HeaderReads(), readsBefore + 1);  // unchanged: not read again

  host.Log.Calls.clear();
  // The host is in source mode by default, so the component goes in as a reference followed by the
  // 21 152 call.
  page.barre_scriptClick(0);
  EXPECT_EQ(host.Log.Joined(), "ref alerte.spr | 21 152");

  // Help beside the script: ".chm" first, then ".hlp"; none, nothing.
  host.Log.Calls.clear();
  page.ShowComponentHelp(0);
  // With no help file next to the script, nothing is opened.
  EXPECT_EQ(host.Log.Joined(), "");
  WriteFile(system + "SCRIPT/alerte.hlp", "x");
  page.ShowComponentHelp(0);
  WriteFile(system + "SCRIPT/alerte.chm", "x");
  // With only ".hlp" present, the ".hlp" file opens; once ".chm" also exists, it takes precedence.
  page.ShowComponentHelp(0);
  EXPECT_EQ(host.Log.Joined(), "open " + (system + "SCRIPT/alerte.hlp").toStdString() + " | open " +
                                   (system + "SCRIPT/alerte.chm").toStdString());
}
