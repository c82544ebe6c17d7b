// The visual editor as the author uses it, on the real page (offscreen):
// insertion commands and what the page then reads back as markup, typing
// with corrections, keys swallowed where nothing may be typed, Delete on a
// note, shortcuts, the context menu and paste by the clipboard's formats.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/html/html_to_markup.h"
#include "editor/visual/design_host.h"
#include "editor/visual/editing_page.h"
#include "editor/visual/editor_hooks.h"
#include "editor/visual/element_html.h"
#include "editor/visual/object_html.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/text/qtext.h"

namespace {

constexpr int kInteractionWaitMs = 60000;

// Dialogs that answer as a test scripts them, and remember what was asked.
struct TScriptedDialogs : TEditorDialogs {
  std::vector<std::string> calls;
  std::string text;  // the answer of AskText ("" cancels)
  int conditionForm = 0;
  std::string condition;
  TQuickTableAnswer table;
  std::string webAddress;
  std::string component;
  void Unavailable() override { calls.push_back("unavailable"); }
  void Tell(const std::string& message) override { calls.push_back("tell " + message); }
  bool AskText(QWidget*, const std::string& caption, const std::string&, const std::string&, std::string& value) override {
    calls.push_back("ask " + caption);
    value = text;
    return !text.empty();
  }
  bool ChooseConditionBlock(int& form, std::string& value) override {
    calls.push_back("condition block");
    form = conditionForm;
    value = condition;
    return conditionForm > 0;
  }
  TQuickTableAnswer FastTable(QWidget*) override {
    calls.push_back("table");
    return table;
  }
  bool EditWebLink(QWidget*, std::string& address, std::string&, std::string&) override {
    calls.push_back("web link");
    address = webAddress;
    return !address.empty();
  }
  std::string EditComponent(const std::string& script, const std::string& parameters, const std::string&) override {
    calls.push_back("component " + script + ":" + parameters);
    return component;
  }
  std::string EditObject(int command, const std::string&) override {
    calls.push_back("object " + std::to_string(command));
    return {};
  }
};

class EditorInteraction : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(800, 600);
    auto* layout = new QVBoxLayout(&window);
    panel = new QWidget(&window);
    layout->addWidget(panel);
    window.show();
    form = new TEditeurSemantique(panel);
    panel->setLayout(new QVBoxLayout);
    panel->layout()->addWidget(form);
    form->Host().LoadTimeoutMs = kInteractionWaitMs;
    form->Host().CallTimeoutMs = 20000;
    form->Dialogs = &dialogs;
    form->AbbreviationOf = [this](const std::string& word) {
      const auto it = abbreviations.find(word);
      return it == abbreviations.end() ? std::string() : it->second;
    };
    VisualEditorHooks() = TVisualEditorHooks{};
  }
  void TearDown() override { VisualEditorHooks() = TVisualEditorHooks{}; }

  bool Load(const std::string& html) {
    const int generation = form->LoadDocument(html);
    const bool ok = QTest::qWaitFor(
        [&] { return form->Host().HasDocument() && form->Host().Generation() == generation; }, kInteractionWaitMs);
    if (ok) form->FormActivate();
    return ok;
  }
  std::string Edited() {
    std::string html;
    EXPECT_TRUE(form->Host().GetEditedHtml(html));
    return html;
  }
  std::string Read() {
    std::string markup;
    EXPECT_TRUE(form->GetMarkup(markup));
    return markup;
  }
  QWidget* Keys() {
    QWidget* view = form->Host().View();
    view->setFocus();
    return view->focusProxy() != nullptr ? view->focusProxy() : view;
  }
  // Waits until the editor handled the key release of every key sent.
  void Settle(int handledBefore, int keys) {
    (void)QTest::qWaitFor([&] { return form->Host().EventsHandled >= handledBefore + keys; }, 5000);
  }
  void Type(const QString& text) {
    QWidget* keys = Keys();
    for (const QChar c : text) {
      const int before = form->Host().EventsHandled;
      QTest::sendKeyEvent(QTest::Click, keys, Qt::Key_unknown, QString(c), Qt::NoModifier);
      Settle(before, 1);
    }
  }
  // A key the page sees (its release brings a snapshot), or one the editor
  // takes for itself (`pageSees` false: nothing to wait for).
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool pageSees = true) {
    const int before = form->Host().EventsHandled;
    QTest::keyClick(Keys(), key, modifiers);
    if (pageSees) Settle(before, 1);
  }
  // The element holding the selection becomes the current one, and the
  // toolbar follows, as after a click there.
  void Click(int start, int length = 0) {
    form->Host().SelectRange(start, length);
    form->Host().CurrentFromSelection();
    form->DocumentClick();
  }

  QWidget window;
  QWidget* panel = nullptr;
  TEditeurSemantique* form = nullptr;
  TScriptedDialogs dialogs;
  std::map<std::string, std::string> abbreviations;
};

}  // namespace

