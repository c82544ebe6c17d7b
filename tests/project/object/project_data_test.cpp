// The entries of a project's data file as the project object reads and writes
// them: variables and their escapes, the named variables, compile filters,
// statuses per language with their colours, picture keywords and profiles.
#include <gtest/gtest.h>

#include "project/containers/kask_zip.h"
#include "project/containers/keyword_store.h"
#include "project/object/run_types.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "project_fixture.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"

namespace {

// Each test starts from a project "Aide" made with three topics (Accueil, Installation, Usage),
// keeps its project file and the data file beside it (same name, ".dat"), and opens it. Tests read
// that data file's entries with ZipEntry only after a close or an explicit save.
class DataFile : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    file = MakeProject("Aide", {{"Accueil", "a"}, {"Installation", "b"}, {"Usage", "c"}});
    dat = ChangeFileExt(file, ".dat");
    Open(file);
  }
  // The topic's id as the project object reports it, used to build keys such as the status lines;
  // an unknown title gives "-1".
  std::string Id(const std::string& title) { return project->GetTopicId(title); }
  std::string file, dat;
};

// A variable value holding a comma, an equals sign and CR LF must come back unchanged after a
// round trip through the data file.
TEST_F(DataFile, VariablesKeepCommasEqualsAndLineBreaks) {
  const std::string value = "un, deux = trois\r\nquatre";
  project->SetProjectVariable("Note", value);
  project->SetProjectVariable("Vide", "x");
  project->SetProjectVariable("Vide", "");  // an empty value removes the line
  EXPECT_EQ(project->Variables->IndexOfName("Vide"), -1);
  project->CloseProject();
  // Escaped so that one line holds one variable: in this expected line the comma is written
  // "%44%", the equals sign "%$%" and CR LF "%13%10".
  EXPECT_NE(ZipEntry(dat, "data/proprietes.txt").find("Note=un%44% deux %$% trois%13%10quatre\r\n"), std::string::npos);
  // A fresh project object reads the value back, so the next check covers the unescaping from the
  // file and not the copy in memory.
  Restart(file);
  EXPECT_EQ(project->GetProjectVariable("Note"), value);
  EXPECT_EQ(project->GetProjectVariable("note"), value);  // names are found without regard to case
}

// A lone CR or LF in a value is a line break like CR LF: the value stays on
// its line of the data file, and no variable of its own comes out of it at
// the next opening.
TEST_F(DataFile, LoneLineBreaksOfAVariableStayInItsValue) {
  project->SetProjectVariable("Note", "a\nINTRUS=oui\rb");
  project->CloseProject();
  Restart(file);
  EXPECT_EQ(project->GetProjectVariable("Note"), "a\r\nINTRUS=oui\r\nb");
  // Had the lone breaks been written raw, "INTRUS=oui" would read back as a variable of its own.
  EXPECT_EQ(project->Variables->IndexOfName("INTRUS"), -1);
}

