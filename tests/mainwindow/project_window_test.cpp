// Showing a project in the main window: opening the sample project, the tree
// against its outline, browsing and editing topics, the history, a damaged
// store, shut-down and the next start.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <map>

#include <QPushButton>

#include "common/modal_dialogs.h"
#include "mainwindow/application_events.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_form_services.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/compile_log.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "project_window_fixture.h"
#include "publish/dialogs/help_build_dialogs.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/windows/main_window_commands.h"
#include "styles/templates/model_library.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"

namespace {

const char* const kSampleOutline[] = {"Exemple",
                                      "Bienvenue",
                                      "Premiers pas",
                                      "Créer un projet",
                                      "Écrire une rubrique",
                                      "Référence",
                                      "Codes de mise en forme",
                                      "Liens entre rubriques",
                                      "À propos"};

using ProjectWindow = ProjectWindowFixture;

TEST_F(ProjectWindow, TheSampleOpensIntoTheTreeAsItsOutline) {
  TMainForm& f = Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(MainForm()->ProjectName, "EXEMPLE");
  EXPECT_EQ(f.GlobalView().RoundedProjet->text(), "EXEMPLE");

  // Every outline line is a tree item with the same text, under the item of its parent line.
  TOutline& outline = TopicStore().IndexRubrique;
  ASSERT_EQ(outline.ItemCount(), 9);
  ASSERT_EQ(f.TreeDrawnCount(), 9);
  for (int line = 1; line <= outline.ItemCount(); ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(outline.Items(line)->Text(), Utf8ToAnsi(kSampleOutline[line - 1]));
    QTreeWidgetItem* item = f.TreeItemAt(line);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(QStringToAnsi(item->text(0)), outline.Items(line)->Text());
    EXPECT_EQ(f.TreeLineOf(item->parent()), outline.Items(line)->ParentIndex());
  }

  // The first topic is shown, its title, text and bookmark with it.
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Bienvenue");
  EXPECT_EQ(f.SelectedEntry(), 2);
  EXPECT_EQ(EditorText(), ReadTopicText("Bienvenue"));
  EXPECT_NE(EditorText().find("<<BMP(C,schema.png)>>"), std::string::npos);
  EXPECT_EQ(QStringToAnsi(f.TopicBar().etitre->text()), "Bienvenue");
  EXPECT_EQ(f.TopicBar().cbINtraJump->count(), 1);
  EXPECT_EQ(f.TopicBar().cbINtraJump->itemText(0), "haut");
  EXPECT_EQ(f.windowTitle(), "EXEMPLE version 1.0.0 - Bienvenue");
  EXPECT_TRUE(f.EditorViews().Page->isEnabled());
  EXPECT_TRUE(f.EditorViews().Flatpage->isEnabled());
  EXPECT_TRUE(f.TreePanel().IndexRubrique->isEnabled());
  EXPECT_TRUE(f.TreePanel().sbtpage->isEnabled());
  EXPECT_FALSE(f.TreePanel().sbtback->isEnabled()) << "nothing visited yet";
}

TEST_F(ProjectWindow, SelectingATopicShowsItsText) {
  TMainForm& f = Start(SampleArgument());
  for (const char* utf8 : {"Codes de mise en forme", "Premiers pas", "À propos", "Créer un projet", "Bienvenue"}) {
    const std::string title = Utf8ToAnsi(utf8);
    SCOPED_TRACE(utf8);
    Click(title);
    EXPECT_EQ(MainForm()->CurrentTopicTitle, title);
    EXPECT_EQ(VrProject()->CurrentTopic, title);
    EXPECT_EQ(EditorText(), ReadTopicText(title));
    EXPECT_FALSE(f.EditorViews().Page->isModified());
    EXPECT_TRUE(MainForm()->TopicLoadReady);
  }
  // The project line shows the first topic.
  ClickLine(1);
  EXPECT_EQ(f.SelectedEntry(), 2);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Bienvenue");
}

// The first compile error (a warning before it is passed over) selects its
// topic and opens the HTML source; the caret reaches the error's place only
// after the wait, in a source filled meanwhile, and the window answers
// events while it waits.
TEST_F(ProjectWindow, GotoFirstErrorOpensTheHtmlSourceAtTheErrorAfterItsWait) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  const std::string title = Utf8ToAnsi("Premiers pas");
  TkaskVrProject& project = *VrProject();
  project.Errors->Clear();
  project.GotoFirstError();
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Bienvenue") << "no error: nothing moves";
  project.Errors->AddError(1, "Bienvenue", 1, 1, "avertissement");
  project.Errors->AddError(0, title, 3, 5, "erreur");
  project.Errors->AddError(0, "Bienvenue", 2, 2, "seconde erreur");