TEST_F(EditorInteraction, InsertedObjectsReadBackAsTheirMarkup) {
  struct TCase {
    const char* name;
    std::string page;
    int start, length;
    int command;
    std::string argument;
    std::string html;    // a part of the edited HTML after the command
    std::string markup;  // a part of the markup read back
  };
  const std::vector<TCase> cases = {
      {"division without selection", "<p>texte</p>", 0, 0, 8, "", "<div class=\"vr-div\" vr=\"div:\"> </div>", "<<DIV"},
      {"raw HTML around the selection", "<p>texte</p>", 0, 5, 7, "",
       "<div class=\"vr-tag-html\" vr=\"html\">texte<span contenteditable=\"false\" class=\"vr-end-html\" vr=\"html\"></span></div>",
       ""},
      {"PDF page break", "<p>texte</p>", 5, 0, 6, "",
       "<div class=\"vr-pdf-page-break\" contenteditable=\"false\" vr=\"valide\">PAGE Break</div>", "<<PDF(break)>>"},
      {"PDF breaks off", "<p>texte</p>", 5, 0, 4, "", "vr-pdf-no-break", "<<PDF(breakoff)>>"},
      {"PDF breaks on", "<p>texte</p>", 5, 0, 5, "", "vr-pdf-ok-break", "<<PDF(breakon)>>"},
      {"bookmark from the selected text", "<p>un mon signet ici</p>", 3, 10, 23, "",
       "<a name=\"mon_signet\" class=\"vr-signet-link\" vr=\"icb:\"></a>", "un <<ICB(mon signet)>>mon signet ici"},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(Load(c.page)) << c.name;
    Click(c.start, c.length);
    form->InsertElement(c.command, c.argument);
    const std::string html = Edited();
    EXPECT_NE(html.find(c.html), std::string::npos) << c.name << "\n" << html;
    const std::string markup = Read();
    EXPECT_NE(markup.find(c.markup), std::string::npos) << c.name << "\n" << markup;
  }
}

TEST_F(EditorInteraction, ConditionBlocksAndTheirRefusals) {
  ASSERT_TRUE(Load("<p>texte</p>"));
  Click(0, 5);
  dialogs.conditionForm = 2;
  dialogs.condition = "PRO<x>";
  form->InsertElement(9);
  const std::string html = Edited();
  EXPECT_NE(html.find("<div class=\"vr-if\" vr=\"if:condi%61PRO%60x%62\"><div vr=\"condi\" class=\"vr-if-condition\">PRO&lt;x&gt;</div>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<div class=\"vr-else\" vr=\"else\">&nbsp;<span contenteditable=\"false\" class=\"vr-end-else\""),
            std::string::npos)
      << html;
  // A selection that starts with a heading, an empty condition, a cancelled
  // dialog: nothing changes.
  for (int variant = 0; variant < 3; ++variant) {
    ASSERT_TRUE(Load("<h2>Titre</h2><p>x</p>"));
    const std::string before = Edited();
    Click(0, variant == 0 ? 7 : 0);
    dialogs.conditionForm = variant == 2 ? 0 : 1;
    dialogs.condition = variant == 1 ? "" : "A";
    form->InsertElement(9);
    EXPECT_EQ(Edited(), before) << variant;
  }
  // Removing the block keeps both branches' content in the text.
  ASSERT_TRUE(Load("<p>avant</p>" + ConditionBlockHtml(2, "A", "<p>dedans</p>") + "<p>apres</p>"));
  ASSERT_NE(Edited().find("vr-if"), std::string::npos);
  Click(6, 0);  // in the condition text
  ASSERT_EQ(form->ContextKind, 4);
  form->RemoveElement();
  const std::string after = Edited();
  EXPECT_EQ(after.find("vr-if"), std::string::npos) << after;
  EXPECT_EQ(after.find("vr-end"), std::string::npos) << after;
  EXPECT_NE(after.find("<p>avant</p><p>dedans</p>"), std::string::npos) << after;
}