TEST_F(DataFile, NamedVariablesAndTheirDefaults) {
  // A fresh project answers true here, and its variable list already holds "_HLP_VISTA_" as "1".
  EXPECT_TRUE(project->GetHlpVistaOption());
  EXPECT_EQ(project->Variables->Values("_HLP_VISTA_"), "1");
  project->SetHlpVistaOption(false);
  EXPECT_FALSE(project->GetHlpVistaOption());

  // The part after "|" is dropped by the getter: "Sombre|1" reads as "Sombre".
  project->SetActiveTheme("Sombre|1");
  EXPECT_EQ(project->GetActiveTheme(), "Sombre");
  // Setting the default message's text clears the theme: the getter answers empty and the
  // THEME_ACTIF line is removed.
  project->SetActiveTheme(MsgDefault());
  EXPECT_EQ(project->GetActiveTheme(), "");
  EXPECT_EQ(project->Variables->IndexOfName("THEME_ACTIF"), -1);
  // Each line of the theme names loses its "|..." part the same way.
  project->SetThemeNames("Clair|1\r\nSombre|1");
  EXPECT_EQ(project->GetThemeNames(), "Clair\r\nSombre");

  EXPECT_EQ(project->GetChmTocFontName(), "Verdana");
  EXPECT_EQ(project->GetChmTocFontSize(), "10");
  // The label falls back to the file name until a "composant." variable names it.
  EXPECT_EQ(project->GetComponentLabel("menu.spr"), "menu.spr");
  project->SetProjectVariable("composant.menu.spr", "Menu déroulant");
  EXPECT_EQ(project->GetComponentLabel("menu.spr"), "Menu déroulant");

  // Stored under "_CSS_" plus the name in upper case, and read back whatever the case of the name
  // asked.
  project->SetCssOption("marges", "oui");
  EXPECT_EQ(project->Variables->Values("_CSS_MARGES"), "oui");
  EXPECT_EQ(project->GetCssOption("Marges"), "oui");

  // Names match without regard to case: the second call replaces the value but the list keeps
  // "Fiche" as first written, and an empty value adds no name.
  project->SetModelVariable("Fiche", "modeles/fiche/");
  project->SetModelVariable("fiche", "modeles/fiche2/");
  project->SetModelVariable("Guide", "");
  EXPECT_EQ(project->GetModelNames(), "Fiche\r\n");
  EXPECT_EQ(project->GetModelVariable("FICHE"), "modeles/fiche2/");

  // A project just opened is not modified; the flag is held as the "MODIFIED" variable.
  EXPECT_FALSE(project->IsModified());
  project->SetModified(true);
  EXPECT_TRUE(project->IsModified());
  EXPECT_EQ(project->Variables->Values("MODIFIED"), "true");

  project->SetProjectVariable("VARS_CSS", "fond=#FFFFFF\r\ntexte=#000000");
  // Merging keeps the order of existing keys: "texte" is replaced in place, and "marge", not yet
  // present, is appended.
  project->MergeCssVariables("texte=#333333\r\nmarge=4px");
  EXPECT_EQ(project->GetCssVariables(), "fond=#FFFFFF\r\ntexte=#333333\r\nmarge=4px\r\n");
  // "@marge@" is replaced by the value of that key in VARS_CSS.
  EXPECT_EQ(project->SubstituteProjectCssVariables("p{margin:@marge@}"), "p{margin:4px}");

  // The key is the file name without its folder, in upper case, so "autre/logo.PNG" finds the same
  // text.
  project->SetImageAlt("images/Logo.png", "Le logo");
  EXPECT_EQ(project->Variables->Values("IMG_ALT.LOGO.PNG"), "Le logo");
  EXPECT_EQ(project->GetImageAltBase("autre/logo.PNG"), "Le logo");

  project->SetTopicCss("Usage", "screen", "color:red");
  // The key joins "CSS_TOPIC", the topic's id, "-" and the medium.
  EXPECT_EQ(project->Variables->Values("CSS_TOPIC" + Id("Usage") + "-screen"), "color:red");
  EXPECT_EQ(project->GetTopicCss("Usage", "screen"), "color:red");
  project->SetTopicProperty("Usage", "cursor_pos", "12");
  EXPECT_EQ(project->GetTopicProperty("Usage", "cursor_pos", "0"), "12");
  EXPECT_EQ(project->GetTopicProperty("Usage", "absent", "def"), "def");
}

TEST_F(DataFile, TitlesTheStoreDoesNotHoldWriteNothing) {
  // The whole text is kept so that any written line, even one holding the unchanged value, would
  // fail the comparison.
  const std::string before = project->Variables->Text();
  project->SetTopicProperty("Inconnue", "bookmarks", "1");
  project->SetTopicCss("Inconnue", "screen", "x");
  project->SetTopicStatus("Inconnue", "2");
  EXPECT_EQ(project->Variables->Text(), before);
  EXPECT_EQ(project->Statuses->GetText(), "");
  EXPECT_EQ(project->GetTopicStatus("Inconnue"), "0");
  EXPECT_EQ(project->GetTopicProperty("Inconnue", "bookmarks", "d"), "d");
  EXPECT_EQ(project->GetTopicId("Inconnue"), "-1");
}

