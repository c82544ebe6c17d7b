// The project object's bridge to the visual editor, over a fake editor: silent
// without an editor, while a publication runs and off the editor's page; the
// history of topic texts and other texts in the project's data file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "project/containers/kask_zip.h"
#include "project/object/editor_bridge.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "project_fixture.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/toolbox/text_cache.h"

namespace {

// Every call the project object makes on the editor, in order.
class TFakeEditor : public TEditorEngine {
 public:
  // The project pointer is held by reference, so the fake sees the project the fixture sets after
  // the fake is made.
  TFakeEditor(std::vector<std::string>& calls, TkaskVrProject*& project) : calls_(calls), project_(project) {}
  ~TFakeEditor() override { calls_.push_back("freed"); }
  void Resize() override { calls_.push_back("Resize"); }
  // "(pushing)" is recorded when the project's PushingToEditor flag is up during the call, which
  // shows the flag is raised only around the push.
  void SetMarkup(const std::string& markup) override {
    calls_.push_back(std::string("SetMarkup ") + (project_->PushingToEditor ? "(pushing) " : "") + markup);
  }
  // Answers for its document unless told that its page is not current.
  bool GetMarkup(std::string& markup) override {
    calls_.push_back("GetMarkup");
    // A current page answers "<<G>>gras"; a page that is not current gives back older markup and
    // false, which must leave the source alone.
    markup = current ? "<<G>>gras" : "<<G>>ancien";
    return current;
  }
  // Shared by every fake editor; a test that clears it must set it back to true.
  static inline bool current = true;
  void Reload() override { calls_.push_back("Reload"); }
  std::string MarkupToHtml(const std::string& markup) override { return "<p>" + markup + "</p>"; }
  void MarkProjectCssForReload() override { calls_.push_back("MarkProjectCssForReload"); }
  void LoadProjectCss() override { calls_.push_back("LoadProjectCss"); }
  void SetToolbarColor(TColor color) override { calls_.push_back("SetToolbarColor " + std::to_string(color)); }
  void SetEditingEnabled(bool enabled) override { calls_.push_back(enabled ? "Editing on" : "Editing off"); }
  bool InsertElement(int icon, const std::string& parameters) override {
    calls_.push_back("InsertElement " + std::to_string(icon) + " " + parameters);
    return true;
  }
  void CheckSpelling() override { calls_.push_back("CheckSpelling"); }
  void SetClassNames(const TStringList& names) override { calls_.push_back("SetClassNames " + names.CommaText()); }
  void ReleaseCachedElement() override { calls_.push_back("ReleaseCachedElement"); }
  bool PropertyBarVisible() override { return true; }
  void ShowElementProperties() override { calls_.push_back("ShowElementProperties"); }
  void SetActive(bool active) override { calls_.push_back(active ? "Active" : "Inactive"); }
  // Only the text "trouvé" is found.
  bool FindText(const std::string& text) override { return text == "trouvé"; }

 private:
  std::vector<std::string>& calls_;
  TkaskVrProject*& project_;
};

// Each editor it makes shares the same call list and project reference, and making one is recorded
// as "made".
class TFakeMaker : public TEditorMaker {
 public:
  TFakeMaker(std::vector<std::string>& calls, TkaskVrProject*& project) : calls_(calls), project_(project) {}
  std::unique_ptr<TEditorEngine> MakeEditor() override {
    calls_.push_back("made");
    return std::make_unique<TFakeEditor>(calls_, project_);
  }

 private:
  std::vector<std::string>& calls_;
  TkaskVrProject*& project_;
};

class TFakeDialogs : public TBridgeDialogs {
 public:
  // Records the request as caption, prefix, stamps and dates joined by "|"; with no choice set it
  // acts as a cancel and returns false.
  bool ShowHistory(const THistoryRequest& request, std::string& chosen) override {
    shown.push_back(request.Caption + "|" + request.Prefix + "|" + request.Stamps.CommaText() + "|" +
                    request.Dates.CommaText());
    if (choice.empty()) return false;
    chosen = choice;
    return true;
  }
  std::vector<std::string> shown;
  std::string choice;
};

// A headless store view whose questions answer as the test says.
class TAnsweringView : public TTopicStoreView {
 public:
  // Records each question and gives the answer held in yes, no by default.
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return yes;
  }
  std::vector<std::string> questions;
  bool yes = false;
};