TEST_F(EditorInteraction, QuickTablesOfTheChosenSizeAndNoneTooLarge) {
  ASSERT_TRUE(Load("<p>texte</p>"));
  Click(5, 0);
  dialogs.table = TQuickTableAnswer{1, 2, 1, "", ""};
  form->InsertElement(18);
  const std::string html = Edited();
  EXPECT_NE(html.find("vr=\"table:w0%6150&#5;w1%6150&#5;w2%6150&#5;\""), std::string::npos) << html;
  std::size_t rows = 0, cells = 0;
  for (std::size_t at = html.find("<tr>"); at != std::string::npos; at = html.find("<tr>", at + 1)) ++rows;
  for (std::size_t at = html.find("<td "); at != std::string::npos; at = html.find("<td ", at + 1)) ++cells;
  EXPECT_EQ(rows, 2u);
  EXPECT_EQ(cells, 6u);
  EXPECT_NE(Read().find("<<TABLE"), std::string::npos) << Read();
  // Typed sizes: too large is refused with a word; letters insert nothing.
  struct TTyped {
    const char* columns;
    const char* rows;
    bool told;
  };
  for (const TTyped t : {TTyped{"100", "2", true}, TTyped{"50", "200", true}, TTyped{"abc", "2", false},
                         TTyped{"3", "", false}}) {
    ASSERT_TRUE(Load("<p>texte</p>"));
    const std::string before = Edited();
    Click(5, 0);
    dialogs.calls.clear();
    dialogs.table = TQuickTableAnswer{4, 0, 0, t.columns, t.rows};
    form->InsertElement(18);
    EXPECT_EQ(Edited(), before) << t.columns << "x" << t.rows;
    const bool told = std::find(dialogs.calls.begin(), dialogs.calls.end(), "tell Tableau trop grand") != dialogs.calls.end();
    EXPECT_EQ(told, t.told) << t.columns << "x" << t.rows;
  }
}

TEST_F(EditorInteraction, CommandsThatDoNothingLeaveThePageAlone) {
  ASSERT_TRUE(Load("<p>texte <a class=\"vr-link\" vr=\"mcr:macro%61@1\">lien</a></p>"));
  const std::string before = Edited();
  Click(2, 0);
  for (const int command : {10, 26, 40, 99, -1}) form->InsertElement(command);
  EXPECT_EQ(Edited(), before);
  // In a note no block goes in.
  ASSERT_TRUE(Load("<p>a<span class=\"vr-note\" vr=\"note\">N1</span>b</p>"));
  const std::string note = Edited();
  Click(2, 0);
  form->InsertElement(8);
  EXPECT_EQ(Edited(), note);
}

TEST_F(EditorInteraction, PreformattedBlocksNeverTakeAComponentAway) {
  // The caret in a component: the preformatted block goes in beside it and
  // the component stays.
  const std::string component =
      "<span class=\"vr-composant\" contenteditable=\"false\" vr=\"absent.spr:a%611\">X<span vr=\"spr\" "
      "class=\"vr-composant-name\">absent</span></span>";
  ASSERT_TRUE(Load("<p>avant " + component + " apres</p>"));
  form->Host().SelectRange(7, 0);
  int handle = 0;
  for (const TElementInfo& e : form->Host().Snapshot().Selected)
    if (e.Class == "vr-composant") handle = e.Handle;
  ASSERT_NE(handle, 0);
  form->Host().SetCurrentElement(handle);
  form->InsertElement(39);
  const std::string html = Edited();
  EXPECT_NE(html.find("vr=\"absent.spr:a%611\""), std::string::npos) << html;
  EXPECT_NE(html.find("<pre class=\"\" vr=\"pre:\">"), std::string::npos) << html;
  // Around bold text, the bold run gives way to the block.
  ASSERT_TRUE(Load("<p>un <strong>gras</strong> mot</p>"));
  Click(4, 2);
  form->InsertElement(39);
  const std::string bold = Edited();
  EXPECT_EQ(bold.find("<strong>"), std::string::npos) << bold;
  EXPECT_NE(bold.find("<pre class=\"\" vr=\"pre:\">"), std::string::npos) << bold;
}