TEST_F(DataFile, CompileFilters) {
  project->SetCompileFilter("Chapitres", "minlevel=2,maxlevel=2");
  project->SetCompileFilter("Recents", "fromdate=01/01/2024");
  // An empty name is ignored: it does not appear among the names below.
  project->SetCompileFilter("", "ignored");
  TStringList names;
  project->GetCompileFilterNames(&names);
  EXPECT_EQ(names.Text(), "Chapitres\r\nRecents\r\n");
  EXPECT_EQ(project->GetCompileFilter("Chapitres"), "minlevel=2,maxlevel=2");
  EXPECT_EQ(project->GetCompileFilter(""), "");
  // An empty value removes the filter.
  project->SetCompileFilter("Chapitres", "");
  project->GetCompileFilterNames(&names);
  EXPECT_EQ(names.Text(), "Recents\r\n");
  project->CloseProject();
  // Only the remaining filter is written, as name=value, with the "=" inside its value left as it
  // is.
  EXPECT_EQ(ZipEntry(dat, "data/compil-filtres.txt"), "Recents=fromdate=01/01/2024\r\n");
}

TEST_F(DataFile, StatusesAndTheirColours) {
  project->SetTopicStatus("Usage", "2");
  project->SetTopicStatus("Accueil", "5");
  EXPECT_EQ(project->GetTopicStatus("Usage"), "2");
  EXPECT_EQ(project->GetTopicStatus("Installation"), "0");
  TColor colour = 0;
  EXPECT_TRUE(project->GetTopicStatusColor("Usage", colour));
  // Status n takes the n-th entry of the status colours; a project just opened lists four, and
  // 12615808 is the second of them.
  EXPECT_EQ(colour, 12615808);
  EXPECT_FALSE(project->GetTopicStatusColor("Accueil", colour));       // no fifth colour
  EXPECT_FALSE(project->GetTopicStatusColor("Installation", colour));  // no status
  // "0" means no status and has no colour, just as "5" lies past the four colours.
  EXPECT_FALSE(project->GetStatusColorByNumber("0", colour));
  EXPECT_TRUE(project->GetStatusColorByNumber("4", colour));
  EXPECT_EQ(colour, 5876338);

  EXPECT_EQ(project->CountTopicsWithStatus(project->GetFirstLanguage(), "2"), 1);
  // Every topic of the language gets "4", including Installation, which had none.
  project->SetAllTopicsStatus(project->GetFirstLanguage(), "4");
  // Set for every topic, and held by the project as it is shown.
  EXPECT_EQ(project->GetTopicStatus("Installation"), "4");
  // Three: the topics made in SetUp.
  EXPECT_EQ(project->CountTopicsWithStatus(project->GetFirstLanguage(), "4"), 3);
  project->CloseProject();
  Restart(file);
  // Accueil's earlier "5" was overwritten by the "4" for all, and that survives a new project
  // object.
  EXPECT_EQ(project->GetTopicStatus("Accueil"), "4");
}

TEST_F(DataFile, StatusesOfEachLanguageLiveApart) {
  // Two languages are added after the first; the first keeps its own statuses.
  project->SetProjectLanguages("EN \"English\"\r\nDE \"Deutsch\"");
  project->SetTopicStatus("Usage", "1");
  project->SetCurrentLanguage("EN \"English\"");
  // EN has its own table, in which Usage has no status yet.
  EXPECT_EQ(project->GetTopicStatus("Usage"), "0");
  project->SetTopicStatus("Usage", "2");
  project->SetCurrentLanguage(project->GetFirstLanguage());
  EXPECT_EQ(project->GetTopicStatus("Usage"), "1");
  // Only SaveProjectData writes the statuses; until then the entry reads as empty.
  EXPECT_EQ(ZipEntry(dat, "data/statut.txt"), "");  // not saved yet
  project->SaveProjectData();
  // Each language after the first gets its own entry, named with the language code as a suffix; DE
  // has no lines.
  EXPECT_EQ(ZipEntry(dat, "data/statut.txt.EN"), Id("Usage") + "=2\r\n");
  EXPECT_EQ(ZipEntry(dat, "data/statut.txt.DE"), "");

  // A topic marked for translation gets status 3 in every other language.
  StoreView().CurrentTitle = "Installation";
  // The topic acted on is the store view's current title, set just above.
  project->MarkTopicForTranslation();
  EXPECT_EQ(project->CountTopicsWithStatus("DE \"Deutsch\"", "3"), 1);
  EXPECT_EQ(project->CountTopicsWithStatus("EN \"English\"", "3"), 1);
  EXPECT_EQ(project->CountTopicsWithStatus(project->GetFirstLanguage(), "3"), 0);
  project->CloseProject();
  Restart(file);
  project->SetCurrentLanguage("EN \"English\"");
  EXPECT_EQ(project->GetTopicStatus("Usage"), "2");
  // Both of EN's statuses, set and marked, come back after a restart.
  EXPECT_EQ(project->GetTopicStatus("Installation"), "3");
}

