#include "mainwindow/ribbon/profile_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/vcl/classes.h"
#include "services/ini/ini_file.h"
#include "services/text/text_scramblers.h"

namespace {

// A project with its section of the application INI in memory and its
// profiles in a map.
class TFakeProfiles : public TProfileProject {
 public:
  TFakeProfiles() : ini(std::string()) {
    ini.SetText(
        "[GFTP]\r\nFTPHOSTNAME=ftp.general\r\nFTPLOGIN=anonyme\r\n"
        "[MONPROJET]\r\nHtmlType=5\r\nWebHelp=1\r\nNAMEPUB=monprojet\r\n"
        "[AUTRE]\r\nx=1\r\n");
  }
  TIniFile32 ini;
  std::map<std::string, std::string> stored;
  std::vector<std::string> names{"alpha", "beta"};
  std::vector<std::string> savedNames;
  std::function<void()> dialog;
  std::string themes;

  std::vector<std::string> ProfileNames() override { return names; }
  void SetProfileNames(const std::vector<std::string>& n) override { savedNames = n; }
  std::string LoadProfile(const std::string& name) override { return stored[name]; }
  void SaveProfile(const std::string& name, const std::string& text) override { stored[name] = text; }
  std::string ThemeNames() override { return themes; }
  void RestorePoints(std::vector<std::string>& comments, std::vector<std::string>& points) override {
    comments = {"dernier", "avant", "ancien"};
    points = {"r3", "r2", "r1"};
  }
  std::string PublicationName() override { return "Mon aide"; }
  std::string ProjectVersion() override { return "2.5.17"; }
  std::string Conditions() override { return "WEB;PRO"; }
  std::string Title() override { return "Titre du projet"; }
  std::string ProjectSection() override { return "MONPROJET"; }
  TIniFile32& AppIni() override { return ini; }
  void EditPublishOptions() override {
    if (dialog) dialog();
  }

  std::string Read(const std::string& profile, const std::string& section, const std::string& key) {
    TIniFile32 p{std::string()};
    p.SetText(stored[profile]);
    return p.ValueExists(section, key) ? p.ReadString(section, key, "") : "<absent>";
  }
  std::string Section(const std::string& section) {
    TStringList values;
    ini.ReadSectionValues(section, values);
    return values.Text();
  }
};

void Choose(TFProfil& form, const char* name) { form.profil->setCurrentIndex(form.profil->findText(name)); }

}  // namespace

// A new profile shows the project's own values and stores what was shown.
TEST(ProfileDialog, NewProfileShowsProjectValues) {
  TFakeProfiles project;
  TFProfil form(project);
  EXPECT_FALSE(form.GPA->isEnabled());
  EXPECT_TRUE(form.GroupTheme->isHidden());
  Choose(form, "alpha");
  EXPECT_TRUE(form.GPA->isEnabled());
  EXPECT_EQ(form.GPA->title(), "alpha");
  EXPECT_EQ(form.conditions->text(), "WEB;PRO");
  EXPECT_EQ(form.projet->text(), "monprojet");  // the section's NAMEPUB comes with the copied section
  EXPECT_EQ(form.titre->text(), "Titre du projet");
  EXPECT_EQ(form.majeure->text() + "." + form.mineure->text() + "." + form.revision->text(), "2.5.17");
  EXPECT_EQ(form.Hostname->text(), "ftp.general");
  EXPECT_EQ(form.login->text(), "anonyme");
  EXPECT_EQ(form.port->text(), "21");
  EXPECT_EQ(form.restau->currentIndex(), 0);
  EXPECT_EQ(form.restau->itemText(0), "(Aucun)");
  EXPECT_FALSE(form.officielle->isChecked());

  form.password->setText("secret");
  form.SaveEditedProfile();
  EXPECT_EQ(project.Read("alpha", "MONPROJET", "HtmlType"), "5");
  EXPECT_EQ(project.Read("alpha", "proprietes", "restauration"), "");
  EXPECT_EQ(DecryptText(project.Read("alpha", "MONPROJET", "FTPPASSWORD")), "secret");
}