  QElapsedTimer clock;
  clock.start();
  project.GotoFirstError();
  EXPECT_EQ(MainForm()->CurrentTopicTitle, title);
  EXPECT_EQ(f.EditorViews().Flatpage->currentIndex(), 2);
  EXPECT_EQ(f.HtmlView().classHtml->currentIndex(), 1);
  f.HtmlView().sourcehtml->setText(QStringLiteral("<html>\n<body>\n<p>une erreur ici</p>\n</body>\n</html>\n"));
  int line = -1, column = -1;
  f.HtmlView().sourcehtml->getCursorPosition(&line, &column);
  EXPECT_EQ(line, 0) << "not before the wait";

  bool answered = false;
  QTimer::singleShot(10, [&answered] { answered = true; });
  // The caret's move is waited for, not a length of time: a loaded machine
  // may run the delayed move late, never early.
  const bool moved = QTest::qWaitFor([&] {
    f.HtmlView().sourcehtml->getCursorPosition(&line, &column);
    return line == 2;
  }, 60000);
  EXPECT_TRUE(moved) << "the caret reached the error's line";
  EXPECT_GE(clock.elapsed(), TMainForm::kHtmlSourceCaretDelayMs * 9 / 10) << "a coarse timer may be 5% early";
  EXPECT_TRUE(answered) << "events run during the wait";
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 4);
}

// A publication run takes the idle work away from the main window and gives
// it back, and its length ends up in the window's caption, replacing the
// length of an earlier run.
TEST_F(ProjectWindow, APublicationRunSuspendsTheIdleWorkAndPutsItsLengthInTheCaption) {
  TMainForm& f = Start(SampleArgument());
  TkaskVrProject& project = *VrProject();
  ASSERT_TRUE(HasIdleHandler());
  const std::string caption = QStringToAnsi(f.windowTitle());
  project.BeginPublication();
  EXPECT_FALSE(HasIdleHandler());
  project.EndPublication();
  EXPECT_TRUE(HasIdleHandler());
  const std::string first = QStringToAnsi(f.windowTitle());
  EXPECT_TRUE(first.starts_with(caption + " :: Publication > ")) << first;
  project.BeginPublication();
  project.EndPublication();
  const std::string second = QStringToAnsi(f.windowTitle());
  EXPECT_EQ(second.find(" :: Publication > "), second.rfind(" :: Publication > ")) << second;
}

