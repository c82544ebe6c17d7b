/*
 * These tests exercise the project object's services on a fixture project. They cover the
 * known-projects list kept in the application ini, URL and ribbon settings, and the preview
 * process it starts and ends. They also cover bullet and CSS class styles, include files,
 * abbreviations, definitions, restore points and picture routines. Calls that would ask the user
 * answer as cancelled until TConfirmingDialogs is installed through TInstalled. That class then
 * confirms with fixed answers and records what it was offered. ProcessAlive and WaitUntilEnded
 * check real processes so that a zombie counts as ended.
 */
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "project/containers/kask_storage.h"
#include "project/containers/keyword_store.h"
#include "project/object/project_image_links.h"
#include "project/object/service_dialogs.h"
#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "project_fixture.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/ini/string_lists.h"
#include "services/publication_state/publish_state.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/rounded_panel.h"

namespace {
// Dialogs that confirm with the answers a test sets.
class TConfirmingDialogs : public TServiceDialogs {
 public:
  std::string ChosenProject = "beta";
  TFontChoice Font;
  std::string IncludeFile;
  TStringList AbbreviationPairs;
  std::vector<std::string> Commands;
  std::vector<std::string> Definitions;
  // Always confirms. It records the offered list as text and the name preselected on entry, then
  // answers ChosenProject.
  bool ChooseProject(const TStringList& names, std::string& chosen) override {
    Offered = names.Text();
    FirstSelected = chosen;
    chosen = ChosenProject;
    return true;
  }
  bool ChooseFont(TFontChoice& font) override {
    font = Font;
    return true;
  }
  // Records the file and preview text the project offers, then answers IncludeFile.
  bool ChooseIncludeFile(std::string& fileName, const std::string& preview) override {
    OfferedFile = fileName;
    OfferedPreview = preview;
    fileName = IncludeFile;
    return true;
  }
  // Always confirms, with a definition built from the term.
  bool EditGlossaryTerm(std::string& term, std::string& definition) override {
    definition = "sens de " + term;
    return true;
  }
  // AddDefinition only records terms, so a second request for a recorded term finds it here.
  bool HasDefinition(const std::string& term) override {
    return std::find(Definitions.begin(), Definitions.end(), term) != Definitions.end();
  }
  void AddDefinition(const std::string& term, const std::string& definition) override { Definitions.push_back(term); }
  // Each command is recorded as "number:text".
  void RunCommand(int number, const std::string& text) override { Commands.push_back(std::to_string(number) + ":" + text); }
  const TStringList* Abbreviations() override { return &AbbreviationPairs; }
  std::string Offered, FirstSelected, OfferedFile, OfferedPreview;
};

// Signal 0 only tests that the id exists and can be signalled. The state letter follows the last
// ")" in /proc stat, since the command name may itself hold brackets.
bool ProcessAlive(std::int64_t pid) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0) return false;
  // A process that has ended but not yet been reaped is not running.
  const std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