// The restore point is kept by name: the none entry and the third point reopen as chosen.
TEST(ProfileDialog, RestorePointRoundTrip) {
  TFakeProfiles project;
  {
    TFProfil form(project);
    Choose(form, "alpha");
    form.restau->setCurrentIndex(3);
    Choose(form, "beta");  // saves alpha
    form.restau->setCurrentIndex(0);
    form.SaveEditedProfile();
  }
  EXPECT_EQ(project.Read("alpha", "proprietes", "restauration"), "r1");
  EXPECT_EQ(project.Read("beta", "proprietes", "restauration"), "");
  TFProfil form(project);
  Choose(form, "alpha");
  EXPECT_EQ(form.restau->currentIndex(), 3);
  Choose(form, "beta");
  EXPECT_EQ(form.restau->currentIndex(), 0);
}

// The version edits take digits only and step with the arrows within 0..32700.
TEST(ProfileDialog, VersionEdits) {
  struct TCase {
    const char* Start;
    QString Typed;
    Qt::Key Key;
    const char* Result;
  } cases[] = {
      {"", "7", Qt::Key_Up, "8"},        {"0", "", Qt::Key_Down, "0"},   {"32700", "", Qt::Key_Up, "32700"},
      {"12", "a-", Qt::Key_Shift, "12"}, {"12", "", Qt::Key_Backspace, "12"},
  };
  TFakeProfiles project;
  TFProfil form(project);
  form.show();
  Choose(form, "alpha");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Result);
    form.majeure->setText(c.Start);
    form.majeure->setFocus();
    form.majeure->end(false);
    if (!c.Typed.isEmpty()) QTest::keyClicks(form.majeure, c.Typed);
    QTest::keyClick(form.majeure, c.Key);
    EXPECT_EQ(form.majeure->text(), c.Result);
  }
}

// Cancel after switching from A to B keeps A's edits, not B's; OK stores the
// list and the profile being edited.
TEST(ProfileDialog, CancelKeepsOnlySwitchedEdits) {
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "ok" : "cancel");
    TFakeProfiles project;
    QTimer::singleShot(0, [accept] {
      auto* form = dynamic_cast<TFProfil*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      Choose(*form, "alpha");
      form->titre->setText("Titre A");
      form->newprofil->setText("Gamma");
      form->addprofil->click();  // saves alpha, edits gamma
      Choose(*form, "beta");
      form->titre->setText("Titre B");
      (accept ? form->ok : form->cancel)->click();
    });
    ManageProfiles(project);
    EXPECT_EQ(project.Read("alpha", "MONPROJET", "TITREPRJ"), "Titre A");
    EXPECT_EQ(project.Read("beta", "MONPROJET", "TITREPRJ"), accept ? "Titre B" : "<absent>");
    if (accept) {
      EXPECT_EQ(project.savedNames, (std::vector<std::string>{"alpha", "beta", "gamma"}));
    } else {
      EXPECT_TRUE(project.savedNames.empty());
    }
  }
}

// The output-type dialog works on the project's section for the time of the
// call: every key it leaves there goes into the profile, also new ones, and
// the section is put back exactly, with no save section left, also on error.
TEST(ProfileDialog, PublishOptionsThroughProjectSection) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "error" : "normal");
    TFakeProfiles project;
    project.stored["alpha"] = "[MONPROJET]\r\nHtmlType=4\r\n[proprietes]\r\nconditions=X\r\n";
    const std::string before = project.Section("MONPROJET");
    const std::string other = project.Section("AUTRE");
    std::string seenType, seenHelp;
    project.dialog = [&] {
      seenType = project.ini.ReadString("MONPROJET", "HtmlType", "");
      seenHelp = project.ini.ReadString("MONPROJET", "WebHelp", "");
      project.ini.WriteString("MONPROJET", "HtmlType", "5");
      project.ini.WriteString("MONPROJET", "Nouvelle", "oui");
      if (fail) throw std::runtime_error("dialogue");
    };
    TFProfil form(project);
    Choose(form, "alpha");
    if (fail) {
      EXPECT_THROW(form.pFormatClick(), std::runtime_error);
    } else {
      form.pFormatClick();
      EXPECT_EQ(project.Read("alpha", "MONPROJET", "HtmlType"), "5");
      EXPECT_EQ(project.Read("alpha", "MONPROJET", "Nouvelle"), "oui");
    }
    EXPECT_EQ(seenType, "4");   // the profile's value
    EXPECT_EQ(seenHelp, "1");   // a key the profile lacks keeps the project's
    EXPECT_EQ(project.Section("MONPROJET"), before);
    EXPECT_EQ(project.Section("AUTRE"), other);
    EXPECT_FALSE(project.ini.SectionExists("save-MONPROJET"));
    EXPECT_TRUE(project.ini.AutoSave);
  }
}