TEST_F(ProjectWindow, AnEditIsStoredInTheTopicItWasTypedIn) {
  Start(SampleArgument());
  const std::string codes = Utf8ToAnsi("Codes de mise en forme");
  const std::string links = "Liens entre rubriques";
  const std::string linksBefore = ReadTopicText(links);
  Click(codes);
  const std::string codesBefore = ReadTopicText(codes);
  Type("NOUVEAU ");
  EXPECT_EQ(ReadTopicText(codes), codesBefore) << "nothing written while typing";
  Click(links);
  EXPECT_EQ(ReadTopicText(codes), "NOUVEAU " + codesBefore);
  EXPECT_EQ(ReadTopicText(links), linksBefore);
  EXPECT_EQ(EditorText(), linksBefore);

  // A topic deleted above the one shown moves the next topic onto its line:
  // selecting that line shows the topic now there, and an edit goes to it.
  Click(codes);
  const int line = LineOf(codes);
  Type("X");
  DeleteTopic(LineOf(Utf8ToAnsi("Créer un projet")));
  ASSERT_EQ(LineOf(links), line);
  ClickLine(line);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, links);
  EXPECT_EQ(EditorText(), linksBefore);
  EXPECT_EQ(ReadTopicText(codes), "XNOUVEAU " + codesBefore);
  Type("Y");
  Click("Bienvenue");
  EXPECT_EQ(ReadTopicText(links), "Y" + linksBefore);
  EXPECT_EQ(ReadTopicText(codes), "XNOUVEAU " + codesBefore);
  // The two topics saved head the list of last modified topics.
  ASSERT_GE(form->TreePanel().lstModified->count(), 2);
  EXPECT_EQ(QStringToAnsi(form->TreePanel().lstModified->item(0)->text()), links);
  EXPECT_EQ(QStringToAnsi(form->TreePanel().lstModified->item(1)->text()), codes);
}

// Typing marks the topic for publication in the project's ".vri" file; the
// file is written when idle, when the topic changes and when the project closes.
TEST_F(ProjectWindow, TypingKeepsTheVriInMemoryUntilIdleTopicChangeOrClose) {
  enum class TFlush { Idle, TopicChange, Close };
  for (TFlush flush : {TFlush::Idle, TFlush::TopicChange, TFlush::Close}) {
    SCOPED_TRACE(static_cast<int>(flush));
    TMainForm& f = Start(SampleArgument());
    const std::string vri = projectFolder + "EXEMPLE.vri";
    DeleteFile(vri);
    Type("abcdefghij");
    EXPECT_FALSE(FileExists(vri)) << "written at a keystroke";
    ASSERT_NE(MainForm()->ProjectCompileIni, nullptr);
    EXPECT_EQ(MainForm()->ProjectCompileIni->ReadString("HTML Modified", "yes", ""), "1");
    switch (flush) {
      case TFlush::Idle:
        f.LastIdleTick = 0;
        f.MainIdle();
        break;
      case TFlush::TopicChange: Click("Premiers pas"); break;
      case TFlush::Close: Stop(); break;
    }
    ASSERT_TRUE(FileExists(vri));
    TIniFile32 disk(vri);
    EXPECT_EQ(disk.ReadString("HTML Modified", "yes", ""), "1");
    EXPECT_NE(disk.ReadString("Bienvenue", "Date", ""), "");
    Stop();
  }
}

TEST_F(ProjectWindow, BackWalksTheHistoryOfShownLines) {
  TMainForm& f = Start(SampleArgument());
  ASSERT_EQ(f.SelectedEntry(), 2);
  for (int line : {5, 8, 3}) ClickLine(line);
  auto history = [&f] {
    std::vector<std::string> lines;
    for (int i = 0; i < f.VisitedTopics.Count(); ++i) lines.push_back(f.VisitedTopics[i]);
    return lines;
  };
  EXPECT_EQ(history(), (std::vector<std::string>{"2", "5", "8"}));
  EXPECT_TRUE(f.TreePanel().sbtback->isEnabled());
  EXPECT_TRUE(f.cmdBack->isEnabled());
  EXPECT_EQ(QStringToAnsi(f.TreePanel().sbtback->toolTip()), "Liens entre rubriques");

  ClickLine(3);
  EXPECT_EQ(history().size(), 3u) << "re-selecting the topic shown records nothing";

  const struct {
    int shown;
    std::vector<std::string> left;
    bool backEnabled;
  } steps[] = {{8, {"2", "5"}, true}, {5, {"2"}, true}, {2, {}, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.shown);
    f.GoBackInHistory();
    EXPECT_EQ(f.SelectedEntry(), step.shown);
    EXPECT_EQ(MainForm()->CurrentTopicTitle, TopicStore().IndexRubrique.Items(step.shown)->Text());
    EXPECT_EQ(history(), step.left);
    EXPECT_EQ(f.TreePanel().sbtback->isEnabled(), step.backEnabled);
    EXPECT_EQ(f.cmdBack->isEnabled(), step.backEnabled);
  }
  f.GoBackInHistory();
  EXPECT_EQ(f.SelectedEntry(), 2) << "an empty history goes nowhere";
}

