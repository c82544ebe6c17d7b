// The output-folder list of the main window: its text, and its life in the
// project's settings store ("dir.html"), written when a project closes and
// read back when one opens, each project with its own list.
#include <gtest/gtest.h>

#include "mainwindow/main_state.h"
#include "mainwindow/output_folders.h"
#include "project/containers/file_project.h"
#include "project/object/vr_project.h"
#include "project/containers/kask_storage.h"
#include "project/store/outline.h"
#include "project/store/project_register.h"
#include "project/store/topic_store.h"
#include "project_window_fixture.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/windows/main_window_commands.h"

namespace {

class OutputFolders : public ProjectWindowFixture {
 protected:
  // Title and record number of the topic on that outline line, the record
  // taken from the outline node itself.
  std::string TitleAt(int line) const { return TopicStore().IndexRubrique.Items(line)->Text(); }
  std::string RecordAt(int line) const { return std::to_string(TopicStore().IndexRubrique.Items(line)->Data); }
  // The "dir.html" text of a settings store as it is on disk.
  static std::string StoredList(const std::string& storeFile) {
    TkaskStorage storage;
    storage.OpenFile(storeFile);
    EXPECT_TRUE(storage.IsOpen()) << storeFile;
    return storage.IsOpen() ? storage.ReadText("dir.html") : "<unreadable>";
  }
  std::string SampleStore() const { return ChangeFileExt(sampleFile, ".rvr"); }
  // A second registered project "GUIDE", a copy of the sample under another name.
  std::string MakeGuide() {
    const std::string folder = dir / "projets/Guide/";
    const std::string sampleBase = ChangeFileExt(sampleFile, "");
    CopyFileForced(AnsiPath(FsPath(sampleBase + ".HDT")), folder + "GUIDE.HDT");
    CopyFileForced(sampleFile, folder + "GUIDE.TBX");
    TIniFile32 ini(workFolder + "varnel.ini");
    EXPECT_TRUE(RegisterProjectEntry(ini, folder, "GUIDE"));
    return folder + "GUIDE.TBX";
  }
};

}  // namespace

// Folders are kept under the topic's record number, not its title or line; a
// new folder replaces the old, an empty one takes the line away, a title the
// store does not know changes nothing. The text read back into another list
// gives the same text, and the topic folder stays empty whatever the list holds.
TEST_F(OutputFolders, TheListIsKeptByRecordAndItsTextGoesRoundWhole) {
  TMainForm& f = Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  ASSERT_GE(TopicStore().IndexRubrique.ItemCount(), 4);
  TDirhtml& list = *f.OutputFolders;
  EXPECT_EQ(list.GetText(), "");
  const std::string a = TitleAt(2), b = TitleAt(3), c = TitleAt(4);
  ASSERT_NE(RecordAt(2), RecordAt(3));

  struct TStep {
    std::string title, folder;
    bool stored;
    std::string text;  // the whole list afterwards
  };
  const std::vector<TStep> steps = {
      {a, "guide", true, RecordAt(2) + "=guide\r\n"},
      {b, "annexes\\\xE9t\xE9", true, RecordAt(2) + "=guide\r\n" + RecordAt(3) + "=annexes\\\xE9t\xE9\r\n"},
      {a, "manuel/a", true, RecordAt(2) + "=manuel/a\r\n" + RecordAt(3) + "=annexes\\\xE9t\xE9\r\n"},
      {"Aucune rubrique de ce titre", "x", false, RecordAt(2) + "=manuel/a\r\n" + RecordAt(3) + "=annexes\\\xE9t\xE9\r\n"},
      {"", "x", false, RecordAt(2) + "=manuel/a\r\n" + RecordAt(3) + "=annexes\\\xE9t\xE9\r\n"},
      {b, "", true, RecordAt(2) + "=manuel/a\r\n"},
      {c, "c", true, RecordAt(2) + "=manuel/a\r\n" + RecordAt(4) + "=c\r\n"},
  };
  for (const TStep& s : steps) {
    EXPECT_EQ(list.SetFolder(s.title, s.folder), s.stored) << s.title << " " << s.folder;
    EXPECT_EQ(list.GetText(), s.text) << s.title << " " << s.folder;
  }
  EXPECT_EQ(list.GetTopicFolder(a), "");
  EXPECT_EQ(list.GetTopicFolder(c), "");

  TDirhtml other(TopicStore().IndexRubrique);
  other.SetText(list.GetText());
  EXPECT_EQ(other.GetText(), list.GetText());
  EXPECT_EQ(&other.Tree(), &TopicStore().IndexRubrique);
  // A text without a final line end reads the same; an empty text empties it.
  other.SetText("7=x\r\n8=y");
  EXPECT_EQ(other.GetText(), "7=x\r\n8=y\r\n");
  other.SetText("");
  EXPECT_EQ(other.GetText(), "");
}