TEST_F(EditorInteraction, TypedWordsAreCorrectedOneWordAtATime) {
  abbreviations = {{"abc", "alphabet"}, {"xyz", "fin"}};
  ASSERT_TRUE(Load("<p>x</p>"));
  form->Host().SelectRange(1, 0);
  form->TypedWordStart = 0;
  Type(" abc ");
  std::string markup = Read();
  EXPECT_NE(markup.find("x alphabet "), std::string::npos) << markup;
  // The caret stands after the replacement: the next word starts there.
  Type("xyz ");
  markup = Read();
  EXPECT_NE(markup.find("x alphabet fin "), std::string::npos) << markup;
  // After a click elsewhere, only the word typed from there is looked at:
  // "yz" typed after the "x" of the first word is no "xyz".
  Click(1, 0);
  Type("yz ");
  markup = Read();
  EXPECT_NE(markup.find("xyz  alphabet fin "), std::string::npos) << markup;
  // Each load starts over.
  ASSERT_TRUE(Load("<p></p>"));
  form->Host().SelectRange(0, 0);
  Type("abc.");
  EXPECT_NE(Read().find("alphabet."), std::string::npos) << Read();
}

TEST_F(EditorInteraction, KeysAreSwallowedWhereNoTextMayBeTyped) {
  const std::string page = "<p>a<span class=\"vr-champ\" vr=\"[#date]\"><span vr=\"[#date]\">13/12</span></span>b"
                           "<a class=\"vr-signet-link\" name=\"ici\" vr=\"icb:\">ancre</a></p>";
  ASSERT_TRUE(Load(page));
  const std::string before = Edited();
  form->Host().SelectRange(3, 0);  // inside the field
  Type("zz");
  form->Host().SelectRange(10, 0);  // inside the anchor
  Type("zz");
  EXPECT_EQ(Edited(), before);
  // Elsewhere typing goes in.
  form->Host().SelectRange(1, 0);
  Type("q");
  EXPECT_NE(Edited().find("aq"), std::string::npos);
}

TEST_F(EditorInteraction, DeleteInANoteRemovesTheWholeNote) {
  ASSERT_TRUE(Load("<p>avant<span class=\"vr-note\" vr=\"note:texte\">N1</span>apres</p>"));
  std::string removed;
  VisualEditorHooks().NoteRemoved = [&](const std::string& text) { removed = text; };
  Click(6, 0);
  ASSERT_TRUE(form->IsInElement(1));
  Key(Qt::Key_Delete, Qt::NoModifier, false);
  const std::string html = Edited();
  EXPECT_EQ(html.find("vr-note"), std::string::npos) << html;
  EXPECT_NE(html.find("avantapres"), std::string::npos) << html;
  EXPECT_EQ(removed, "N1");
}

TEST_F(EditorInteraction, ShortcutsRunTheirCommands) {
  ASSERT_TRUE(Load("<p>un mot</p>"));
  Click(3, 0);
  // Ctrl+K without a selection: the keyword list.
  Key(Qt::Key_K, Qt::ControlModifier, false);
  EXPECT_EQ(form->LastCommand, 37);
  // With one: a keyword from the selected word.
  Click(3, 3);
  Key(Qt::Key_K, Qt::ControlModifier, false);
  EXPECT_EQ(form->LastCommand, 15);
  // Ctrl+T: a quick table (cancelled here); Ctrl+G: bold, the page's own
  // Ctrl+B meaning never applies to Ctrl+G.
  Click(3, 0);
  dialogs.table = TQuickTableAnswer{};
  Key(Qt::Key_T, Qt::ControlModifier, false);
  EXPECT_EQ(form->LastCommand, 18);
  Click(3, 3);
  Key(Qt::Key_G, Qt::ControlModifier, false);
  EXPECT_NE(Edited().find("<strong>mot</strong>"), std::string::npos) << Edited();
  // A component's shortcut opens that component's dialog.
  VisualEditorHooks().ComponentShortcuts = {{QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M), "menu"}};
  dialogs.calls.clear();
  Click(3, 0);
  Key(Qt::Key_M, Qt::ControlModifier | Qt::AltModifier, false);
  EXPECT_EQ(dialogs.calls, std::vector<std::string>{"component menu.spr:"});
  // Keys the ribbon uses go no further.
  int ribbonKeys = 0;
  VisualEditorHooks().KeyDown = [&](int key, Qt::KeyboardModifiers) { return key == Qt::Key_F9 && ++ribbonKeys > 0; };
  Key(Qt::Key_F9);
  EXPECT_EQ(ribbonKeys, 1);
}

