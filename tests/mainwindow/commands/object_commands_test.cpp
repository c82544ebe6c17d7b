// The source editor's object commands on the sample project, the dialogs
// answered by fakes: the object dispatcher and its builders, object and
// macro-link insertion, the floating toolbar's actions, the typing aids.
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "../project_window_fixture.h"
#include "common/modal_dialogs.h"
#include "editor/dialogs/editing_dialogs.h"
#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/format_toolbar.h"
#include "editor/dialogs/link_properties.h"
#include "editor/dialogs/macro_editor.h"
#include "editor/dialogs/paragraph_dialog.h"
#include "mainwindow/commands/editor_dialog_routes.h"
#include "objects/dialogs/button_dialog.h"
#include "objects/dialogs/font_dialog.h"
#include "objects/dialogs/division_dialog.h"
#include "objects/dialogs/small_object_dialogs.h"
#include <QPlainTextEdit>
#include <QSpinBox>
#include "mainwindow/commands/typing_lists.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/panels/font_runs.h"
#include "mainwindow/panels/object_builders.h"
#include "objects/dialogs/object_dialogs.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "script/library/insert_script_dialog.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "project/object/service_dialogs.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/editor_messages.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "topic/markup/topic_context.h"

namespace {

// Line n of a text (CR LF between lines).
std::string TextLine(const std::string& text, int n) {
  std::size_t from = 0;
  for (int i = 0; i < n && from != std::string::npos; ++i) {
    from = text.find("\r\n", from);
    if (from != std::string::npos) from += 2;
  }
  if (from == std::string::npos) return {};
  return text.substr(from, text.find("\r\n", from) - from);
}

// Object dialogs that record what they were given and answer as told.
class TFakeObjectDialogs : public TObjectDialogs {
 public:
  TFakeObjectDialogs() { SetObjectDialogs(this); }
  ~TFakeObjectDialogs() override { SetObjectDialogs(nullptr); }
  int answer = 1;
  std::vector<std::string> opened;
  std::function<void(TFigureFields&)> figure;
  std::function<void(TButtonFields&)> button;
  std::function<void(TDllDialogFields&)> dll;
  std::function<void(TPictureFields&)> picture;
  std::function<void(TFontDialogFields&)> font;
  int RunFigure(TFigureFields& f) override { return Run("FIG", figure, f); }
  int RunButton(TButtonFields& f) override { return Run("BTN", button, f); }
  int RunDll(TDllDialogFields& f) override { return Run("DLL", dll, f); }
  int RunPicture(TPictureFields& f) override { return Run("BMP", picture, f); }
  int RunFont(TFontDialogFields& f) override { return Run("FNT", font, f); }
  int RunWingdings(TWingdingsFields&) override { return Opened("WDG"); }
  int RunInput(TInputDialogFields&) override { return Opened("INP"); }
  int RunTabSet(std::string&) override { return Opened("ONG"); }
  int RunAlias(std::string&) override { return Opened("alias"); }
  std::string EditMarkup(int kind, const std::string&) override {
    Opened(std::to_string(kind));
    return {};
  }