class EditorBridge : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    // The headless view is installed before the project is made, so the project's tree and editor
    // text are the view's.
    SetTopicStoreView(&view);
    file = MakeProject("Aide", {{"Accueil", "a"}, {"Usage", "b"}});
    dat = ChangeFileExt(file, ".dat");
    live = project.get();
  }
  void TearDown() override {
    ProjectFixture::TearDown();
    // The view and the history clock are removed only after the base teardown, which may still use
    // them.
    SetTopicStoreView(nullptr);
    SetHistoryClock(nullptr);
  }
  // Each call makes the next second's stamp.
  void TickingClock() {
    SetHistoryClock(&ticking);
  }
  // Names of the entries in the project's data archive that match the pattern, in the order the
  // archive gives them.
  std::vector<std::string> Entries(const std::string& pattern) {
    TStringList list;
    project->DataArchive->FindFiles(pattern, list);
    return list.ToVector();
  }

  TAnsweringView view;
  std::string file, dat;
  std::vector<std::string> calls;
  TkaskVrProject* live = nullptr;
  int seconds = 0;
  struct TTickingClock : THistoryClock {
    int& seconds;
    explicit TTickingClock(int& s) : seconds(s) {}
    std::string Stamp() override {
      // Second 0 gives "2024-03-05 10-00-00" and second 12 gives "2024-03-05 10-00-12"; single
      // digits are padded with one zero.
      const int second = seconds++;
      return "2024-03-05 10-00-" + std::string(second < 10 ? "0" : "") + std::to_string(second);
    }
  } ticking{seconds};
};

// With no editor every call returns at once: inserting and finding give false, converting gives
// "", and the view's text and modified state stay as set.
TEST_F(EditorBridge, WithoutAnEditorEveryOperationIsSilent) {
  Open(file);
  ASSERT_EQ(project->Editor, nullptr);  // the default maker makes none
  view.SetEditorText("<<G>>source");
  project->PushSourceToEditor();
  project->PushTextToEditor("x");
  project->PullEditorToSource();
  project->RefreshEditorStyles();
  project->ReloadEditorCss();
  project->ResizeEditor();
  project->SetEditorActive(true);
  project->InsertMarkupInEditor("x");
  project->CollapseEditorSelection();
  EXPECT_FALSE(project->InsertEditorObject("BMP", "a.png"));
  EXPECT_EQ(project->ConvertMarkupForEditor("texte"), "");
  EXPECT_FALSE(project->FindInEditor("trouvé"));
  EXPECT_EQ(view.EditorText(), "<<G>>source");
  EXPECT_FALSE(view.EditorModified());
}

TEST_F(EditorBridge, RenamingTheSelectedTopicReachesTheOutlineAndTheStore) {
  MakeProjectObject();  // its tree is the store view's that this fixture installed
  Open(file);
  const int line = project->Tree().GetTextItem("Usage");
  ASSERT_GT(line, 0);
  project->Tree().SetSelectedItem(line);
  project->RenameCurrentTopic("");       // empty: nothing
  project->RenameCurrentTopic("Usage");  // the same title: nothing
  EXPECT_EQ(project->Tree()[line]->Text(), "Usage");
  project->RenameCurrentTopic("Mode d'emploi");
  EXPECT_EQ(project->Tree()[line]->Text(), "Mode d'emploi");
  std::string text;
  EXPECT_TRUE(ReadTopicTextByTitle("Mode d'emploi", text));
  // The renamed topic keeps its text, "b" first, under the new title.
  EXPECT_EQ(text.substr(0, 1), "b");
  project->Tree().SetSelectedItem(0);  // no line selected: nothing
  project->RenameCurrentTopic("Autre");
  EXPECT_EQ(project->Tree()[line]->Text(), "Mode d'emploi");
}