TEST_F(EditorInteraction, EnterFollowsThePlaceOfTheCaret) {
  ASSERT_TRUE(Load("<h2>Titre</h2><p>un</p>"));
  const std::string before = Edited();
  form->Host().SelectRange(2, 0);
  Key(Qt::Key_Return);
  Key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Edited(), before);  // nothing in a heading
  form->Host().SelectRange(7, 0);
  Key(Qt::Key_Return, Qt::ShiftModifier);
  Type("deux");
  EXPECT_NE(Edited().find("<p>un</p><p>deux</p>"), std::string::npos) << Edited();
}

TEST_F(EditorInteraction, TheContextMenuIsTheEditorsOwn) {
  ASSERT_TRUE(Load("<p>texte</p>"));
  int shown = 0;
  VisualEditorHooks().ShowPopup = [&](const QPoint&) { ++shown; };
  QWidget* target = Keys();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), target->mapToGlobal(QPointF(20, 20)), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20), target->mapToGlobal(QPointF(20, 20)),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
  EXPECT_EQ(shown, 1);
  Key(Qt::Key_Menu, Qt::NoModifier, false);
  EXPECT_EQ(shown, 2);
  // Inactive, the editor leaves the page's events alone.
  form->FormDeactivate();
  QApplication::sendEvent(target, &release);
  EXPECT_EQ(shown, 2);
}

TEST_F(EditorInteraction, PasteTakesTheClipboardsBestFormat) {
  struct TCase {
    const char* name;
    std::function<void(QMimeData&)> fill;
    std::string expected;  // a part of the markup read back
    std::string absent;    // must not appear in the edited HTML
  };
  const std::vector<TCase> cases = {
      {"HTML from a web page: its own text, no script",
       [](QMimeData& d) {
         d.setHtml(QStringLiteral("<html><head><style>p{color:red}</style></head><body><p>a&lt;b"
                                  "<script>alert(1)</script><span onclick=\"alert(2)\">c</span></p></body></html>"));
         d.setText(QStringLiteral("texte brut"));
       },
       "a<bc", "alert"},
      {"plain text read as markup",
       [](QMimeData& d) { d.setText(QStringLiteral("x <<G>>gras<<G>>")); }, "x <<G>>gras<<G>>", "<<"},
      {"characters beyond the code page",
       [](QMimeData& d) { d.setText(QString::fromUtf8("\xE3\x81\x82")); }, "<<&12354>>", ""},
      {"RTF alone: its text",
       [](QMimeData& d) {
         d.setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 du \\'e9t\\'e9\\par}"));
       },
       "du \xE9t\xE9", "fonttbl"},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(Load("<p>texte</p>"));
    Click(5, 0);
    QMimeData data;
    c.fill(data);
    EXPECT_TRUE(form->PasteMimeData(data)) << c.name;
    const std::string html = Edited();
    if (!c.absent.empty()) {
      EXPECT_EQ(html.find(c.absent), std::string::npos) << c.name << "\n" << html;
    }
    EXPECT_NE(Read().find(c.expected), std::string::npos) << c.name << "\n" << Read();
  }
  // An empty clipboard, and a raw web span: nothing changes.
  ASSERT_TRUE(Load("<p>a<span class=\"vr-web\" vr=\"web\">web</span>b</p>"));
  const std::string before = Edited();
  Click(2, 0);
  QMimeData text;
  text.setText(QStringLiteral("colle"));
  EXPECT_FALSE(form->PasteMimeData(text));
  Click(0, 0);
  EXPECT_FALSE(form->PasteMimeData(QMimeData()));
  EXPECT_EQ(Edited(), before);
  // Ctrl+V: the page's own paste never runs; the editor pastes the clipboard.
  ASSERT_TRUE(Load("<p>texte</p>"));
  Click(5, 0);
  QApplication::clipboard()->setText(QStringLiteral(" plus"));
  Key(Qt::Key_V, Qt::ControlModifier);
  const std::string pasted = Edited();
  EXPECT_NE(pasted.find("texte plus"), std::string::npos) << pasted;
  EXPECT_EQ(pasted.find("plus plus"), std::string::npos) << pasted;
}