 private:
  template <typename F, typename Fields>
  int Run(const char* name, const F& change, Fields& fields) {
    opened.push_back(name);
    if (change) change(fields);
    return answer;
  }
  int Opened(const std::string& name) {
    opened.push_back(name);
    return 2;
  }
};

// Editing dialogs that answer as told.
class TFakeEditingDialogs : public TEditingDialogs {
 public:
  TFakeEditingDialogs() { SetEditingDialogs(this); }
  ~TFakeEditingDialogs() override { SetEditingDialogs(nullptr); }
  std::string link;  // the link properties' answer
  std::string webMacro, webExtras;
  std::vector<std::string> asked;
  int toolbars = 0;
  std::string EditLinkProperties(const std::string& code) override {
    asked.push_back(code);
    return link;
  }
  bool EditWebLink(const std::string& caption, std::string& macro, std::string& extras) override {
    asked.push_back(caption);
    macro = webMacro;
    extras = webExtras;
    return !webMacro.empty();
  }
  void ShowEditorToolbar(bool) override { ++toolbars; }
};

class ObjectCommands : public ProjectWindowFixture {
 protected:
  TMainForm& Open() {
    TMainForm& f = Start(SampleArgument());
    Click("Bienvenue");
    f.EditorViews().Flatpage->setCurrentIndex(0);
    f.EditorViews().TabEdition->setCurrentIndex(1);
    return f;
  }
  QsciScintilla* Page() { return form->EditorViews().Page; }
  void SetText(const std::string& text) { Page()->setText(AnsiToQString(text)); }
  // Selects characters [from, to) of the first line.
  void Select(int from, int to) { Page()->setSelection(0, from, 0, to); }
  std::string Selected() { return QStringToAnsi(Page()->selectedText()); }
};

TEST_F(ObjectCommands, BuildersWriteWhatTheirDialogsConfirm) {
  Open();
  TFakeObjectDialogs dialogs;
  // A figure: rectangle, green fill, first colour item, 10 by 20.
  dialogs.figure = [](TFigureFields& f) {
    f.Shape = 1;
    f.Fill = RGB(0, 255, 0);
    f.ColourItem = 0;
    f.Width = 10;
    f.Height = 20;
  };
  EXPECT_EQ(EditObjectTag(101, "nouveau"), "<<FIG(1,0,255,0,1,1034,20)>>");
  // Editing it again shows what it holds.
  TFigureFields shown;
  dialogs.figure = [&shown](TFigureFields& f) { shown = f; };
  EditObjectTag(101, "<<FIG(1,0,255,0,1,1034,20)>>");
  EXPECT_EQ(shown.Width, 10);
  EXPECT_EQ(shown.Fill, RGB(0, 255, 0));

  // A 256-colour picture with effect 3, copy allowed.
  dialogs.picture = [](TPictureFields& f) {
    f.File = "chat.png";
    f.Effect = 3;
    f.Copy = true;
  };
  EXPECT_EQ(EditObjectTag(111, "<<256(C, )>>"), "<<256(C,chat.png,,,,1,1,2003)>>");
  EXPECT_GE(StoreLists().ExtraFiles.IndexOf("chat.png"), 0);
  TPictureFields reread;
  dialogs.picture = [&reread](TPictureFields& f) { reread = f; };
  EditObjectTag(111, "<<256(C,chat.png,,,,1,1,2003)>>");
  EXPECT_EQ(reread.Effect, 3);
  EXPECT_TRUE(reread.Copy);
  EXPECT_TRUE(reread.Bmp256);

  // A flat custom button 60 wide.
  dialogs.button = [](TButtonFields& f) {
    f.Caption = "Ok";
    f.W95 = true;
    f.Width = 60;
  };
  const std::string cbt = EditObjectTag(107, "<<CBT(,50,25,192,192,192,256,257,;|TEBRIX,#0)>>");
  EXPECT_EQ(cbt.rfind("<<CBT(Ok,10060,25,", 0), 0u) << cbt;
  TButtonFields again;
  dialogs.button = [&again](TButtonFields& f) { again = f; };
  EditObjectTag(107, cbt);
  EXPECT_TRUE(again.W95);
  EXPECT_EQ(again.Width, 60);
}

TEST_F(ObjectCommands, TheDllListIsKeptInTheWorkFolder) {
  Open();
  TFakeObjectDialogs dialogs;
  dialogs.dll = [](TDllDialogFields& f) {
    f.DllName = "/opt/outils/mydll.dll";
    f.DllWin = "Fenetre";
    f.Dllcmd = "Go";
  };
  EXPECT_EQ(EditObjectTag(115, "nouveau"), "<<DLL(MYDLL.DLL,Fenetre,Go)>>");
  const std::string file = DllListFile();
  EXPECT_EQ(file, AnsiLowerCase(file));
  TIniFile32 ini(file);
  EXPECT_EQ(ini.ReadString("Dll", "Dll0", ""), "MYDLL");
  EXPECT_EQ(ini.ReadString("Win", "Win0", ""), "Fenetre");
  // The next dialog offers them, each once.
  TDllDialogFields offered;
  dialogs.dll = [&offered](TDllDialogFields& f) {
    offered = f;
    f.DllName = "mydll.dll";
  };
  EditObjectTag(115, "<<DLL(MYDLL.DLL,Fenetre,Go)>>");
  EXPECT_EQ(offered.DllItems, std::vector<std::string>{"MYDLL"});
  EXPECT_EQ(offered.DllName, "MYDLL.DLL");
  EXPECT_EQ(offered.DllWin, "Fenetre");
  EXPECT_EQ(TIniFile32(file).ReadString("Dll", "Dll1", ""), "");
  // Without the file the lists are empty.
  DeleteFile(file);
  dialogs.dll = [&offered](TDllDialogFields& f) { offered = f; };
  dialogs.answer = 2;
  EXPECT_EQ(EditObjectTag(115, "nouveau"), "");
  EXPECT_TRUE(offered.DllItems.empty());
}

TEST_F(ObjectCommands, RefusalsAndFailuresChangeNothing) {
  TMainForm& f = Open();
  TFakeObjectDialogs dialogs;
  // Codes with no builder open nothing.
  for (int kind : {112, 119, 7, 999}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(EditObjectTag(kind, "<<TXT(a)>>"), "");
  }
  EXPECT_TRUE(dialogs.opened.empty());

  // A custom button's text over 254 characters is refused and said.
  dialogs.button = [](TButtonFields& b) { b.Caption = std::string(260, 'x'); };
  messages.clear();
  EXPECT_EQ(EditObjectTag(107, "<<CBT(,50,25,192,192,192,256,257,;|TEBRIX,#0)>>"), "");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, MsgButtonTextTooLong());