TEST_F(EditorBridge, OpeningMakesTheEditorAndClosingFreesIt) {
  TFakeMaker maker(calls, live);
  TInstalled<TEditorMaker> installed(EditorMaker, SetEditorMaker, &maker);
  window.EditorPageActive = true;
  Open(file);
  ASSERT_NE(project->Editor, nullptr);
  EXPECT_EQ(window.EditorWorkingFolder, project->ProjectFolder);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "made");
  // Right after making the editor, the project sets its toolbar colour to clBtnFace and marks the
  // project's CSS for reload, in that order.
  EXPECT_EQ(calls[1], "SetToolbarColor " + std::to_string(clBtnFace));
  EXPECT_EQ(calls[2], "MarkProjectCssForReload");
  calls.clear();
  project->CreateEditor();  // a second one replaces the first
  EXPECT_EQ(calls.front(), "freed");
  project->CloseProject();
  // Closing the project frees the editor and leaves no pointer to it.
  EXPECT_EQ(project->Editor, nullptr);
  EXPECT_EQ(calls.back(), "freed");
}

TEST_F(EditorBridge, PushAndPullOnTheEditorsPage) {
  TFakeMaker maker(calls, live);
  TInstalled<TEditorMaker> installed(EditorMaker, SetEditorMaker, &maker);
  Open(file);
  calls.clear();
  view.SetEditorText("<<I>>source");
  project->PushSourceToEditor();
  EXPECT_FALSE(project->PushingToEditor);
  // The flag is up during SetMarkup and down again afterwards; the editor is then made active.
  EXPECT_EQ(calls, (std::vector<std::string>{"SetMarkup (pushing) <<I>>source", "Active"}));
  calls.clear();
  project->EditorModified = true;
  view.SetEditorModified(false);
  project->PullEditorToSource();
  EXPECT_EQ(view.EditorText(), "<<G>>gras");
  // A pull copies the editor's markup into the view, marks the view modified and clears the
  // project's own EditorModified flag.
  EXPECT_TRUE(view.EditorModified());
  EXPECT_FALSE(project->EditorModified);
  // An editor whose page is not the current one (still loading, failed,
  // silent) leaves the source as it is, even with the markup it last knew.
  view.SetEditorText("<<I>>autre rubrique");
  view.SetEditorModified(false);
  TFakeEditor::current = false;
  project->PullEditorToSource();
  TFakeEditor::current = true;
  EXPECT_EQ(view.EditorText(), "<<I>>autre rubrique");
  EXPECT_FALSE(view.EditorModified());
  EXPECT_TRUE(project->InsertEditorObject("151", "film.avi"));
  // Kind "151" reaches the editor as InsertElement with icon 35 and the file name as its
  // parameters.
  EXPECT_EQ(calls.back(), "InsertElement 35 film.avi");
  // A kind without a command of the editor reaches no command.
  const std::size_t before = calls.size();
  EXPECT_FALSE(project->InsertEditorObject("VIDEO", "film.avi"));
  EXPECT_EQ(calls.size(), before);
  EXPECT_EQ(project->ConvertMarkupForEditor("mot"), "<p>mot</p>");
  EXPECT_TRUE(project->FindInEditor("trouvé"));
  calls.clear();
  project->RefreshEditorStyles();
  // Refreshing styles sends the class names, drops the cached element and then shows the element's
  // properties, since the fake reports its property bar visible.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].substr(0, 13), "SetClassNames");
  EXPECT_EQ(calls[1], "ReleaseCachedElement");
  EXPECT_EQ(calls[2], "ShowElementProperties");
  calls.clear();
  project->ReloadEditorCss();
  // Reloading CSS marks the project's sheet, loads it and then reloads the page, in that order.
  EXPECT_EQ(calls, (std::vector<std::string>{"MarkProjectCssForReload", "LoadProjectCss", "Reload"}));
}