TEST_F(ProjectWindow, ADamagedStoreIsReportedAndItsRecoveryCopiesPutBack) {
  // A first opening makes the recovery copies.
  Start(SampleArgument());
  Stop();
  const std::string tbx = projectFolder + "Exemple.TBX";
  const std::string good = ReadBytes(AnsiPath(FsPath(tbx)));
  WriteBytes(AnsiPath(FsPath(tbx)), "ce n'est pas un projet");
  messages.clear();
  answers = {mrYes};
  TMainForm& f = Start(SampleArgument());
  // The boxes in their order, whatever else the opening told.
  const std::vector<std::pair<std::string, TMsgDlgType>> expected = {
      {"Corruption - Projet non utilisable", mtError},
      {Utf8ToAnsi("Voulez-vous restaurer la version précédente ?"), mtConfirmation},
      {Utf8ToAnsi("Vous pouvez réouvrir votre projet\r\n\r\nLes fichiers erronés sont placés dans le répertoire ERROR"),
       mtInformation}};
  std::size_t next = 0;
  for (const auto& m : messages)
    if (next < expected.size() && m.text == expected[next].first && m.type == expected[next].second) ++next;
  EXPECT_EQ(next, expected.size());
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
  EXPECT_TRUE(MainForm()->ProjectName.empty());
  EXPECT_EQ(f.TreeDrawnCount(), 0);
  EXPECT_EQ(f.windowTitle(), "VARNEL");
  EXPECT_EQ(ReadBytes(projectFolder + "ERROR/EXEMPLE.TBX"), "ce n'est pas un projet");
  EXPECT_EQ(ReadBytes(AnsiPath(FsPath(tbx))), good);

  // The project put back opens again.
  ASSERT_TRUE(VrProject()->OpenProject(sampleFile));
  EXPECT_TRUE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(f.TreeDrawnCount(), 9);
}

