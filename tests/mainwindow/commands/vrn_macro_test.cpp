// The numbered command dispatcher on the sample project.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "../project_window_fixture.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "services/messages/message_table.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"

namespace {

using Dispatcher = ProjectWindowFixture;

// The keys of the topic's section of the project's ".KEY" file, in order.
std::vector<std::string> KeywordLines(const std::string& projectFile, const std::string& section) {
  TIniFile32 keys(ChangeFileExt(projectFile, ".KEY"));
  TStringList lines;
  keys.ReadSectionValues(section, lines);
  std::vector<std::string> out;
  for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
  return out;
}

TEST_F(Dispatcher, EveryNumberSavesTheTopicFirstEvenThoseThatDoNothing) {
  TMainForm& f = Start(SampleArgument());
  for (int number : {7, 15, 37, 43, 255, 264 + 7}) {
    SCOPED_TRACE(number);
    const std::string before = ReadTopicText("Bienvenue");
    Type("a");
    f.Commands->Execute(number, "ignored");
    EXPECT_EQ(ReadTopicText("Bienvenue"), "a" + before);
    EXPECT_EQ(EditorText(), "a" + before);
    EXPECT_TRUE(ProjectIsOpen);
  }
}

TEST_F(Dispatcher, KeywordsGoToTheTopicsSectionOneKeyPerPiece) {
  TMainForm& f = Start(SampleArgument());
  const struct {
    const char* text;
    std::vector<std::string> after;
  } steps[] = {
      {"a,b", {"KEY0=a", "KEY1=b"}},
      {"c", {"KEY0=a", "KEY1=b", "KEY2=c"}},
      {"<<JMP(x,y)>>", {"KEY0=a", "KEY1=b", "KEY2=c"}},  // an object code is refused
      {"ligne\r\nautre", {"KEY0=a", "KEY1=b", "KEY2=c"}},  // so is a line break
      {"lien:mot)", {"KEY0=a", "KEY1=b", "KEY2=c", "KEY3=mot"}},
      {"lien:sans fin", {"KEY0=a", "KEY1=b", "KEY2=c", "KEY3=mot"}},  // no ")": asks, and nothing comes
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    f.Commands->Execute(23, step.text);
    EXPECT_EQ(KeywordLines(sampleFile, "bienvenue"), step.after);
  }
  // Command 24 erases the section of the title given; other topics keep theirs.
  Click("Premiers pas");
  f.Commands->Execute(23, "x");
  f.Commands->Execute(24, "Bienvenue");
  EXPECT_TRUE(KeywordLines(sampleFile, "bienvenue").empty());
  EXPECT_EQ(KeywordLines(sampleFile, "premiers_pas"), std::vector<std::string>{"KEY0=x"});
  f.Commands->Execute(24, "");
  EXPECT_EQ(KeywordLines(sampleFile, "premiers_pas"), std::vector<std::string>{"KEY0=x"});
}

TEST_F(Dispatcher, CaseCommandsChangeTheSelectionOfTheFocusedEditor) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  QApplication::setActiveWindow(&f);
  f.Page->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.Page->hasFocus(); }));
  const struct {
    int number;
    const char* text;      // UTF-8
    const char* expected;  // UTF-8
  } cases[] = {
      {27, "été noël", "ÉTÉ NOËL"}, {28, "ÉLAN Vital", "élan vital"}, {29, "élan vital", "Élan vital"}, {29, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    f.Page->setText(AnsiToQString(Utf8ToAnsi(c.text)));
    f.Page->selectAll(true);
    f.Commands->Execute(c.number, "");
    EXPECT_EQ(QStringToAnsi(f.Page->text()), Utf8ToAnsi(c.expected));
    EXPECT_EQ(QStringToAnsi(f.Page->selectedText()), Utf8ToAnsi(c.expected));
  }
  // Without the focus nothing changes.
  f.IndexRubrique->setFocus();
  f.Page->setText("abc");
  f.Page->selectAll(true);
  f.Commands->Execute(27, "");
  EXPECT_EQ(QStringToAnsi(f.Page->text()), "abc");
}

TEST_F(Dispatcher, BrowseSequenceGoesToThePropertiesFile) {
  TMainForm& f = Start(SampleArgument());
  Click(Utf8ToAnsi("Créer un projet"));
  f.Commands->Execute(25, "sequence:1");
  f.Commands->Execute(25, "");
  TIniFile32* properties = VrProject()->GetTopicPropertiesIni();
  ASSERT_NE(properties, nullptr);
  EXPECT_EQ(properties->ReadString("BROWSE", "creer_un_projet", ""), "sequence:1");
}

// Commands whose dialog is not built yet answer the author instead of doing
// nothing in silence, and change nothing in the project.
TEST_F(Dispatcher, CommandsWithoutTheirDialogSaySo) {
  TMainForm& f = Start(SampleArgument());
  const struct {
    int number;
    const char* argument;
  } cases[] = {{20, ""}, {21, "1"}, {22, ""}, {31, "0"}, {31, "4"},
               {31, "5"}, {32, ""}, {35, ""}, {38, ""}, {39, ""}, {41, ""},  {42, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    VrMessageBox().HideBox();
    const std::string before = ReadTopicText("Bienvenue");
    f.Commands->Execute(c.number, c.argument);
    EXPECT_TRUE(VrMessageBox().isVisible());
    EXPECT_EQ(QStringToAnsi(VrMessageBox().info->text()), MsgCommandUnavailable());
    EXPECT_EQ(ReadTopicText("Bienvenue"), before);
    EXPECT_TRUE(ProjectIsOpen);
  }
  EXPECT_TRUE(KeywordLines(sampleFile, "bienvenue").empty());
}

}  // namespace