TEST_F(DataFile, PictureKeywordsAndProfiles) {
  project->ImageKeywords->AddKeyWord("logo.png", "Logo", "", "");
  // Saving writes "data/img.key"; after Clear, loading reads the keyword back from the data file.
  project->SaveImageKeywords();
  EXPECT_NE(ZipEntry(dat, "data/img.key").find("logo.png"), std::string::npos);
  project->ImageKeywords->Clear();
  project->LoadImageKeywords();
  EXPECT_EQ(project->ImageKeywords->GetKeyWordsText(), "Logo");

  project->SaveProfile("Web", "[AIDE]\r\nNAMEPUB=web\r\n");
  // Profile names match without regard to case: "WEB" overwrites the content saved as "Web".
  project->SaveProfile("WEB", "[AIDE]\r\nNAMEPUB=WEB\r\n");
  project->SaveProfile("Papier", "[AIDE]\r\n");
  TStringList names;
  project->GetProfileNames(&names);
  // Names are listed in lower case, in the order first saved.
  EXPECT_EQ(names.Text(), "web\r\npapier\r\n");
  EXPECT_EQ(project->LoadProfile("WEB"), "[AIDE]\r\nNAMEPUB=WEB\r\n");
  EXPECT_EQ(project->LoadProfile("absent"), "");
  names.Clear();
  names.Add("seul");
  // The list given replaces every earlier name.
  project->SetProfileNames(&names);
  project->GetProfileNames(&names);
  EXPECT_EQ(names.Text(), "seul\r\n");
}