// A store or project file cut short or damaged is refused when the project
// opens: the author is told and asked, nothing of the project is written, the
// recovery copies stay as they were, and putting them back gives the whole
// project again.
TEST_F(ProjectWindow, DamagedFilesAreRefusedAndTheirGoodRecoveryCopiesKept) {
  // The last topic's text runs over three records (7, then 8 and 9).
  const std::string last = Utf8ToAnsi("À propos");
  std::string longText;
  for (int i = 0; longText.size() < 40000; ++i) longText += "Ligne " + IntToStr(i * 7919 % 100003) + " du texte\r\n";
  Start(SampleArgument());
  ASSERT_TRUE(WriteTopicText(last, longText));
  Stop();
  // The second opening makes the recovery copies of that state.
  Start(SampleArgument());
  std::map<std::string, std::string> texts;
  for (int line = 2; line <= TopicStore().IndexRubrique.ItemCount(); ++line) {
    const std::string title = TopicStore().IndexRubrique.Items(line)->Text();
    texts[title] = ReadTopicText(title);
  }
  ASSERT_EQ(texts.size(), 8u);
  ASSERT_EQ(texts[last], longText);
  Stop();

  const std::string hdt = projectFolder + "Exemple.HDT", tbx = projectFolder + "Exemple.TBX";
  const std::size_t record = 8853;
  ASSERT_EQ(ReadFileBytes(hdt).size(), 10 * record);
  const struct {
    const char* what;
    const std::string* file;
    std::function<std::string(const std::string&)> damage;
  } cases[] = {
      {"store cut inside its first record", &hdt, [](const std::string& b) { return b.substr(0, 1000); }},
      {"store cut inside a later record", &hdt, [&](const std::string& b) { return b.substr(0, 4 * record + 17); }},
      {"store cut before the records of the last topics", &hdt,
       [&](const std::string& b) { return b.substr(0, 5 * record); }},
      {"store cut inside the last topic's chain", &hdt, [&](const std::string& b) { return b.substr(0, 9 * record); }},
      {"store of zero bytes", &hdt, [](const std::string&) { return std::string(); }},
      {"project file cut inside an outline line", &tbx, [](const std::string& b) { return b.substr(0, 100); }},
      {"project file cut inside the record numbers", &tbx,
       [](const std::string& b) { return b.substr(0, b.find("\t\t5\r\n") + 2); }},
      {"project file cut before its last section", &tbx, [](const std::string& b) { return b.substr(0, b.size() - 3); }},
      {"project file cut inside its last line", &tbx, [](const std::string& b) { return b.substr(0, b.size() - 2); }},
      {"project file with a count past its end", &tbx,
       [](const std::string& b) {
         std::string d = b;
         return d.replace(d.find("8\r\nBienvenue="), 1, "80");
       }},
      {"project file naming a record past the store's end", &tbx,
       [](const std::string& b) {
         std::string d = b;
         return d.replace(d.find("\t\t6\r\n"), 3, "\t\t60");
       }},
      {"project file of zero bytes", &tbx, [](const std::string&) { return std::string(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Found without regard to case: putting the copies back names the files in capitals.
    const std::string good = ReadFileBytes(*c.file);
    const std::string damaged = c.damage(good);
    ASSERT_TRUE(damaged != good);
    WriteFileAtomic(*c.file, damaged);
    const std::map<std::string, std::string> before = FolderBytes(projectFolder);
    const std::string copy = before.at(projectFolder + "EXEMPLE" + (c.file == &hdt ? ".HD~" : ".TB~"));

    // Refused, and left as it is when the author does not restore.
    messages.clear();
    answers = {mrNo};
    Start(SampleArgument());
    EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
    std::vector<std::pair<std::string, TMsgDlgType>> boxes;
    for (const auto& m : messages) boxes.emplace_back(m.text, m.type);
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, TMsgDlgType>>{
                         {"Corruption - Projet non utilisable", mtError},
                         {Utf8ToAnsi("Voulez-vous restaurer la version précédente ?"), mtConfirmation}}));
    Stop();
    EXPECT_EQ(ChangedFiles(before, FolderBytes(projectFolder)), std::vector<std::string>());

    // Restored from the recovery copies, the project opens whole.
    messages.clear();
    answers = {mrYes};
    Start(SampleArgument());
    EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
    Stop();
    EXPECT_TRUE(ReadFileBytes(*c.file) == copy);
    ASSERT_TRUE(FileExists(projectFolder + "ERROR/EXEMPLE" + ExtractFileExt(*c.file)));
    EXPECT_TRUE(ReadFileBytes(projectFolder + "ERROR/EXEMPLE" + ExtractFileExt(*c.file)) == damaged);
    Start(SampleArgument());
    ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
    EXPECT_EQ(form->TreeDrawnCount(), 9);
    for (const auto& [title, text] : texts) EXPECT_TRUE(ReadTopicText(title) == text) << title;
    Stop();
  }
}

// A dialog outside the window (an archive, the new-project wizard) opens,
// shows and closes the project through the window's door, as the window's
// own commands do.
TEST_F(ProjectWindow, TheDoorOpensShowsAndClosesTheProjectAsTheWindowDoes) {
  TMainForm& f = Start({QStringLiteral("absent.txt")});
  TMainWindowCommands& door = MainWindowCommands();
  ASSERT_FALSE(door.IsProjectOpen());
  ASSERT_TRUE(door.OpenProject(sampleFile));
  EXPECT_TRUE(door.IsProjectOpen());
  EXPECT_EQ(f.ProjectName, "EXEMPLE");
  EXPECT_EQ(f.GlobalView().RoundedProjet->text(), "EXEMPLE");
  ASSERT_NE(door.CompileIni(), nullptr);
  EXPECT_EQ(door.CompileIni(), f.ProjectCompileIni);

  const std::string title = Utf8ToAnsi("À propos");
  door.SelectTopic(LineOf(title));
  EXPECT_EQ(f.CurrentTopicTitle, title);
  EXPECT_EQ(f.SelectedEntry(), LineOf(title));
  EXPECT_EQ(EditorText(), ReadTopicText(title));
  door.SelectTopic(TopicStore().IndexRubrique.ItemCount() + 1);
  EXPECT_EQ(f.CurrentTopicTitle, title) << "a line past the outline shows nothing else";
  door.RefreshTree();
  EXPECT_EQ(f.TreeDrawnCount(), 9);

  // The help compilers' view reaches the window the same way: the
  // compile-state INI, the HTML view, the topic a stopped run names.
  TDialogHelpBuildView build;
  build.SetHtmlModified(true);
  EXPECT_TRUE(f.ProjectCompileIni->ReadBool("HTML Modified", "yes", false));
  build.EraseHtmlModified();
  EXPECT_FALSE(f.ProjectCompileIni->SectionExists("HTML Modified"));
  build.ShowWebResult(false);
  EXPECT_TRUE(build.HtmlPageShown());
  const std::string links = "Liens entre rubriques";
  build.ShowStoppedTopic(LineOf(links));
  EXPECT_FALSE(build.HtmlPageShown());
  EXPECT_EQ(f.EditorViews().Flatpage->currentIndex(), 0);
  EXPECT_EQ(f.CurrentTopicTitle, links);

  door.CloseProject();
  EXPECT_FALSE(door.IsProjectOpen());
  EXPECT_TRUE(f.ProjectFile.empty());
  EXPECT_EQ(door.CompileIni(), nullptr);
  EXPECT_EQ(f.TreeDrawnCount(), 0);
}

TEST_F(ProjectWindow, ShutDownRemembersTheProjectAndTopicForTheNextStart) {
  Start(SampleArgument());
  const std::string title = Utf8ToAnsi("Écrire une rubrique");
  Click(title);
  Type("Relu. ");
  Stop();
  EXPECT_EQ(DiskValue("CONFIG", "Projet ouvert"), sampleFile);
  EXPECT_EQ(DiskValue("CONFIG", "EXEMPLE@Rubrique Ouverte"), title);
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());

  // The next start without arguments opens the same project on the same topic, with the edit.
  TMainForm& f = Start();
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(MainForm()->ProjectFile, sampleFile);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, title);
  EXPECT_EQ(EditorText().rfind("Relu. ", 0), 0u);
  EXPECT_EQ(QStringToAnsi(f.TreePanel().lstModified->item(0)->text()), title) << "the newest first";
  Stop();
  // With no project open at the close nothing is remembered.
  Start({QStringLiteral("absent.txt")});
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
  Stop();
  TIniFile32 disk(workFolder + "varnel.ini");
  EXPECT_TRUE(disk.ValueExists("CONFIG", "Projet ouvert"));
  EXPECT_EQ(disk.ReadString("CONFIG", "Projet ouvert", ""), "");
}