// Closing the project writes the list into its settings store, where the
// store's own reader finds it; the next window that opens the project gets it
// back.
TEST_F(OutputFolders, TheListIsStoredAtClosingAndReadAtOpening) {
  TMainForm& f = Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  ASSERT_NE(f.SettingsStore, nullptr);
  ASSERT_TRUE(f.OutputFolders->SetFolder(TitleAt(2), "guide\\d\xE9" "but"));
  const std::string expected = RecordAt(2) + "=guide\\d\xE9" "but\r\n";
  Stop();
  EXPECT_EQ(StoredList(SampleStore()), expected);

  // The remembered project opens at the next start, with its list.
  TMainForm& g = Start();
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(g.OutputFolders->GetText(), expected);
  // Closing by the command writes it too, and lets the store go.
  ASSERT_TRUE(g.OutputFolders->SetFolder(TitleAt(3), "b"));
  const std::string both = expected + RecordAt(3) + "=b\r\n";
  g.cmdFermeClick();
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(g.SettingsStore, nullptr);
  EXPECT_EQ(StoredList(SampleStore()), both);
  Stop();
  EXPECT_EQ(StoredList(SampleStore()), both);
}

// A project opened after another gets its own list, never the one before it,
// and each list goes back into its own store.
TEST_F(OutputFolders, EachProjectOpensWithItsOwnList) {
  const std::string guide = MakeGuide();
  TMainForm& f = Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  ASSERT_TRUE(f.OutputFolders->SetFolder(TitleAt(2), "exemple"));
  const std::string sampleList = RecordAt(2) + "=exemple\r\n";

  // The guide has no store yet: its list is empty.
  ASSERT_TRUE(f.OpenProject(guide));
  ASSERT_EQ(MainForm()->ProjectName, "GUIDE");
  EXPECT_EQ(f.OutputFolders->GetText(), "");
  EXPECT_EQ(StoredList(SampleStore()), sampleList);
  ASSERT_TRUE(f.OutputFolders->SetFolder(TitleAt(3), "guide"));
  const std::string guideList = RecordAt(3) + "=guide\r\n";

  ASSERT_TRUE(f.OpenProject(sampleFile));
  ASSERT_EQ(MainForm()->ProjectName, "EXEMPLE");
  EXPECT_EQ(f.OutputFolders->GetText(), sampleList);
  EXPECT_EQ(StoredList(ChangeFileExt(guide, ".rvr")), guideList);

  ASSERT_TRUE(f.OpenProject(guide));
  EXPECT_EQ(f.OutputFolders->GetText(), guideList);
  Stop();
  EXPECT_EQ(StoredList(ChangeFileExt(guide, ".rvr")), guideList);
  EXPECT_EQ(StoredList(SampleStore()), sampleList);
}

// A project moved while open is closed (its list written), moved, opened again
// from its new folder, and the window makes the store there: the list is the
// one it had.
TEST_F(OutputFolders, AMovedProjectKeepsItsListInItsNewFolder) {
  TMainForm& f = Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  ASSERT_TRUE(f.OutputFolders->SetFolder(TitleAt(2), "deplace"));
  const std::string list = RecordAt(2) + "=deplace\r\n";
  const std::string target = dir / "ailleurs/";
  ASSERT_TRUE(f.Project->MoveProjectTo(MainForm()->ProjectName, target));
  ASSERT_NE(f.SettingsStore, nullptr);
  const std::string store = f.SettingsStore->Storage().FileName();
  EXPECT_EQ(AnsiLowerCase(ExtractFilePath(store)).rfind(AnsiLowerCase(target), 0), 0u) << store;
  EXPECT_EQ(f.OutputFolders->GetText(), list);
  Stop();
  EXPECT_EQ(StoredList(store), list);
}