TEST_F(EditorInteraction, BookmarkNamesComeFromThePageWhenAnchorsChange) {
  ASSERT_TRUE(Load("<p><a class=\"vr-signet-link\" name=\"un\" vr=\"icb:\"></a>texte"
                   "<a class=\"vr-signet-link\" name=\"deux\" vr=\"icb:\"></a></p>"));
  Click(2, 0);
  ASSERT_EQ(form->lsign->count(), 2);
  EXPECT_EQ(form->lsign->itemText(0), QStringLiteral("un"));
  // Typing sends no names (the list stays); a new anchor does.
  Type("ab");
  EXPECT_FALSE(form->Host().Snapshot().BookmarksSent);
  EXPECT_EQ(form->lsign->count(), 2);
  Click(2, 2);
  form->InsertElement(23);
  Click(0, 0);
  EXPECT_EQ(form->lsign->count(), 3);
}

TEST_F(EditorInteraction, OneRoundTripPerKey) {
  ASSERT_TRUE(Load("<p>texte</p>"));
  form->Host().SelectRange(5, 0);
  const int before = form->Host().RoundTrips;
  Type("abcdefghij");
  EXPECT_EQ(form->Host().RoundTrips - before, 10);
}

TEST_F(EditorInteraction, KeysTheEditorTakesNeverReachThePagesEditingShortcuts) {
  // Before a key press Qt asks the focused widget whether it overrides
  // shortcuts; the page then runs its own editing commands for some keys
  // (Ctrl+K deletes to the end of the line on X11). The editor's keys stop
  // there.
  ASSERT_TRUE(Load("<p>un deux trois</p>"));
  form->Host().SelectRange(3, 0);
  const std::string before = Edited();
  QWidget* target = Keys();
  for (const Qt::Key key : {Qt::Key_K, Qt::Key_T, Qt::Key_D}) {
    QKeyEvent shortcut(QEvent::ShortcutOverride, key, Qt::ControlModifier);
    shortcut.ignore();
    QApplication::sendEvent(target, &shortcut);
    EXPECT_TRUE(shortcut.isAccepted()) << key;  // the key press then comes to the editor
  }
  dialogs.table = TQuickTableAnswer{};
  QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
  QTest::qWait(300);
  EXPECT_EQ(Edited(), before);
}

namespace {

// The cells of each row of the edited HTML's first table, "|" between rows.
std::string RowShapes(const std::string& html) {
  std::string shapes;
  std::size_t at = html.find("<tr");
  while (at != std::string::npos) {
    const std::size_t next = html.find("<tr", at + 3);
    const std::string row = html.substr(at, next == std::string::npos ? std::string::npos : next - at);
    int cells = 0;
    for (std::size_t td = row.find("<td"); td != std::string::npos; td = row.find("<td", td + 3)) ++cells;
    shapes += (shapes.empty() ? "" : "|") + std::to_string(cells);
    at = next;
  }
  return shapes;
}

}  // namespace

TEST_F(EditorInteraction, TableCommandsKeepEveryRowWholeAndTheWidthsInStep) {
  // The second row is shorter, as pasted tables often are.
  const std::string page = "<p>x</p><table vr=\"table:w0%6110\x05w1%6120\"><tr><td>aa</td><td>bb</td></tr>"
                           "<tr><td>cc</td></tr></table><p>y</p>";
  const std::string single = "<p>x</p><table vr=\"table:w0%6110\"><tr><td>aa</td></tr><tr><td>bb</td></tr>"
                             "<tr><td>cc</td></tr></table><p>y</p>";
  struct TCase {
    const char* name;
    std::string page;
    int start;
    std::function<void(TEditeurSemantique&)> command;
    std::string shapes;  // cells per row after the command ("" no table left)
    std::string widths;  // w0|w1|w2 after it
  };
  const std::vector<TCase> cases = {
      {"column added after the first", page, 2, [](TEditeurSemantique& f) { f.AddTableColumn(); }, "3|2",
       "10|10|20"},
      {"column added after the last", page, 4, [](TEditeurSemantique& f) { f.AddTableColumn(); }, "3|2", "10|20|10"},
      {"second column deleted", page, 4, [](TEditeurSemantique& f) { f.DeleteTableColumn(); }, "1|1", "10||"},
      // The short row held only the deleted column: it goes.
      {"first column deleted", page, 2, [](TEditeurSemantique& f) { f.DeleteTableColumn(); }, "1", "20||"},
      {"row added under the first", page, 2, [](TEditeurSemantique& f) { f.AddTableRow(); }, "2|2|1", "10|20|"},
      {"short row deleted", page, 6, [](TEditeurSemantique& f) { f.DeleteTableRow(); }, "2", "10|20|"},
      {"width of the second column", page, 4, [](TEditeurSemantique& f) { f.SetColumnWidth("45"); }, "2|1",
       "10|45|"},
      {"only column deleted", single, 2, [](TEditeurSemantique& f) { f.DeleteTableColumn(); }, "", ""},
      {"outside a table", page, 0, [](TEditeurSemantique& f) { f.DeleteTableColumn(); }, "2|1", "10|20|"},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(Load(c.page)) << c.name;
    Click(c.start, 1);
    c.command(*form);
    const std::string html = Edited();
    EXPECT_EQ(RowShapes(html), c.shapes) << c.name << "\n" << html;
    if (c.shapes.empty()) {
      EXPECT_EQ(html.find("<table"), std::string::npos) << c.name << "\n" << html;
      continue;
    }
    const std::size_t open = html.find("<table");
    ASSERT_NE(open, std::string::npos) << c.name;
    const std::size_t vr = html.find("vr=\"", open);
    // The page writes the parameters' separator as a character reference.
    const std::string marker = DecodeMarkupArgument(
        ReplaceAll(html.substr(vr + 4, html.find('"', vr + 4) - vr - 4), "&#5;", "\x05"));
    std::string widths;
    for (int k = 0; k < 3; ++k) widths += (k ? "|" : "") + GetMarkerParam(marker, "w" + std::to_string(k));
    EXPECT_EQ(widths, c.widths) << c.name << "\n" << marker;
  }
}