  // A BSP picture cancelled, or confirmed without a file: nothing, never
  // its bare arguments.
  dialogs.picture = nullptr;
  for (int answer : {2, 1}) {
    dialogs.answer = answer;
    EXPECT_EQ(EditObjectTag(110, "<<BSP(19,18,1,TEBRIX,1,0,0)>>"), "");
  }

  // A failing dialog: "Instruction fautive" and the code; the link-drawing
  // mode is left.
  dialogs.answer = 1;
  dialogs.figure = [](TFigureFields&) { throw std::runtime_error("panne"); };
  f.LinkDrawingMode = true;
  messages.clear();
  EXPECT_EQ(EditObjectTag(101, "<<FIG(1,2)>>"), "");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, MsgFaultyInstruction() + "\r\n\r\n<<FIG(1,2)>>");
  EXPECT_FALSE(f.LinkDrawingMode);
}

TEST_F(ObjectCommands, CommandTwentyOneStartsFromTheKindsTag) {
  TMainForm& f = Open();
  TFakeObjectDialogs dialogs;
  TButtonFields shown;
  dialogs.button = [&shown](TButtonFields& b) { shown = b; };
  SetText("avant ");
  Page()->setCursorPosition(0, 6);
  f.Commands->Execute(21, "107");
  EXPECT_TRUE(shown.Cbt);
  EXPECT_EQ(shown.Width, 50);
  EXPECT_NE(EditorText().find("<<CBT(,50,25,192,192,192,256,257,;|TEBRIX,#0)>>"), std::string::npos);
  // The component of the ribbon becomes the last script or template.
  struct TNoScriptDialog : TInsertScriptDialogs {
    std::vector<std::string> files;
    std::string InsertScriptDialog(const TInsertScriptRequest& request) override {
      files.push_back(request.FileName);
      return {};
    }
  } scripts;
  SetInsertScriptDialogs(&scripts);
  dialogs.answer = 2;
  for (const char* reference : {"carte.spr", "plan.tvr"}) {
    f.ComponentReference = reference;
    f.Commands->Execute(21, "152");
  }
  SetInsertScriptDialogs(nullptr);
  EXPECT_EQ(f.Settings.LastScript, "carte.spr");
  EXPECT_EQ(f.Settings.LastTemplate, "plan.tvr");
  EXPECT_EQ(scripts.files.size(), 2u);
}

TEST_F(ObjectCommands, CommandFortyTwoMakesAWebLinkAndASeeAlsoEntry) {
  TMainForm& f = Open();
  TFakeEditingDialogs editing;
  editing.webMacro = "EF(http://www.x.fr)";
  SetText("Site");
  Select(0, 4);
  f.Commands->Execute(42, "");
  EXPECT_EQ(EditorText(), "<<MCR(EF(http://www.x.fr):Site)>>");
  EXPECT_NE(f.Project->GetSeeAlsoLinks().find("url:Site@http://www.x.fr"), std::string::npos)
      << f.Project->GetSeeAlsoLinks();
  // Cancelled: nothing.
  editing.webMacro.clear();
  SetText("Autre");
  Select(0, 5);
  f.Commands->Execute(42, "");
  EXPECT_EQ(EditorText(), "Autre");
}

TEST_F(ObjectCommands, AClickOnALinkOpensItsProperties) {
  TMainForm& f = Open();
  TFakeEditingDialogs editing;
  editing.link = "<<JMP(nouveau,Cible)>>";
  SetText("voir <<JMP(lien,cible)>> fin");
  Page()->setCursorPosition(0, 12);
  EXPECT_EQ(f.CodeKindAtCaret(), 0);
  ASSERT_EQ(editing.asked.size(), 1u);
  EXPECT_EQ(editing.asked[0], "<<JMP(lien,cible)>>");
  EXPECT_EQ(EditorText(), "voir <<JMP(nouveau,Cible)>> fin");
  // Emptied in the dialog: the link gives way to its caption.
  editing.link.clear();
  Page()->setCursorPosition(0, 12);
  f.CodeKindAtCaret();
  EXPECT_EQ(EditorText(), "voir nouveau fin");
  // A link holding three codes is any other code: no dialog.
  SetText("<<JMP(<<A>><<B>>,c)>>");
  Page()->setCursorPosition(0, 3);
  f.CodeKindAtCaret();
  EXPECT_EQ(editing.asked.size(), 2u);
  // An unmatched "<<": plain text, the caret kept.
  SetText("texte <<FNT(ab");
  Page()->setCursorPosition(0, 12);
  EXPECT_EQ(f.CodeKindAtCaret(), 0);
  int line = 0, index = 0;
  Page()->getCursorPosition(&line, &index);
  EXPECT_EQ(index, 12);
  EXPECT_FALSE(Page()->hasSelectedText());
}