TEST_F(ProjectWindow, FirstActivationOpensOnlyRegisteredProjectFilesInCapitals) {
  const struct {
    const char* argument;  // empty: the sample's file
    bool opens;
  } cases[] = {
      {"", true},
      {"lower", false},         // the sample's file with ".tbx" in lower case
      {"unregistered", false},  // its name has no "Date de creation" (last: it unregisters)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    std::string file = sampleFile;
    const std::string kind = c.argument;
    if (kind == "lower") file = ChangeFileExt(sampleFile, ".tbx");
    if (kind == "unregistered") {
      TIniFile32 ini(workFolder + "varnel.ini");
      ini.DeleteKey("EXEMPLE", "Date de creation");
    }
    Start({AnsiToQString(file)});
    EXPECT_EQ(MainWindowCommands().IsProjectOpen(), c.opens);
    EXPECT_EQ(form->EditorViews().Flatpage->currentIndex(), 0);
    form.reset();
  }
}

// A project file named on the command line that is missing or is no project
// at all is told to the author, naming the file and why; the start goes on
// as without it (the remembered project opens) and nothing is made beside
// the file or registered for it.
TEST_F(ProjectWindow, ABadProjectFileOnTheCommandLineIsToldAndTheStartGoesOn) {
  Start(SampleArgument());
  Stop();
  const std::string folder = dir / "ailleurs/";
  const std::string fake = folder + "FAUX.TBX";
  WriteBytes(fake, "Ceci est un simple texte.\r\n");
  const struct {
    const char* what;
    std::string file, message;
  } cases[] = {
      {"a text file renamed", fake, fake + "\r\n" + MsgNotAProject()},
      {"a missing file", folder + "ABSENT.TBX", folder + "ABSENT.TBX\r\nN'existe pas !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    Start({AnsiToQString(c.file)});
    std::vector<std::pair<std::string, TMsgDlgType>> errors;
    for (const auto& m : messages)
      if (m.type == mtError) errors.emplace_back(m.text, m.type);
    EXPECT_EQ(errors, (std::vector<std::pair<std::string, TMsgDlgType>>{{c.message, mtError}}));
    EXPECT_TRUE(MainWindowCommands().IsProjectOpen()) << "the remembered project";
    EXPECT_EQ(MainForm()->ProjectName, "EXEMPLE");
    Stop();
    std::vector<std::string> beside;
    for (const auto& e : std::filesystem::directory_iterator(folder)) beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>({"FAUX.TBX"}));
  }
  EXPECT_EQ(DiskValue("FAUX", "Date de creation"), "<absent>");
  EXPECT_EQ(DiskValue("hideproject", "FAUX"), "<absent>");
}