TEST_F(EditorInteraction, AlignmentWrapsTheSelectionWithTheActiveStyle) {
  struct TCase {
    const char* style;
    std::string marker, cls;
  };
  for (const TCase& c : {TCase{"", "vr=\"p:_lass%61\"", "class=\"p-center\""},
                         TCase{"note", "vr=\"p:_lass%61note\"", "class=\"p-center note\""}}) {
    ASSERT_TRUE(Load("<div>abc</div><p>x</p>"));
    form->css->setEditText(QString::fromLatin1(c.style));
    form->StyleButtonDown = *c.style != 0;
    form->StyleText = c.style;
    Click(0, 3);
    form->grasClick(4, true);
    const std::string html = Edited();
    EXPECT_NE(html.find("<p " + c.marker + " " + c.cls + ">abc</p>"), std::string::npos) << c.style << "\n" << html;
  }
  // Released, the centred paragraph gives way.
  Click(1, 1);  // within "abc"
  form->grasClick(4, false);
  EXPECT_EQ(Edited().find("p-center"), std::string::npos) << Edited();
}

TEST_F(EditorInteraction, CaseChangesKeepTagsAndEntities) {
  ASSERT_TRUE(Load("<p>x <strong>\xE9t\xE9</strong>&nbsp;y</p>"));
  form->Host().SelectRange(2, 5);
  form->ChangeSelectionCase(true);
  const std::string html = Edited();
  // The page writes bold as it likes; the letters change, the entity stays.
  EXPECT_NE(html.find("x <strong>\xC9T\xC9</strong>&nbsp;Y"), std::string::npos) << html;
}

TEST_F(EditorInteraction, TheToolbarFlowsInRowsAndFollowsTheCaret) {
  window.resize(2000, 400);
  QApplication::processEvents();
  form->LayoutToolbar();
  EXPECT_EQ(form->barre->height(), 28);
  window.resize(300, 400);
  QApplication::processEvents();
  form->LayoutToolbar();
  EXPECT_GT(form->barre->height(), 28);
  EXPECT_EQ(form->barre->height() % 28, 0);
  for (QFrame* group : form->Groups) {
    if (group->isHidden()) continue;
    // A group wider than the bar has a row of its own.
    EXPECT_LE(group->geometry().right(), std::max(300, group->width())) << group->objectName().toStdString();
  }
  EXPECT_EQ(form->Button("gras")->property("Tag").toInt(), 0);
  EXPECT_EQ(form->Button("eGomme")->property("Tag").toInt(), 7);
  EXPECT_EQ(form->Button("pcenter")->toolTip(), QString::fromUtf8("Paragraphe centré (Ctrl+Shift gauche+ Entrée)"));

  // In a table cell the bar shows the table page, 66 pixels high.
  ASSERT_TRUE(Load("<p>x</p><table><tr><td>aa</td><td>bb</td></tr></table>"));
  Click(2);
  EXPECT_EQ(form->BarreProprietee->currentIndex(), 3);
  EXPECT_EQ(form->barre_bottom->height(), 66);
}