bool WaitUntilEnded(std::int64_t pid) {
  // Polls every 20 ms, at most 100 times: about two seconds.
  for (int i = 0; i < 100 && ProcessAlive(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return !ProcessAlive(pid);
}
}  // namespace

using ObjectServices = ProjectFixture;

TEST_F(ObjectServices, KnownProjectsHiddenAndByDate) {
  TIniFile32& ini = *project->AppIni;
  // P0 holds spaces around its name and P2 is empty. The listings below show the spaces trimmed
  // and the empty entry skipped.
  ini.WriteInteger("Projets", "Nombre de Projets", 4);
  ini.WriteString("Projets", "P0", " gamma ");
  ini.WriteString("Projets", "P1", "alpha");
  ini.WriteString("Projets", "P2", "");
  ini.WriteString("Projets", "P3", "beta");
  // Project files dated alpha < gamma < beta.
  const TDateTime base = EncodeDate(2024, 3, 5);
  int n = 0;
  for (const char* name : {"alpha", "gamma", "beta"}) {
    const std::string folder = projects / name;
    ForceFolder(folder);
    WriteBytes(folder + "/" + name + ".tbx", "x");
    ini.WriteString(name, "R\xE9pertoire du projet", folder);
    // The file dates rise by one day in the order alpha, gamma, beta.
    SetFileAge(folder + "/" + name + ".tbx", base + n++);
  }
  ini.UpdateFile();
  project->SetProjectShown("gamma", false);
  EXPECT_FALSE(project->IsProjectShown("gamma"));
  EXPECT_TRUE(project->IsProjectShown("alpha"));

  TStringList list;
  list.Add("ancien");
  // Listing replaces the list's contents, since "ancien" is gone. Hidden gamma appears only when
  // the second argument is true. The third argument orders newest first: beta, gamma, alpha.
  project->ListProjects(&list, false, false);
  EXPECT_EQ(list.Text(), "alpha\r\nbeta\r\n");
  project->ListProjects(&list, true, false);
  EXPECT_EQ(list.Text(), "alpha\r\nbeta\r\ngamma\r\n");
  project->ListProjects(&list, true, true);
  EXPECT_EQ(list.Text(), "beta\r\ngamma\r\nalpha\r\n");

  // The dialog answers "cancelled" until the user interface gives one.
  std::string name = "inchang\xE9";
  // With no dialogs installed the choice is cancelled and the name stays.
  project->ChooseProject(true, name);
  EXPECT_EQ(name, "inchang\xE9");
  TConfirmingDialogs dialogs;
  TInstalled<TServiceDialogs> installed(ServiceDialogs, SetServiceDialogs, &dialogs);
  // The dialog is offered the newest-first list with hidden projects. The newest, "beta", is
  // preselected rather than the name passed in.
  project->ChooseProject(true, name);
  EXPECT_EQ(name, "beta");
  EXPECT_EQ(dialogs.Offered, "beta\r\ngamma\r\nalpha\r\n");
  EXPECT_EQ(dialogs.FirstSelected, "beta");
}

TEST_F(ObjectServices, UrlSettingsTagFilesAndRibbon) {
  struct Case {
    const char* stored;
    const char* base;
  } cases[] = {{"http://exemple.fr/aide", "http://exemple.fr/aide/"},
               {"http://exemple.fr/aide/", "http://exemple.fr/aide/"},
               {"C:\\aide\\", "C:\\aide\\"},
               {"", ""}};
  // A URL base gets a final "/" when it lacks one. A base already ending in "\" and an empty base
  // stay as stored.
  for (const Case& c : cases) {
    project->AppIni->WriteString("WEB", "URLBASE", c.stored);
    EXPECT_EQ(project->GetUrlBase("WEB"), c.base) << c.stored;
  }
  project->SetUrlSeparator("WEB", "-");
  EXPECT_EQ(project->GetUrlSeparator("WEB"), "-");
  PublishState().OutputHtmlHelp = true;
  // HTML help output forces "_" whatever was set; a section with no setting also gives "_".
  EXPECT_EQ(project->GetUrlSeparator("WEB"), "_");
  PublishState().OutputHtmlHelp = false;
  EXPECT_EQ(project->GetUrlSeparator("AUTRE"), "_");

  std::string path = "inchang\xE9";
  // An unknown kind (3) leaves the path untouched; 1 gives the CSS list, 2 the script list.
  project->GetTagSuggestFileName(3, path);
  EXPECT_EQ(path, "inchang\xE9");
  project->GetTagSuggestFileName(1, path);
  EXPECT_EQ(path, work / "SYSTEM.VRN/tag-suggest/css.txt");
  project->GetTagSuggestFileName(2, path);
  EXPECT_EQ(path, work / "SYSTEM.VRN/tag-suggest/script.txt");

  const bool before = project->GetRibbonFixed();
  project->SetRibbonFixed(!before);
  EXPECT_EQ(project->AppIni->ReadBool("CONFIG", "RIBBON-FIXE", before), !before);
  project->AppIni->DeleteKey("CONFIG", "RIBBON-FIXE");
  // The object still holds !before, so setting it again writes nothing, and the deleted key stays
  // absent.
  project->SetRibbonFixed(!before);  // unchanged: nothing written
  EXPECT_FALSE(project->AppIni->ValueExists("CONFIG", "RIBBON-FIXE"));
}

TEST_F(ObjectServices, EndPreviewProcessEndsOnlyTheProcessTheProgramStarted) {
  const std::int64_t preview = ShellOpenProcess("/bin/sleep", "30");
  const std::int64_t other = ShellOpenProcess("/bin/sleep", "30");
  ASSERT_GT(preview, 0);
  ASSERT_GT(other, 0);
  project->SetPreviewProcess(preview);
  EXPECT_TRUE(project->IsPreviewProcessRunning());
  // Another preview ends the first.
  project->SetPreviewProcess(other);
  EXPECT_TRUE(WaitUntilEnded(preview));
  EXPECT_TRUE(project->IsPreviewProcessRunning());
  // The kept id now names a process started at another time than the
  // preview (the id was given again): it is left alone.
  project->PreviewProcessStart += 1;
  EXPECT_FALSE(project->IsPreviewProcessRunning());
  project->EndPreviewProcess();
  EXPECT_EQ(project->PreviewProcess, -1);
  EXPECT_TRUE(ProcessAlive(other));
  // A preview that has already ended: nothing happens.
  project->SetPreviewProcess(preview);
  EXPECT_FALSE(project->IsPreviewProcessRunning());
  project->EndPreviewProcess();
  ::kill(static_cast<pid_t>(other), SIGTERM);
  EXPECT_TRUE(WaitUntilEnded(other));
}

TEST_F(ObjectServices, BulletStyleFromProjectVariables) {
  Open(MakeProject("Puces", {{"Accueil", "texte"}}));
  struct Case {
    const char* caption;
    const char* corner;
    int width;
  } cases[] = {{"12", "6", 39}, {"7", "6", 32}, {"10", "10", 41}, {"9", "", 32}, {"15", "", 39}};
  for (const Case& c : cases) {
    project->SetProjectVariable("PUCE_COURBE", c.corner);
    TRoundedPanelLook look;
    look.Caption = c.caption;
    project->ApplyBulletStyle(look);
    EXPECT_EQ(look.Width, c.width) << c.caption << "/" << c.corner;
    EXPECT_EQ(look.Height, 24);
  }
  TRoundedPanelLook look;
  project->ApplyBulletStyle(look);
  // Defaults: this colour, a white border, DefaultTo equal to Color, and no gradient.
  EXPECT_EQ(look.Color, 1979602);
  EXPECT_EQ(look.BorderColor, clWhite);
  EXPECT_EQ(look.DefaultTo, look.Color);
  EXPECT_FALSE(look.Gradient);
  // PUCE_C1 is read as the decimal number 255, giving clRed. PUCE_CN is read as the hexadecimal
  // $00FF00, giving clLime for the font.
  project->SetProjectVariable("PUCE_C1", "255");
  project->SetProjectVariable("PUCE_CN", "$00FF00");
  project->ApplyBulletStyle(look);
  EXPECT_EQ(look.Color, clRed);
  EXPECT_EQ(look.FontColor, clLime);
  EXPECT_EQ(look.DefaultTo, clRed);
  // No dialog is installed, so editing is cancelled.
  EXPECT_FALSE(project->EditBulletStyle());  // cancelled
}

TEST_F(ObjectServices, NewCssClassesKeepTheSheetsVariablesAndAreReused) {
  Open(MakeProject("Feuilles", {{"Accueil", "texte"}}));
  project->SetProjectVariable("VARS_CSS", "fond=#123456\r\nlettre=Verdana\r\n");
  const std::string sheet = project->ProjectFolder + "FEUILLES.css";
  WriteBytes(sheet, ".titre {color:@fond@; font-family:@lettre@}\r\n");
  TStringList lines;
  lines.Add("color=#0000FF");
  lines.Add("font-weight=bold");
  // The new class is appended to the project's sheet, which holds @name@ variable references
  // defined in VARS_CSS.
  const std::string name = project->AddCssClass(&lines, true);
  EXPECT_FALSE(name.empty());
  // The sheet is registered as the project's default; the author's variable
  // references survive the write, never replaced by their current values.
  EXPECT_EQ(ProjectCfgIni()->ReadString("CSS", "c0", ""), "FEUILLES.css");
  const std::string written = ReadBytes(sheet);
  EXPECT_NE(written.find("@fond@"), std::string::npos) << written;
  EXPECT_NE(written.find("@lettre@"), std::string::npos) << written;
  EXPECT_EQ(written.find("#123456"), std::string::npos) << written;
  // The same declarations give the same class.
  EXPECT_EQ(project->AddCssClass(&lines, true), name);
  // An independent CSS reader finds both rules.
  QProcess python;
  // tinycss2 parses the written sheet independently and prints each rule's selector and lowercased
  // declarations, so a malformed write fails here.
  python.start("/usr/bin/python3",
               {"-c",
                "import sys, tinycss2\n"
                "rules = tinycss2.parse_stylesheet(open(sys.argv[1]).read(), skip_whitespace=True, skip_comments=True)\n"
                "for r in rules:\n"
                "  print(tinycss2.serialize(r.prelude).strip(), '|', tinycss2.serialize(r.content).strip().lower())\n",
                QString::fromStdString(sheet)});
  // Waits at most 30 s; on failure the script's error output is shown.
  ASSERT_TRUE(python.waitForFinished(30000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
  const std::string rules = python.readAllStandardOutput().toStdString();
  EXPECT_NE(rules.find(".titre |"), std::string::npos) << rules;
  EXPECT_NE(rules.find("." + name + " |"), std::string::npos) << rules;
  EXPECT_NE(rules.find("font-weight:bold"), std::string::npos) << rules;
}

TEST_F(ObjectServices, FontClassesIncludeFilesAbbreviationsAndDefinitions) {
  Open(MakeProject("Dialogues", {{"Accueil", "texte"}}));
  // Cancelled dialogs change nothing.
  EXPECT_EQ(project->AddCssClassFromFont(), "");
  std::string reference = "notes.txt";
  EXPECT_FALSE(project->ChooseIncludeFile(reference));
  EXPECT_EQ(reference, "notes.txt");
  std::string term = "terme";
  EXPECT_FALSE(project->AddDefinition(term));
  EXPECT_EQ(project->GetAbbreviationText("cad"), "");

  TConfirmingDialogs dialogs;
  TInstalled<TServiceDialogs> installed(ServiceDialogs, SetServiceDialogs, &dialogs);
  dialogs.Font.Name = "d\xE9" "faut";
  dialogs.Font.Size = "12";
  dialogs.Font.Italic = true;
  dialogs.Font.Underline = dialogs.Font.StrikeOut = true;
  dialogs.Font.HasColour = true;
  dialogs.Font.Colour = clRed;
  // Size 12 becomes "12pt", and underline plus strike-out are written together. The font name
  // given writes no font-family. The same font choice returns the same class.
  const std::string cls = project->AddCssClassFromFont();
  ASSERT_FALSE(cls.empty());
  EXPECT_EQ(project->AddCssClassFromFont(), cls);
  const std::string sheet = ReadBytes(project->ProjectFolder + "DIALOGUES.css");
  EXPECT_NE(sheet.find("12pt"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("underline line-through"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find("family"), std::string::npos) << sheet;

  WriteBytes(project->ProjectFolder + "notes.txt", "contenu");
  dialogs.IncludeFile = project->ProjectFolder + "notes.txt";
  // A chosen file inside the project folder is kept as a bare name. One outside it, below, is kept
  // as a full path. The preview offered starts with the file's contents.
  EXPECT_TRUE(project->ChooseIncludeFile(reference));
  EXPECT_EQ(dialogs.OfferedFile, project->ProjectFolder + "notes.txt");
  EXPECT_EQ(dialogs.OfferedPreview.substr(0, 7), "contenu");
  EXPECT_EQ(reference, "notes.txt");
  dialogs.IncludeFile = projects / "ailleurs.txt";
  EXPECT_TRUE(project->ChooseIncludeFile(reference));
  EXPECT_EQ(reference, projects / "ailleurs.txt");

  // Lines alternate between abbreviations and their expansion. An abbreviation line may hold
  // several forms split by ";". Matching is case-sensitive, and a last line with no expansion
  // gives nothing.
  dialogs.AbbreviationPairs.SetText("cad;c.-\xE0-d.\r\nc'est-\xE0-dire\r\nsvp\r\ns'il vous pla\xEEt\r\norphelin");
  EXPECT_EQ(project->GetAbbreviationText("c.-\xE0-d."), "c'est-\xE0-dire");
  EXPECT_EQ(project->GetAbbreviationText("svp"), "s'il vous pla\xEEt");
  EXPECT_EQ(project->GetAbbreviationText("SVP"), "");
  EXPECT_EQ(project->GetAbbreviationText("orphelin"), "");

  // The first request asks the dialog for a definition and adds it. The second finds the term
  // already defined and adds nothing.
  EXPECT_TRUE(project->AddDefinition(term));
  EXPECT_FALSE(project->AddDefinition(term));  // already defined
  EXPECT_EQ(dialogs.Definitions.size(), 1u);
  project->AddTopicKeyword("mot");
  // Adding a topic keyword runs command 23 with the keyword as text.
  EXPECT_EQ(dialogs.Commands, std::vector<std::string>{"23:mot"});
}

TEST_F(ObjectServices, RestorePointsNewestFirstWithTheirComments) {
  // No point of its own at the opening: the folder holds only the points made here.
  project->AppIni->WriteBool("CONFIG", "Auto backup", false);
  Open(MakeProject("Points", {{"Accueil", "texte"}}));
  TStringList comments, names;
  // The comments list may be null. An empty folder gives 0 points.
  EXPECT_EQ(project->ListRestorePoints("", nullptr, &names), 0);
  EXPECT_EQ(project->ListRestorePoints("", &comments, &names), 0);
  const std::string folder = project->ProjectFolder + "RESTAURATION.VRN/";
  for (const auto& [stamp, comment] : {std::pair<std::string, std::string>{"2024-03-05 10-00-00", " avant import "},
                                       {"2024-03-06 09-30-00", "apr\xE8s nettoyage"}}) {
    TkaskStorage storage;
    storage.CreateFile(folder + stamp + ".rst");
    ASSERT_TRUE(storage.WriteText("commentaires", comment));
    ASSERT_TRUE(storage.Commit());
  }
  WriteBytes(folder + "lisezmoi.txt", "x");
  // Only .rst files count, so the text file is ignored. Points come newest first, and comments
  // come back trimmed.
  EXPECT_EQ(project->ListRestorePoints("", &comments, &names), 2);
  EXPECT_EQ(names.Text(), "2024-03-06 09-30-00\r\n2024-03-05 10-00-00\r\n");
  EXPECT_EQ(comments.Text(), "apr\xE8s nettoyage\r\navant import\r\n");
}

TEST_F(ObjectServices, ImageRoutinesFindThePicturesOfTheOpenProject) {
  Open(MakeProject("Images", {{"Accueil", "texte"}}));
  TProjectImageLinks links;
  TInstalled<TImageRoutinesLinks> installed(ImageRoutinesLinks, SetImageRoutinesLinks, &links);
  ForceFolder(project->ProjectFolder + "IMAGES.VRN");
  QImage picture(200, 140, QImage::Format_RGB32);
  picture.fill(Qt::white);
  ASSERT_TRUE(picture.save(QString::fromStdString(project->ProjectFolder + "IMAGES.VRN/Plan.png"), "PNG"));
  // The picture is found in IMAGES.VRN and its path is cached under its name.
  const std::string path = FindImageFile("Plan.png");
  EXPECT_EQ(path, project->ProjectFolder + "IMAGES.VRN/Plan.png");
  EXPECT_EQ(project->PathCache->GetValue("Plan.png"), path);

  // Callout bubbles at the positions of the picture's variable.
  EXPECT_EQ(MakeCalloutImage("Plan.png"), "");
  std::string positions;
  const auto x = [](int i) { return 2 + (i % 4) * 45; };
  const auto y = [](int i) { return 2 + (i / 4) * 30; };
  // Ten "x,y" positions joined by \x05, four per row, 45 pixels apart across and 30 down.
  for (int i = 0; i < 10; ++i) positions += (i ? "\x05" : "") + std::to_string(x(i)) + "," + std::to_string(y(i));
  project->SetProjectVariable("-PUCE-IMG-plan.png", positions);
  project->SetImageAlt("Plan.png", "Le plan");
  const std::string callout = MakeCalloutImage("Plan.png");
  // The callout is written as "puce-legende-" plus the lowercased picture name with .bmp. The
  // picture's alt text is copied to it.
  EXPECT_EQ(callout, project->ProjectFolder + "IMAGES.VRN/puce-legende-plan.bmp");
  EXPECT_EQ(project->GetImageAlt("puce-legende-plan.bmp"), "Le plan");
  QImage drawn;
  ASSERT_TRUE(drawn.load(QString::fromStdString(callout)));
  ASSERT_EQ(drawn.size(), QSize(200, 140));
  // The bubbles in the bullet colour (red 210, green 52, blue 30) at their
  // places; the picture elsewhere; the tenth bubble is wider than the first.
  const auto bullet = [&drawn](int px, int py) {
    const QRgb p = drawn.pixel(px, py);
    return qRed(p) > 150 && qGreen(p) < 150;
  };
  EXPECT_TRUE(bullet(x(0) + 4, y(0) + 12));
  EXPECT_TRUE(bullet(x(5) + 4, y(5) + 12));
  EXPECT_EQ(drawn.pixel(199, 139), qRgb(255, 255, 255));
  // Rightmost bullet-coloured column within a 44 by 24 cell at bubble i, counted from the cell's
  // left edge.
  const auto extent = [&](int i) {
    int last = 0;
    for (int py = y(i); py < y(i) + 24; ++py)
      for (int px = x(i); px < x(i) + 44; ++px)
        if (bullet(px, py)) last = std::max(last, px - x(i));
    return last;
  };
  EXPECT_GE(extent(9), extent(0) + 5);
  EXPECT_GE(extent(0), 27);
  // Nothing is drawn for a picture that cannot be read.
  WriteBytes(project->ProjectFolder + "IMAGES.VRN/casse.png", "pas une image");
  project->SetProjectVariable("-PUCE-IMG-casse.png", "1,1");
  // An unreadable picture throws, and no callout file is left behind.
  EXPECT_THROW(MakeCalloutImage("casse.png"), EImageError);
  EXPECT_FALSE(FileExists(project->ProjectFolder + "IMAGES.VRN/puce-legende-casse.bmp"));
}