TEST_F(ProjectWindow, FirstStartWithoutAnyProjectOffersANewOne) {
  // No project remembered, none given, none known.
  TIniFile32 ini(workFolder + "varnel.ini");
  ini.EraseSection("Projets");
  // The model manager comes up; cancelling it leaves no project open.
  bool offered = false;
  OnModal<TFBibliProjet>(
      [&offered](TFBibliProjet& manager) {
        offered = true;
        manager.annule->click();
      },
      6000);
  Start();
  EXPECT_TRUE(offered);
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
}

TEST_F(ProjectWindow, CommandStatesFollowTheProjectAndTheTopic) {
  TMainForm& f = Start({QStringLiteral("absent.txt")});
  ASSERT_FALSE(MainWindowCommands().IsProjectOpen());
  for (QWidget* w : std::initializer_list<QWidget*>{
           f.TreePanel().sbtpage, f.TreePanel().sbtChapitre, f.TreePanel().sbtmodele, f.TreePanel().sbtkill,
           f.TreePanel().sbtfirst, f.TreePanel().sbtend, f.TreePanel().sbtback, f.TreePanel().pn_bar_vues_rubriques,
           f.TreePanel().sbtfind, f.EditorViews().Page, f.EditorViews().Flatpage}) {
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  EXPECT_FALSE(f.sbtMotCle->isEnabled());

  ASSERT_TRUE(VrProject()->OpenProject(sampleFile));
  for (QWidget* w : std::initializer_list<QWidget*>{
           f.TreePanel().sbtpage, f.TreePanel().sbtChapitre, f.TreePanel().sbtmodele, f.TreePanel().sbtfirst,
           f.TreePanel().sbtend, f.TreePanel().pn_bar_vues_rubriques, f.TreePanel().sbtfind, f.EditorViews().Page, f.EditorViews().Flatpage}) {
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  }
  EXPECT_TRUE(f.sbtMotCle->isEnabled());
  // A topic with children cannot be deleted; one without can.
  Click("Premiers pas");
  EXPECT_FALSE(f.TreePanel().sbtkill->isEnabled());
  Click(Utf8ToAnsi("À propos"));
  f.UpdateTopicCommands();
  EXPECT_TRUE(f.TreePanel().sbtkill->isEnabled());

  // Deleting asks first; No keeps the topic.
  answers = {};
  f.cmdSPageClick();
  EXPECT_GT(LineOf(Utf8ToAnsi("À propos")), 0);
  answers = {mrYes};
  f.cmdSPageClick();
  EXPECT_EQ(LineOf(Utf8ToAnsi("À propos")), 0);
  EXPECT_EQ(f.TreeDrawnCount(), 8);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, TopicStore().IndexRubrique.Items(f.SelectedEntry())->Text());
  EXPECT_EQ(EditorText(), ReadTopicText(MainForm()->CurrentTopicTitle));

  // Closed: the window is empty again.
  VrProject()->CloseProject();
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(f.TreeDrawnCount(), 0);
  EXPECT_EQ(EditorText(), "");
  EXPECT_EQ(f.GlobalView().RoundedProjet->text(), "");
  EXPECT_EQ(f.windowTitle(), "VARNEL");
  EXPECT_FALSE(f.EditorViews().Page->isEnabled());
  EXPECT_EQ(MainForm()->ProjectCompileIni, nullptr);

  // The same project opens again in the same run.
  ASSERT_TRUE(VrProject()->OpenProject(sampleFile));
  EXPECT_EQ(f.TreeDrawnCount(), 8);
}