TEST_F(ObjectCommands, TheCaretLeavesAFontRunAtItsStart) {
  TMainForm& f = Open();
  // Before the fault the caret went to the run's start minus its length,
  // in the text before it.
  SetText("un texte assez long <<FNT(-,-,-,G:gras)>> fin");
  Page()->setCursorPosition(0, 25);
  f.CurrentMarkupEditor = Page();
  f.PlaceCaretOutsideCode();
  int line = 0, index = 0;
  Page()->getCursorPosition(&line, &index);
  EXPECT_EQ(index, 20);
  EXPECT_FALSE(Page()->hasSelectedText());
  // After any other object.
  SetText("a <<BMP(C,x.gif)>> b");
  Page()->setCursorPosition(0, 5);
  f.PlaceCaretOutsideCode();
  Page()->getCursorPosition(&line, &index);
  EXPECT_EQ(index, 18);
}

TEST_F(ObjectCommands, TheToolbarActsByItsTable) {
  TMainForm& f = Open();
  struct TCase {
    int code;
    const char* css;
    const char* expected;
  };
  const TCase cases[] = {
      {31, "", "<<FNT(-,-,-,G:)>>mot<<FNT(END)>>"},
      {600, "", "<<ALIGNE : Gauche>>mot<<\xB6>>"},
      {160, "src", "<<WEB(pre class=\"src\")>>mot<<WEB(/PRE)>>"},
      {800, "", "<<MCR(Next():mot)>>"},
      {501, "t", "<<REF(title.spr:titre=mot,css=t,Signet=true,Niveau=1)>>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.code);
    SetText("mot");
    Select(0, 3);
    TFormatToolState tool;
    tool.Type = c.code;
    tool.Css = c.css;
    f.ApplyFormatTool(tool);
    EXPECT_EQ(EditorText(), c.expected);
  }
  // A bulleted list: the lines saved as a list file (its name asked), its
  // reference in their place.
  SetText("Un\r\nDeux");
  Page()->selectAll();
  OnModal<QDialog>([](QDialog& input) {
    input.findChild<QLineEdit*>("Texte")->setText("puces");
    input.findChild<QPushButton*>("Ok")->click();
  });
  TFormatToolState list;
  list.Type = 38;
  f.ApplyFormatTool(list);
  EXPECT_EQ(EditorText(), "<<REF(puces.lst)>>");
  // The class history: most recent first, each once.
  EXPECT_EQ(f.ClassHistory.Count(), 2);
  EXPECT_EQ(f.ClassHistory[0], "t");
  // A class chosen for another action does not apply.
  SetText("mot");
  Select(0, 3);
  TFormatToolState other;
  other.Type = 600;
  other.Css = "autre";
  other.CssTag = 6;
  f.ApplyFormatTool(other);
  EXPECT_EQ(EditorText(), "<<ALIGNE : Gauche>>mot<<\xB6>>");
}

TEST_F(ObjectCommands, ToolbarCodeSevenMakesTopicsOfTheLines) {
  TMainForm& f = Open();
  SetText("Avant\r\nPremier point\r\nSecond point\r\n");
  Page()->setSelection(1, 0, 3, 0);
  TFormatToolState tool;
  tool.Type = 7;
  f.ApplyFormatTool(tool);
  EXPECT_GT(LineOf("Premier point"), 0);
  EXPECT_GT(LineOf("Second point"), 0);
  EXPECT_NE(EditorText().find("<<MCR(@"), std::string::npos);
}

TEST_F(ObjectCommands, KeyboardParagraphsAndTitles) {
  TMainForm& f = Open();
  SetText("Bonjour  ");
  Page()->setCursorPosition(0, 9);
  f.AlignParagraph("Gauche");
  EXPECT_EQ(EditorText(), "<<ALIGNE : Gauche>>Bonjour<<\xB6>>\r\n");
  const std::string aligned = EditorText();
  Page()->setCursorPosition(0, 22);
  f.AlignParagraph("Gauche");
  EXPECT_EQ(EditorText(), aligned);

  for (int i = 0; i < 2; ++i) {
    SetText("Introduction");
    Page()->setCursorPosition(0, 12);
    f.InsertTitleComponent(2);
    EXPECT_EQ(EditorText(), "<<REF(title.spr:titre=Introduction,css=,Signet=true,Niveau=2)>>\r\n");
  }
  EXPECT_EQ(f.IntraTopicTargets.Count(), 1);
  EXPECT_EQ(f.IntraTopicTargets[0], "Introduction");
}

TEST_F(ObjectCommands, WordsAreCorrectedAsTheyAreTyped) {
  TMainForm& f = Open();
  ReplacementList().Clear();
  ReplacementList().Add("chaques;chaqu");
  ReplacementList().Add("chaque");
  struct TCase {
    const char* typed;
    bool on;
    const char* expected;
  };
  const TCase cases[] = {
      {"www.x.fr ", true, "<<MCR(EF(http://www.x.fr):www.x.fr)>> "},
      {"chaqu ", true, "chaque "},
      {"un chaques,", true, "un chaque,"},
      {"www.x.fr ", false, "www.x.fr "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    f.Settings.Correction = c.on;
    SetText("");
    Page()->setFocus();
    for (char ch : std::string(c.typed)) {
      Page()->insert(QString(QChar(ch)));
      Page()->setCursorPosition(0, Page()->text().size());
      f.CorrectTypedWord(Page());
    }
    EXPECT_EQ(EditorText(), c.expected);
    int line = 0, index = 0;
    Page()->getCursorPosition(&line, &index);
    EXPECT_EQ(index, static_cast<int>(std::string(c.expected).size()));
  }
}

TEST_F(ObjectCommands, ADefinedTermIsAKeywordOnce) {
  TMainForm& f = Open();
  // A glossary topic "DEF_ECRAN" makes "écran" a defined term.
  ASSERT_GT(CreateTopicUnder("DEF_ECRAN", LineOf("Bienvenue"), "", TNewTopic{}), 0);
  Click("Bienvenue");
  f.EditorViews().TabEdition->setCurrentIndex(1);
  f.Settings.Correction = true;
  auto keywordCount = [&f] {
    TStringList values;
    TIniFile32(ChangeFileExt(f.ProjectFile, ".KEY")).ReadSectionValues(TVrn_Macro::KeywordSection("Bienvenue"), values);
    int n = 0;
    for (int i = 0; i < values.Count(); ++i) n += SameText(values.ValueFromIndex(i), "ecran") ? 1 : 0;
    return n;
  };
  for (int i = 0; i < 2; ++i) {
    SetText("ecran ");
    Page()->setCursorPosition(0, 6);
    f.CorrectTypedWord(Page());
  }
  EXPECT_EQ(keywordCount(), 1);
  EXPECT_NE(EditorText().find("<<JMP("), std::string::npos) << EditorText();
}

TEST_F(ObjectCommands, StartUpFillsEmptyHeadingFontsAndLoadsTheLists) {
  TMainForm& f = Open();
  TIniFile32* ini = GetAppIni();
  ini->WriteString("Web Options", "h3", "");
  ini->WriteString("Web Options", "h2", "Verdana,15,0,1,0");
  const std::string classes = IncludeTrailingPathDelimiter(workFolder) + "SYSTEM.VRN/ExpertD.lst";
  DeleteFile(classes);
  f.LoadMainWindowLists();
  EXPECT_EQ(ini->ReadString("Web Options", "h3", ""), "Arial,14,0,1,0");
  EXPECT_EQ(ini->ReadString("Web Options", "h2", ""), "Verdana,15,0,1,0");
  EXPECT_TRUE(FileExists(classes));
  EXPECT_EQ(ControlClassList().Count(), 13);
  EXPECT_EQ(ControlClassList()[0], "TEDIT");
  // The replacement list comes from "vrnbase.rac".
  SaveTextFile(IncludeTrailingPathDelimiter(workFolder) + "SYSTEM.VRN/vrnbase.rac", "teh\r\nthe\r\n");
  f.LoadMainWindowLists();
  ASSERT_NE(ServiceDialogs().Abbreviations(), nullptr);
  EXPECT_EQ(ServiceDialogs().Abbreviations()->Count(), 2);
}

TEST_F(ObjectCommands, AProtectedTopicIsNotChangedByAClick) {
  TMainForm& f = Open();
  TFakeObjectDialogs dialogs;
  SetText("a <<FIG(1,0,255,0,1,1034,20)>> b");
  f.SetTopicProtected(true);
  const std::string before = EditorText();
  Page()->setCursorPosition(0, 6);
  f.PageMouseUp(Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(EditorText(), before);
  EXPECT_TRUE(dialogs.opened.empty());
  EXPECT_EQ(QStringToAnsi(VrMessageBox().info->text()), MsgTopicProtectedHint());
}

TEST_F(ObjectCommands, FontRunsFromTheSelection) {
  TMainForm& f = Open();
  TFakeObjectDialogs dialogs;
  GetAppIni()->WriteString("CONFIG", "Fonte Util.", "");
  TFontDialogFields shown;
  dialogs.font = [&shown](TFontDialogFields& fields) { shown = fields; };
  const std::string text(500, 'a');
  SetText(text);
  Select(0, 500);
  f.popCaracteresClick();
  // The default specification, Arial 10 black, with no project class.
  EXPECT_EQ(shown.texte, text);
  EXPECT_EQ(shown.Font.Font, "Arial");
  const std::string runs = EditorText();
  const std::string head = "<<FNT(" + std::string(shown.css.empty() ? "" : shown.css + ".") + "Arial,10,$000000,-:";
  EXPECT_EQ(runs.rfind(head, 0), 0u) << runs;
  EXPECT_EQ(GetAppIni()->ReadString("CONFIG", "Fonte Util.", "").back(), ':');
  // Cancelled: the text stays.
  dialogs.answer = 2;
  SetText("reste");
  Select(0, 5);
  f.popCaracteresClick();
  EXPECT_EQ(EditorText(), "reste");
}

}  // namespace

namespace {

// As the author works: words typed into the source editor, corrected as
// they end, then a click on a link code. VARNEL_SCREENSHOTS=<folder> under
// a real display (xvfb-run) photographs the window.
TEST_F(ObjectCommands, TypingAndClickingAsTheAuthorDoes) {
  TMainForm& f = Open();
  f.show();
  QApplication::setActiveWindow(&f);
  f.Settings.Correction = true;
  ReplacementList().Clear();
  ReplacementList().Add("aide;aidee");
  ReplacementList().Add("aid\xE9");
  QsciScintilla* page = Page();
  SetText("Voir <<JMP(la suite,Liens entre rubriques)>> ici.\r\n");
  page->setCursorPosition(1, 0);
  page->setFocus();
  for (char c : std::string("Le site www.x.fr offre aidee sur place. ")) {
    QTest::keyClick(page, c);
    QApplication::processEvents();
  }
  const std::string typed = TextLine(EditorText(), 1);
  EXPECT_EQ(typed, "Le site <<MCR(EF(http://www.x.fr):www.x.fr)>> offre aid\xE9 sur place. ");
  // A click on the link: its code is selected whole and its properties open;
  // cancelled, the link stays as it is.
  std::string shownTarget;
  OnModal<TFormPropLien>([&shownTarget](TFormPropLien& dialog) {
    shownTarget = QStringToAnsi(dialog.cible->text());
    dialog.Annuler->click();
  });
  const long at = 12;
  const QPoint point(static_cast<int>(page->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, at)),
                     static_cast<int>(page->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, at)) + 4);
  QTest::mouseClick(page->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  EXPECT_TRUE(QTest::qWaitFor([page] { return page->hasSelectedText(); }));
  EXPECT_EQ(Selected(), "<<JMP(la suite,Liens entre rubriques)>>");
  EXPECT_TRUE(QTest::qWaitFor([&shownTarget] { return !shownTarget.empty(); }));
  EXPECT_EQ(shownTarget, "Liens entre rubriques");
  EXPECT_EQ(TextLine(EditorText(), 0), "Voir <<JMP(la suite,Liens entre rubriques)>> ici.");
  if (const char* folder = std::getenv("VARNEL_SCREENSHOTS")) {
    QTest::qWait(400);
    f.grab().save(QString::fromStdString(std::string(folder) + "/source_editor_corrections.png"));
  }
}


// The editing dialogs the source editor opens are the real ones, answered as
// the author would; what they confirm reaches the text.
TEST_F(ObjectCommands, TheSourceEditorRunsTheRealEditingDialogs) {
  TMainForm& f = Open();
  // A link emptied by "Supprimer" gives way to its caption; cancelled, it stays.
  SetText("voir <<JMP(lien,cible)>> fin");
  OnModal<TFormPropLien>([](TFormPropLien& d) { d.Annuler->click(); });
  Page()->setCursorPosition(0, 12);
  f.CodeKindAtCaret();
  EXPECT_EQ(EditorText(), "voir <<JMP(lien,cible)>> fin");
  OnModal<TFormPropLien>([](TFormPropLien& d) { d.Supprimer->click(); });
  Page()->setCursorPosition(0, 12);
  f.CodeKindAtCaret();
  EXPECT_EQ(EditorText(), "voir lien fin");
  // A macro link goes through its own dialog, which shows its macro and
  // caption; closed, the link stays.
  SetText("<<MCR(Back():retour)>>");
  std::string macro, caption;
  OnModal<TFormPropMac>([&](TFormPropMac& d) {
    macro = QStringToAnsi(d.cible->text());
    caption = QStringToAnsi(d.intitule->text());
    d.fermer->click();
  });
  Page()->setCursorPosition(0, 8);
  f.CodeKindAtCaret();
  EXPECT_EQ(EditorText(), "<<MCR(Back():retour)>>");
  EXPECT_FALSE(macro.empty() && caption.empty()) << "the macro-link dialog opened";

  // The macro dialog opens empty (the text is the caption, not a macro);
  // its lines are joined by ";", blank lines left out.
  std::string memo = "?";
  OnModal<TDlgMacro>([&memo](TDlgMacro& d) {
    memo = QStringToAnsi(d.MacroTxt->toPlainText());
    d.MacroTxt->setPlainText("Back()\n\nNext()");
    d.OK->click();
  });
  EXPECT_EQ(f.WrapLinesInMacro("mot"), "<<MCR(Back();Next():mot)>>");
  EXPECT_EQ(memo, "");
  OnModal<TDlgMacro>([](TDlgMacro& d) { d.fermer->click(); });
  EXPECT_EQ(f.WrapLinesInMacro("mot"), "mot") << "cancelled: the text as it was";

  // The paragraph dialog on the selection: its codes head the paragraph.
  SetText("Bonjour");
  Select(0, 7);
  OnModal<TDlgParagraphe>([](TDlgParagraphe& d) {
    d.Aligne->setCurrentIndex(1);
    d.OKBtn->click();
  });
  f.sbtParagrapheClick();
  EXPECT_EQ(EditorText().rfind("<<ALIGNE", 0), 0u) << EditorText();
  EXPECT_NE(EditorText().find("Bonjour<<\xB6>>"), std::string::npos) << EditorText();
  SetText("Bonjour");
  Select(0, 7);
  OnModal<TDlgParagraphe>([](TDlgParagraphe& d) { d.CancelBtn->click(); });
  f.sbtParagrapheClick();
  EXPECT_EQ(EditorText(), "Bonjour");
}

// A selection made with the mouse brings up the floating toolbar; its buttons
// format the selection through the main window, which keeps the classes used.
TEST_F(ObjectCommands, TheFloatingToolbarFormatsTheSelection) {
  TMainForm& f = Open();
  f.show();
  SetText("mot et texte");
  Select(0, 3);
  f.PageMouseUp(Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  TFtool* toolbar = EditorToolbar();
  ASSERT_NE(toolbar, nullptr);
  EXPECT_TRUE(toolbar->isVisible());
  EXPECT_TRUE(toolbar->link->isEnabled()) << "no code selected: links may be made";
  toolbar->tfXPButton11->click();
  EXPECT_FALSE(toolbar->isVisible());
  EXPECT_EQ(EditorText(), "<<FNT(-,-,-,G:)>>mot<<FNT(END)>> et texte");
  // A class typed in the box applies to the action it was chosen for, and
  // heads the toolbar's class history afterwards.
  SetText("mot");
  Select(0, 3);
  f.PageMouseUp(Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  toolbar->css->setEditText("note");
  toolbar->Act(30);
  EXPECT_EQ(EditorText(), "<<FNT(note.-,-,-,-:)>>mot<<FNT(END)>>");
  ASSERT_FALSE(toolbar->ClassHistory.empty());
  EXPECT_EQ(toolbar->ClassHistory.front(), "note");
  // The toolbar's fields reach the main window as they stand.
  toolbar->ActionCode = 1;
  toolbar->FontName = "Arial";
  toolbar->FontStyles = {true, false, true, false};
  toolbar->TextColorSet = true;
  toolbar->TextColor = RGB(255, 0, 0);
  const TFormatToolState state = FormatToolState(*toolbar);
  EXPECT_EQ(state.Type, 1);
  EXPECT_EQ(state.FontName, "Arial");
  EXPECT_TRUE(state.Bold && state.Underline && !state.Italic && !state.Strike);
  EXPECT_TRUE(state.HasColor && !state.HasBackColor);
  EXPECT_EQ(state.Color, static_cast<unsigned>(RGB(255, 0, 0)));
  // A selection holding a code leaves out the link buttons.
  SetText("<<FNT(-,-,-,G:)>>mot<<FNT(END)>>");
  Page()->selectAll();
  EditingDialogs().ShowEditorToolbar(true);
  EXPECT_TRUE(toolbar->isVisible());
  EXPECT_FALSE(toolbar->link->isEnabled());
  HideEditorToolbar();
  EXPECT_NE(dynamic_cast<TMainFormDialogHost*>(&EditorDialogHost()), nullptr) << "the window's host is installed";
}


// The button and font forms behind the builders: a code in shows in the
// form, confirmed unchanged it comes back the same, and a change in the form
// comes out as the builders write it.
TEST_F(ObjectCommands, TheButtonAndFontFormsGiveBackTheBuildersCodes) {
  Open();
  std::string cbt;
  {
    TFakeObjectDialogs made;
    made.button = [](TButtonFields& f) {
      f.Caption = "Ok";
      f.W95 = true;
      f.Width = 60;
      f.Height = 25;
    };
    cbt = EditObjectTag(107, "<<CBT(,50,25,192,192,192,256,257,;|TEBRIX,#0)>>");
  }
  ASSERT_EQ(cbt.rfind("<<CBT(Ok,10060,25,", 0), 0u) << cbt;
  struct TShown {
    std::string caption;
    bool w95 = false;
    int width = 0;
  } shown;
  OnModal<TBTNdlg>([&shown](TBTNdlg& d) {
    shown = {QStringToAnsi(d.Texte->text()), d.W95->isChecked(), d.Lar->value()};
    d.Valider->click();
  });
  EXPECT_EQ(EditObjectTag(107, cbt), cbt);
  EXPECT_EQ(shown.caption, "Ok");
  EXPECT_TRUE(shown.w95);
  EXPECT_EQ(shown.width, 60);
  OnModal<TBTNdlg>([](TBTNdlg& d) {
    d.Texte->setText("Fermer");
    d.W95->setChecked(false);
    d.Valider->click();
  });
  const std::string changed = EditObjectTag(107, cbt);
  EXPECT_EQ(changed.rfind("<<CBT(Fermer,60,25,", 0), 0u) << changed;
  OnModal<TBTNdlg>([](TBTNdlg& d) { d.Annuler->click(); });
  EXPECT_EQ(EditObjectTag(107, cbt), "");

  // A run styled by a class comes back as it went in.
  std::string shownClass;
  OnModal<TDlgFonteHLP>([&shownClass](TDlgFonteHLP& d) {
    shownClass = QStringToAnsi(d.css->currentText());
    d.Valider->click();
  });
  EXPECT_EQ(EditFontRun("note.-,-,-,-:Bonjour"), "note.-,-,-,-:Bonjour");
  EXPECT_EQ(shownClass, "note");
  // A direct font of an older run: bold Arial 10 over "Bonjour". The form
  // offers the class that styles it; the font rides along.
  const std::string run = "Arial,10,1,G:Bonjour";
  std::string text;
  bool bold = false, italic = true;
  OnModal<TDlgFonteHLP>([&](TDlgFonteHLP& d) {
    text = QStringToAnsi(d.texte->text());
    bold = d.cGras->isChecked();
    italic = d.cItalique->isChecked();
    d.Valider->click();
  });
  const std::string same = EditFontRun(run);
  EXPECT_NE(same.find(".Arial,10,"), std::string::npos) << same;
  EXPECT_TRUE(same.ends_with(",G:Bonjour")) << same;
  EXPECT_EQ(text, "Bonjour");
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  OnModal<TDlgFonteHLP>([](TDlgFonteHLP& d) {
    d.texte->setText("Salut");
    d.cItalique->setChecked(true);
    d.Valider->click();
  });
  const std::string edited = EditFontRun(run);
  EXPECT_EQ(edited.substr(0, edited.rfind(',')), same.substr(0, same.rfind(','))) << edited;
  EXPECT_TRUE(edited.ends_with(",GI:Salut")) << edited;
  EXPECT_EQ(LastFontSpec(), edited.substr(0, edited.find(':') + 1));
}

// The builders reach the object forms through codes: a code opened and
// confirmed unchanged comes back as it went in, and a cancelled form gives
// nothing.
TEST_F(ObjectCommands, TheObjectFormsGiveBackTheBuildersCodes) {
  Open();
  OnModal<TDefRect>([](TDefRect& d) { d.Ok->click(); });
  EXPECT_EQ(EditObjectTag(101, "<<FIG(1,0,255,0,1,1034,20)>>"), "<<FIG(1,0,255,0,1,1034,20)>>");
  OnModal<TDlgpuce>([](TDlgpuce& d) { d.Valider->click(); });
  EXPECT_EQ(EditObjectTag(103, "<<WDG(24,G,4,255,255,255,74)>>"), "<<WDG(24,G,4,255,255,255,74)>>");
  OnModal<TDlgpuce>([](TDlgpuce& d) { d.Annuler->click(); });
  EXPECT_EQ(EditObjectTag(103, "<<WDG(24,G,4,255,255,255,74)>>"), "");
  OnModal<TDlgPut>([](TDlgPut& d) { d.Valider->click(); });
  EXPECT_EQ(EditObjectTag(108, "<<INP(votre_nom,120)>>"), "<<INP(votre_nom,120)>>");
  OnModal<TDlgBKG>([](TDlgBKG& d) { d.Ok->click(); });
  EXPECT_EQ(EditObjectTag(150, "<<DIV(encadre)>>"), "<<DIV(encadre)>>");
}

}  // namespace