TEST_F(EditorBridge, SilentWhilePublishingAndOffItsPage) {
  TFakeMaker maker(calls, live);
  TInstalled<TEditorMaker> installed(EditorMaker, SetEditorMaker, &maker);
  Open(file);
  view.SetEditorText("source");

  // Off its page: the operations that need the page do nothing; the others still work.
  window.EditorPageActive = false;
  calls.clear();
  project->PushSourceToEditor();
  project->RunEditorSpellCheck();
  project->RefreshEditorStyles();
  EXPECT_TRUE(calls.empty());
  project->SetEditorEditing(false);
  project->PullEditorToSource();
  // Off its page, switching editing and pulling still reach the editor; pushing, spell checking
  // and refreshing styles do not.
  EXPECT_EQ(calls, (std::vector<std::string>{"Editing off", "GetMarkup"}));

  // While a publication runs nothing reaches the editor but its size.
  window.EditorPageActive = true;
  view.SetEditorText("source");
  // Between BeginPublication and EndPublication the editor is kept out of every call but Resize.
  project->BeginPublication();
  calls.clear();
  project->PushSourceToEditor();
  project->PushTextToEditor("x");
  project->RunEditorSpellCheck();
  project->SetEditorEditing(true);
  project->PullEditorToSource();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(view.EditorText(), "source");
  project->ResizeEditor();
  EXPECT_EQ(calls, std::vector<std::string>{"Resize"});
  // No editor is made during a run.
  project->CreateEditor();
  EXPECT_EQ(calls, std::vector<std::string>{"Resize"});
  project->EndPublication();
  project->RunEditorSpellCheck();
  // Once the publication has ended, the spell check reaches the editor again.
  EXPECT_EQ(calls.back(), "CheckSpelling");
}

TEST_F(EditorBridge, BookmarkPanelShowsWithLinesOnTheSecondTab) {
  Open(file);
  const struct {
    int lines, tab;
    bool visible;
  } cases[] = {{0, 1, false}, {3, 0, false}, {3, 1, true}, {1, 2, false}};
  for (const auto& c : cases) {
    window.BookmarkLines = c.lines;
    window.EditTab = c.tab;
    project->UpdateBookmarkPanel();
    EXPECT_EQ(window.BookmarkPanelVisible, c.visible) << c.lines << " " << c.tab;
  }
}

// The clock ticks only when an entry is written: Accueil gets second 00, the repeat takes no
// stamp, Usage gets 01 and Accueil's second entry 02.
TEST_F(EditorBridge, TopicHistorySkipsRepeatsAndKeepsLanguagesApart) {
  TickingClock();
  Open(file);
  const std::string a = project->GetTopicId("Accueil"), b = project->GetTopicId("Usage");
  project->SaveTopicHistory("Accueil", "un");
  project->SaveTopicHistory("Accueil", "un");  // the same text again: no entry
  EXPECT_EQ(Entries("historique/" + a + "/*").size(), 1u);
  project->SaveTopicHistory("Usage", "un");
  project->SaveTopicHistory("Accueil", "un");  // after another topic's text: a second entry
  EXPECT_EQ(Entries("historique/" + a + "/*"),
            (std::vector<std::string>{"historique/" + a + "/2024-03-05 10-00-00",
                                      "historique/" + a + "/2024-03-05 10-00-02"}));
  EXPECT_EQ(Entries("historique/" + b + "/*").size(), 1u);
  project->SaveTopicHistory("Absente", "x");  // a title the project does not hold
  // A title the project does not hold makes no entry, not even under an id of -1.
  EXPECT_TRUE(Entries("historique/-1*").empty());

  project->SetProjectLanguages("EN \"English\"");
  project->SetCurrentLanguage("EN \"English\"");
  project->SaveTopicHistory("Accueil", "un");
  // With a current language, the topic's entries go under its id followed by "-EN", apart from the
  // entries without a language.
  EXPECT_EQ(Entries("historique/" + a + "-EN/*").size(), 1u);
}