TEST_F(DataFile, ProfilesReplaceTheProjectsSettingsAndPutThemBack) {
  TIniFile32& ini = *project->AppIni;
  ini.WriteString("AIDE", "NAMEPUB", "Guide");
  ini.WriteString("AIDE", "vMaj", "2");
  ProjectData().Title = "Titre du projet";
  ProjectData().Conditions = "WEB";
  project->PublicationName = "Guide";
  // The 90-character title and the "[proprietes]" section test the truncation and the fields that
  // go outside the ini file.
  project->SaveProfile("A", "[AIDE]\r\nNAMEPUB=Profil A\r\nTITREPRJ=" + std::string(90, 'a') +
                                "\r\n[proprietes]\r\nconditions=PDF\r\ntheme=Sombre|1\r\nrestauration=2024-01-01 10-00-00\r\n");
  project->SaveProfile("B", "[AIDE]\r\nNAMEPUB=Profil B\r\n");

  // The project's "AIDE" values are kept in "save-AIDE" before the profile's are written over
  // them.
  project->ActivateProfile("A");
  EXPECT_EQ(project->ActiveProfile, "A");
  EXPECT_EQ(ini.ReadString("AIDE", "NAMEPUB", ""), "Profil A");
  EXPECT_EQ(ini.ReadString("AIDE", "vMaj", "absent"), "absent");  // the profile sets it empty
  EXPECT_EQ(ini.ReadString("save-AIDE", "NAMEPUB", ""), "Guide");
  // The title is cut to 80 characters: 90 'a' give 80.
  EXPECT_EQ(ProjectData().Title, std::string(80, 'a'));
  EXPECT_EQ(ProjectData().Conditions, "PDF");
  EXPECT_EQ(project->PublicationName, "Profil A");
  EXPECT_EQ(project->GetActiveTheme(), "Sombre");
  EXPECT_TRUE(project->IsModified());
  // The "restauration" value goes into the window's list of restore points.
  EXPECT_EQ(window.RestoredPoints.Text(), "2024-01-01 10-00-00\r\n");

  // B comes after A has given back the project's own values.
  project->ActivateProfile("B");
  EXPECT_EQ(ini.ReadString("AIDE", "NAMEPUB", ""), "Profil B");
  EXPECT_EQ(ini.ReadString("save-AIDE", "NAMEPUB", ""), "Guide");
  EXPECT_EQ(ini.ReadString("save-AIDE", "vMaj", ""), "2");
  EXPECT_EQ(ProjectData().Title, "Titre du projet");
  EXPECT_EQ(ProjectData().Conditions, "WEB");
  EXPECT_EQ(project->GetActiveTheme(), "");

  // An empty name puts every saved value back, removes "save-AIDE" and clears the modified flag;
  // "vMaj" back at "2" gives version "2.0.0".
  project->ActivateProfile("");
  EXPECT_EQ(project->ActiveProfile, "");
  EXPECT_EQ(ini.ReadString("AIDE", "NAMEPUB", ""), "Guide");
  EXPECT_EQ(ini.ReadString("AIDE", "vMaj", ""), "2");
  EXPECT_FALSE(ini.SectionExists("save-AIDE"));
  EXPECT_FALSE(project->IsModified());
  EXPECT_EQ(project->PublicationName, "Guide");
  EXPECT_EQ(project->GetProjectVersion(), "2.0.0");

  // Put back, a profile applies again when chosen again.
  project->ActivateProfile("B");
  // Putting back without choosing another profile lets B apply in full a second time.
  project->DeactivateProfile();
  project->ActivateProfile("B");
  EXPECT_EQ(ini.ReadString("AIDE", "NAMEPUB", ""), "Profil B");
  project->ActivateProfile("");
}

TEST_F(DataFile, MemoryValuesOutliveTheProject) {
  project->SetMemoryValue("VO", "a,b=c");
  // Held escaped in memory, as variables are in the data file.
  EXPECT_EQ(project->MemoryValues->GetValue("VO"), "a%44%b%$%c");
  project->Compilation->SetStyle("whbody", "color:red");
  // The same project object closes and reopens the project, so anything kept in memory but not
  // written would still show below.
  project->CloseProject();
  Open(file);
  EXPECT_EQ(project->GetVOValue(), "a,b=c");
  EXPECT_EQ(project->Compilation->GetStyle("whbody"), "color:red");
  // The memory value is never written among the project variables.
  EXPECT_EQ(ZipEntry(dat, "data/proprietes.txt").find("VO"), std::string::npos);
}

// The web help style block: one rule per style set, in the fixed order, the
// list script before them; nothing at all when no style is set; a value
// cannot close the style element.
TEST(WebHelpStyles, RulesInTheirOrder) {
  TFastStringList values;
  // A compilation object over a list of its own, with no project.
  TVrCompilation styles(&values);
  EXPECT_EQ(styles.GetWebHelpStyles(), "");
  styles.SetStyle(".websearch-letter", "font-weight:bold;");
  // "whbody" becomes the rule for "body", and the "</" that would end the style element is removed
  // from the value.
  styles.SetStyle("whbody", "color:red; x=1</STYLE><b>");
  // The body rule comes first although it was set second: the rules follow a fixed order and not
  // the order of setting.
  EXPECT_EQ(styles.GetWebHelpStyles(),
            "<script type=\"text/javascript\" src=\"expandable.js\"></script>\r\n<style type=\"text/css\">\r\n"
            "body {color:red; x=1STYLE><b>}\r\n.websearch-letter {font-weight:bold;}\r\n\r\n</style>\r\n");
  // With no list at all the block is empty too.
  EXPECT_EQ(TVrCompilation(nullptr).GetWebHelpStyles(), "");
}

}  // namespace