TEST_F(EditorInteraction, PropertyPagesWriteBackWhatTheAuthorChanged) {
  // Bookmark: blanks become "_" as in an inserted bookmark; a name another
  // bookmark has is refused and shown in the warning colour; empty removes it.
  ASSERT_TRUE(Load("<p>a<a name=\"un\" class=\"vr-signet-link\" vr=\"icb:\">un</a> b "
                   "<a name=\"deux\" class=\"vr-signet-link\" vr=\"icb:\">deux</a></p>"));
  form->RefreshBookmarkList();
  Click(2);
  ASSERT_EQ(form->BarreProprietee->currentIndex(), 6);
  EXPECT_EQ(form->signet->text(), QStringLiteral("un"));
  form->signet->setText(QStringLiteral("mon signet"));
  form->ApplyElementProperties();
  EXPECT_NE(Edited().find("name=\"mon_signet\""), std::string::npos) << Edited();
  Click(2);
  form->signet->setText(QStringLiteral("deux"));
  EXPECT_EQ(form->signet->palette().color(QPalette::Base), QColor(0xD2, 0x34, 0x1E));
  form->ApplyElementProperties();
  EXPECT_NE(Edited().find("name=\"mon_signet\""), std::string::npos) << Edited();
  Click(2);
  form->signet->setText(QString());
  form->ApplyElementProperties();
  EXPECT_EQ(Edited().find("mon_signet"), std::string::npos) << Edited();

  // Table: the summary into the marker, the border, the header row.
  ASSERT_TRUE(Load("<p>x</p><table vr=\"table:\"><tr><td>aa</td></tr></table>"));
  Click(2);
  ASSERT_EQ(form->BarreProprietee->currentIndex(), 3);
  form->tabresume->setText(QStringLiteral("R & D"));
  form->tabresume->setModified(true);
  form->ApplyElementProperties();
  form->tabhead->setChecked(true);
  form->tabheadClick();
  form->tabbordure->setChecked(true);
  form->tabbordureClick();
  std::string html = Edited();
  EXPECT_NE(html.find("border=\"1\""), std::string::npos) << html;
  const std::size_t vr = html.find("vr=\"table:");
  ASSERT_NE(vr, std::string::npos) << html;
  const std::string marker = DecodeMarkupArgument(ReplaceAll(
      ReplaceAll(html.substr(vr + 4, html.find('"', vr + 4) - vr - 4), "&#5;", "\x05"), "&amp;", "&"));
  EXPECT_EQ(GetMarkerParam(marker, "resume"), "R &amp; D") << marker;
  EXPECT_EQ(GetMarkerParam(marker, "head"), "1") << marker;

  // The width field: Down on 8 keeps 8, on 25 gives 15.
  for (const auto& [from, to] : {std::pair{8, 8}, std::pair{25, 15}}) {
    Click(2);
    form->large->setText(QString::number(from));
    QTest::keyClick(form->large, Qt::Key_Down);
    EXPECT_EQ(form->large->text().toInt(), to);
    EXPECT_NE(Edited().find("width=\"" + std::to_string(to) + "\""), std::string::npos) << Edited();
  }
  QTest::keyClick(form->large, Qt::Key_A);
  EXPECT_EQ(form->large->text().toInt(), 15);  // letters are dropped

  // Title: level and bookmark flag rewrite the heading.
  ASSERT_TRUE(Load("<p>x</p>" + HeadingHtml("2", "Titre <strong>gras</strong>", "")));
  Click(9);  // in the bold text of the heading
  ASSERT_EQ(form->BarreProprietee->currentIndex(), 9);
  form->title_niveau->setCurrentIndex(2);
  form->title_signet->setChecked(false);
  form->ApplyElementProperties();
  html = Edited();
  EXPECT_NE(html.find("<h3 "), std::string::npos) << html;
  EXPECT_EQ(html.find("<h2"), std::string::npos) << html;
  EXPECT_NE(html.find("<strong>gras</strong></h3>"), std::string::npos) << html;
  const std::string markup = Read();
  EXPECT_NE(markup.find("Niveau=3"), std::string::npos) << markup;
  EXPECT_NE(markup.find("Signet=false"), std::string::npos) << markup;

  // A heading written without its marker shows the level of its tag.
  ASSERT_TRUE(Load("<p>x</p><h4>Simple</h4>"));
  Click(3);
  ASSERT_EQ(form->BarreProprietee->currentIndex(), 9);
  EXPECT_EQ(form->title_niveau->currentText(), QStringLiteral("4"));
}