TEST_F(EditorBridge, HistoryEntriesAreListedByUnzip) {
  TickingClock();
  Open(file);
  const std::string a = project->GetTopicId("Accueil");
  project->SaveTopicHistory("Accueil", "premier\r\ntexte");
  // Backslashes in the prefix become slashes in the archive, and the file name is turned into its
  // text-cache key.
  project->SaveHistoryVersion("historique\\css\\", "aide.css", "p {}");
  project->CloseProject();
  const std::string command = "unzip -l '" + dat + "' > '" + (projects / "list.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string listing = ReadBytes(projects / "list.txt");
  EXPECT_NE(listing.find("historique/" + a + "/2024-03-05 10-00-00"), std::string::npos) << listing;
  EXPECT_NE(listing.find("historique/css/" + TextCacheKey("aide.css") + "/2024-03-05 10-00-01"), std::string::npos)
      << listing;
  // The text is stored with a line end added after its last line.
  EXPECT_EQ(ZipEntry(dat, "historique/" + a + "/2024-03-05 10-00-00"), "premier\r\ntexte\r\n");
}

TEST_F(EditorBridge, HistoryViewNewestFirstAndReplacementAsked) {
  TickingClock();
  TFakeDialogs dialogs;
  TInstalled<TBridgeDialogs> installed(BridgeDialogs, SetBridgeDialogs, &dialogs);
  Open(file);
  const std::string a = project->GetTopicId("Accueil");
  // A topic with no history gives the no-history message and opens no dialog.
  EXPECT_EQ(project->ShowTopicHistory("Accueil").Message, MsgNoHistory());
  EXPECT_TRUE(dialogs.shown.empty());

  project->SaveTopicHistory("Accueil", "v1");
  project->SaveTopicHistory("Accueil", "v2");
  view.SetEditorText("actuel");
  project->ShowTopicHistory("Accueil");  // cancelled
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // v1 is stamped 00 and v2 01; the dialog lists them newest first, each stamp with its date
  // written as day/month/year and the time with colons.
  EXPECT_EQ(dialogs.shown[0], "Historique de la rubrique Accueil|historique/" + a +
                                  "/|\"2024-03-05 10-00-01\",\"2024-03-05 10-00-00\"|\"05/03/2024 10:00:01\",\"05/03/2024 10:00:00\"");
  // Cancelling the dialog asks nothing and changes nothing.
  EXPECT_TRUE(view.questions.empty());
  dialogs.choice = "v1\r\n";
  project->ShowTopicHistory("Accueil");  // chosen, replacement refused
  EXPECT_EQ(view.questions, std::vector<std::string>{MsgReplaceContent()});
  // The chosen version is offered, but the refused question leaves the editor text as it was.
  EXPECT_EQ(view.EditorText(), "actuel");
  view.yes = true;
  project->ShowTopicHistory("Accueil");
  EXPECT_EQ(view.EditorText(), "v1\r\n");

  project->SaveHistoryVersion("historique\\css\\theme\\", "Bleu", "a {}");
  std::string chosen;
  project->ShowHistoryDialog("historique\\css\\theme\\", "Bleu", "b {}", chosen);
  EXPECT_EQ(chosen, "v1\r\n");
  // The caption is the history message followed by the name, here " Bleu"; the fake's choice,
  // still "v1\r\n", is what comes back.
  EXPECT_EQ(dialogs.shown.back().substr(0, dialogs.shown.back().find('|')), MsgHistoryOf() + " Bleu");
  EXPECT_EQ(project->ShowHistoryDialog("historique\\css\\theme\\", "Rouge", "b {}", chosen).Message, MsgNoHistory());
  // With no history for "Rouge" the chosen text is cleared along with the no-history message.
  EXPECT_EQ(chosen, "");
}

}  // namespace