TEST_F(ProjectWindow, TheVersionCheckRunsOncePerRunAndThenWaitsAWeek) {
  const struct {
    int daysFromToday;  // the stored "CheckVersion"; 99: none stored
    bool checks;
  } cases[] = {{99, true}, {-3, true}, {0, false}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.daysFromToday);
    {
      TIniFile32 ini(workFolder + "varnel.ini");
      if (c.daysFromToday == 99) ini.DeleteKey("CONFIG", "CheckVersion");
      else ini.WriteString("CONFIG", "CheckVersion", DateToStr(Date() + c.daysFromToday));
    }
    TMainForm& f = Start({QStringLiteral("absent.txt")});
    int checks = 0;
    f.NewVersionOffered = [&checks] {
      ++checks;
      return true;
    };
    for (int i = 0; i < 2; ++i) {
      f.LastIdleTick = 0;
      f.MainIdle();
    }
    EXPECT_EQ(checks, c.checks ? 1 : 0);
    if (c.checks) {
      EXPECT_EQ(DiskValue("CONFIG", "CheckVersion"), DateToStr(Date() + 7));
      EXPECT_EQ(messages.back().text, MsgNewVersionAvailable());
    }
    form.reset();
  }
}

TEST_F(ProjectWindow, TheIdleWorkHidesAnOldNotificationAndRedrawsAChangedTree) {
  TMainForm& f = Start(SampleArgument());
  VrMessageBox().ShowPersistent("Note");
  f.LastIdleTick = 0;
  f.MainIdle();
  EXPECT_TRUE(VrMessageBox().isVisible()) << "shown just now";
  VrMessageBox().TimeStart = GetTickCount() - 3001;
  f.LastIdleTick = 0;
  f.MainIdle();
  EXPECT_FALSE(VrMessageBox().isVisible());

  // A topic added behind the tree's back is drawn at the next idle pass.
  TNewTopic t;
  TopicStore().IndexRubrique.BeginUpdate();
  AddTopic("Nouvelle", 1, "nouvelle", t);
  TopicStore().IndexRubrique.EndUpdate();
  f.LastIdleTick = 0;
  f.MainIdle();
  EXPECT_EQ(f.TreeDrawnCount(), 10);
  EXPECT_EQ(f.SelectedEntry(), 2);
}

}  // namespace
