// Quick classes in the project's style sheet, read back by an independent CSS
// parser, and the toolbox's CSS routines over the open project.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

#include "common/test_support.h"
#include "project/store/topic_store.h"
#include "project_fixture.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/image_routines.h"
#include "styles/model/css_variables.h"

namespace {

// Each test opens a project "Aide" and takes AIDE.css in its folder as the sheet to check, which a
// test may point at another file.
class CssClasses : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    file = MakeProject("Aide", {{"Accueil", "a"}});
    Open(file);
    sheet = project->ProjectFolder + "AIDE.css";
  }
  // The sheet's rules as tinycss2 reads them: "selector{name:value;...}" a line.
  std::string ParsedRules() {
    // A Python script reads the sheet with tinycss2 as Windows-1252 and prints one line per rule,
    // or "ERROR" and the message for a rule it cannot parse.
    const std::string script = projects / "rules.py";
    WriteBytes(script,
               "import sys, tinycss2\n"
               "rules = tinycss2.parse_stylesheet(open(sys.argv[1], encoding='cp1252').read(),"
               " skip_whitespace=True, skip_comments=True)\n"
               "for r in rules:\n"
               "    if r.type == 'error': print('ERROR', r.message); continue\n"
               "    decls = tinycss2.parse_declaration_list(r.content, skip_whitespace=True, skip_comments=True)\n"
               "    print(tinycss2.serialize(r.prelude).strip() + '{' + ';'.join("
               "d.lower_name + ':' + tinycss2.serialize(d.value).strip() for d in decls if d.type == 'declaration') + '}')\n");
    const std::string out = projects / "rules.txt";
    // The script, sheet and output paths are put in single quotes for the shell, so they must hold
    // no single quote; the script must exit with 0.
    const std::string command = "/usr/bin/python3 '" + script + "' '" + sheet + "' > '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return ReadBytes(out);
  }
  std::string file, sheet;
};

TEST_F(CssClasses, NewClassIsWrittenAndReusedAndReadByTinycss2) {
  WriteBytes(sheet, ".titre {color:@fond@}\r\n");
  // The variable "fond" is given a value, yet the sheet keeps "@fond@" as written, as the last
  // check shows.
  project->MergeCssVariables("fond=#FF0000");
  TStringList first;
  first.Add("color=#00F");
  first.Add("font-weight=bold");
  const std::string name = project->AddCssClass(&first, true);
  ASSERT_FALSE(name.empty());
  // The sheet had no registration: it is now the project's sheet for every medium.
  TIniFile32* cfg = ProjectCfgIni();
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->ReadString("CSS", "c0", ""), "AIDE.css");
  EXPECT_EQ(cfg->ReadString("CSS.media", "AIDE.css", ""), "all");

  TStringList again;
  again.Add("font-weight=bold");
  again.Add("color=#00F");
  // The same two declarations in another order give back the existing class, and no second rule is
  // written: the parsed sheet holds just two rules.
  EXPECT_EQ(project->AddCssClass(&again, true), name);
  // The author's variable stays a reference in the project's own sheet.
  EXPECT_EQ(ParsedRules(), ".titre{color:@fond@}\n." + name + "{color:#00F;font-weight:bold}\n");
}

// The first registered sheet is for print only; the second, with no medium, counts as a screen
// sheet and receives the class, and print.css is never made.
TEST_F(CssClasses, TheFirstScreenSheetIsTheTarget) {
  TIniFile32* cfg = ProjectCfgIni();
  ASSERT_NE(cfg, nullptr);
  cfg->WriteString("CSS", "c0", "print.css");
  cfg->WriteString("CSS.media", "print.css", "print");
  cfg->WriteString("CSS", "c1", "ecran.css");  // no medium: screen
  TStringList decls;
  decls.Add("margin=0");
  const std::string name = project->AddCssClass(&decls, false);
  EXPECT_FALSE(FileExists(project->ProjectFolder + "print.css"));
  sheet = project->ProjectFolder + "ecran.css";
  EXPECT_EQ(ParsedRules(), "." + name + "{margin:0}\n");
  // The class is among the project's class names now.
  TStringList names;
  GetCssClassNames(&names);
  EXPECT_GE(names.IndexOf(name), 0);
}

TEST_F(CssClasses, UrlPictureSizeOfAProjectPicture) {
  // The picture finder's view of the project, as the project level gives it.
  class TPictureFolders : public TImageRoutinesLinks {
   public:
    explicit TPictureFolders(std::string folder) : folder_(std::move(folder)) {}
    std::string ProjectFolder() override { return folder_; }

   private:
    std::string folder_;
  } folders(project->ProjectFolder);
  TInstalled<TImageRoutinesLinks> installed(ImageRoutinesLinks, SetImageRoutinesLinks, &folders);
  // Project pictures are looked for in IMAGES.VRN under the project folder.
  ForceFolder(project->ProjectFolder + "IMAGES.VRN");
  QImage picture(33, 17, QImage::Format_RGB32);
  picture.fill(Qt::white);
  ASSERT_TRUE(picture.save(QString::fromStdString(project->ProjectFolder + "IMAGES.VRN/fond.png")));
  int w = -1, h = -1;
  // Only the url() part of the value is used; " repeat-x" after it does not stop the lookup.
  EXPECT_TRUE(GetCssUrlImageSize("url(fond.png) repeat-x", w, h));
  EXPECT_EQ(w, 33);
  EXPECT_EQ(h, 17);
  EXPECT_TRUE(GetCssUrlImageSize("url(absente.png)", w, h));  // found nowhere: 0 by 0
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// Colours are read as given; an unreadable one gives 0, and it is logged as an entry of Kind 1
// only while DebugMode is on and a topic section is open.
TEST_F(CssClasses, BadColourIsLoggedInTheTopicsSectionOfALoggedRun) {
  EXPECT_EQ(CssColorToColor("#FF0000"), RGB(255, 0, 0));  // the style-sheet model's reader
  project->DebugMode = true;
  project->Log->BeginTopic("Accueil");
  EXPECT_EQ(CssColorToColor("red"), RGB(255, 0, 0));
  EXPECT_EQ(CssColorToColor("#12345Z"), 0);
  EXPECT_EQ(CssColorToColor("rouge"), 0);
  ASSERT_NE(project->Log->CurrentSection, nullptr);
  const auto& entries = project->Log->CurrentSection->Entries;
  // Four colours read in the section, two of them bad: only the two bad ones are logged, in the
  // order they were read.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Text, "Color Error : #12345Z");
  EXPECT_EQ(entries[0].Kind, 1);
  EXPECT_EQ(entries[1].Text, "Color Error : rouge");
  project->Log->EndTopic();
  project->DebugMode = false;
  project->Log->BeginTopic("Accueil");
  // With DebugMode off the bad colour still gives 0 but adds no entry to the open section.
  EXPECT_EQ(CssColorToColor("rouge"), 0);
  EXPECT_TRUE(project->Log->CurrentSection->Entries.empty());
  project->Log->EndTopic();
}

}  // namespace
