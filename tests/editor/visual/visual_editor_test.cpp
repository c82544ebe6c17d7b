// The visual editor over the real web engine (offscreen): topics loaded into
// the design-mode page and read back, edits made through the page, the
// generations of loads, and the page's own scripts that never run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/test_support.h"
#include "editor/html/html_to_markup.h"
#include "editor/visual/design_host.h"
#include "platform/browser/browser_view.h"
#include "editor/visual/editing_page.h"
#include "editor/visual/editor_hooks.h"
#include "editor/visual/visual_editor.h"
#include "editor_html_test_support.h"
#include "samples/sample_project.h"
#include "services/files/file_routines.h"
#include "services/text/qtext.h"

namespace {

constexpr int kWaitMs = 60000;

std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

// A shown window with the editor's panel; the editor's page loads there.
class VisualEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(800, 600);
    auto* layout = new QVBoxLayout(&window);
    panel = new QWidget(&window);
    layout->addWidget(panel);
    window.show();
  }

  TEditeurSemantique& MakeForm() {
    form = new TEditeurSemantique(panel);
    panel->setLayout(new QVBoxLayout);
    panel->layout()->addWidget(form);
    form->Host().LoadTimeoutMs = kWaitMs;
    form->Host().CallTimeoutMs = 20000;
    form->IsTopicTitle = [](const std::string& title) { return title == "page.htm"; };
    return *form;
  }

  // Loads editor HTML and waits for the page of that load.
  bool Load(const std::string& html) {
    const int generation = form->LoadDocument(html);
    return QTest::qWaitFor([&] { return form->Host().HasDocument() && form->Host().Generation() == generation; },
                           kWaitMs);
  }

  std::string Read() {
    std::string markup;
    EXPECT_TRUE(form->GetMarkup(markup));
    return markup;
  }

  std::string Edited() {
    std::string html;
    EXPECT_TRUE(form->Host().GetEditedHtml(html));
    return html;
  }

  QWidget* Keys() {
    QWidget* view = form->Host().View();
    view->setFocus();
    return view->focusProxy() != nullptr ? view->focusProxy() : view;
  }

  // Runs a script of the application world (where the core lives) and waits.
  QString Script(const QString& code) {
    QString result;
    bool done = false;
    form->Host().Browser()->RunProgramJavaScript(code, [&](const QVariant& v) {
      result = v.toString();
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
    return result;
  }

  QWidget window;
  QWidget* panel = nullptr;
  TEditeurSemantique* form = nullptr;
};

}  // namespace

TEST_F(VisualEditorTest, TopicsComeBackThroughThePageAsWithoutIt) {
  // Every construct of the case table, every corpus topic and every topic of
  // the sample project: the page the
  // browser builds and writes back gives the same markup as the editor HTML
  // read directly (whose round trip the engine tests check). The topics share
  // one page, each in a table cell of its own; a topic the browser reads
  // otherwise there is loaded alone.
  MakeForm();
  std::vector<std::pair<std::string, std::string>> topics;
  TEditorHtmlContext context;
  for (const TEditorHtmlCase& c : ReadEditorHtmlCases(TestDataDir() + "topic/editor_html_cases.txt"))
    topics.emplace_back(c.Name, c.Markup);
  const std::string corpus = TestDataDir() + "topic/corpus/";
  for (const TSearchRec& file : FindEntries(corpus, "*.vrt")) topics.emplace_back(file.Name, ReadBytes(corpus + file.Name));
  for (const auto& [title, markup] : SampleTopicTexts()) topics.emplace_back("exemple: " + title, markup);
  ASSERT_GT(topics.size(), 40u);
  // Where the browser rebuilds what it was given, the page gives other
  // markup; each such topic is named with what the browser does.
  const std::map<std::string, std::string> browserDiffers = {
      {"centred and left paragraphs", "paragraphs left open are closed (an end of paragraph is added)"},
      {"a break after a raw tag is swallowed, a second one is not", "a raw heading left open is closed"},
      {"objects.vrt", "the bold run its alias opens and leaves open is closed"},
      {"division and preformatted tags", "raw division and pre tags left open are closed"},
      {"headings and classed divisions", "a raw division left open is closed"},
      {"figure with zoom and two more pictures", "the bold run its caption leaves open is closed"},
      {"text between a table code and its row is kept", "text between a table and its first row goes before it"},
      {"tables_and_lists.vrt", "list items are closed (an end of item is added)"},
  };
  std::vector<std::string> htmls, direct;
  std::string page;
  for (std::size_t i = 0; i < topics.size(); ++i) {
    TImageTopic topic(&context);
    htmls.push_back(topic.ToEditorHtml(topics[i].second));
    direct.push_back(NormalForm(context, HtmlToMarkup(htmls.back(), form->IsTopicTitle)));
    // A table cell keeps what a topic leaves open inside it.
    page += "<table><tbody><tr><td id=\"vr-case-" + std::to_string(i) + "\">" + htmls.back() +
            "</td></tr></tbody></table>";
  }
  ASSERT_TRUE(Load(page));
  // Each division written as the edited HTML is, in one call.
  const QString script = QStringLiteral(
      "JSON.stringify(Array.from({length: %1}, function (x, i) { return JSON.parse(vrEditor.call(JSON.stringify("
      "{gen: vrEditor.generation, op: 'innerHtmlOf', args: {id: 'vr-case-' + i}}))).result; }))");
  const QJsonArray inners = QJsonDocument::fromJson(Script(script.arg(topics.size())).toUtf8()).array();
  ASSERT_EQ(inners.size(), static_cast<int>(topics.size()));
  std::set<std::string> differing;
  int reloaded = 0;
  for (std::size_t i = 0; i < topics.size(); ++i) {
    const std::string inner = QStringToAnsi(inners[static_cast<int>(i)].toString());
    std::string paged = NormalForm(context, HtmlToMarkup(inner, form->IsTopicTitle));
    if (paged != direct[i]) {
      ++reloaded;
      ASSERT_TRUE(Load(htmls[i])) << topics[i].first;
      paged = NormalForm(context, Read());
    }
    if (paged == direct[i]) continue;
    differing.insert(topics[i].first);
    EXPECT_TRUE(browserDiffers.count(topics[i].first) > 0)
        << topics[i].first << "\n  page:   " << Printable(paged) << "\n  direct: " << Printable(direct[i])
        << "\n  html:   " << Printable(Edited());
  }
  for (const auto& [name, why] : browserDiffers) EXPECT_TRUE(differing.count(name) > 0) << name << ": " << why;
  EXPECT_LE(reloaded, static_cast<int>(browserDiffers.size()) + 2);
}

TEST_F(VisualEditorTest, EditsMadeInThePageComeBackAsMarkup) {
  MakeForm();
  ASSERT_TRUE(Load("Un mot"));
  TkaskMshtml& host = form->Host();
  QWidget* keys = Keys();
  host.SelectRange(6, 0);
  QTest::keyClicks(keys, " de plus");
  // Read at once: the keys just typed are in it.
  EXPECT_EQ(Read(), "Un mot de plus");
  host.SelectRange(3, 3);
  EXPECT_EQ(host.GetSelectedText(), "mot");
  host.ToggleBold();
  EXPECT_TRUE(host.IsBold());
  EXPECT_EQ(Read(), "Un <<FNT(-,-,-,G:)>>mot<<FNT(END)>> de plus");
  host.SelectRange(7, 2);
  host.ToggleItalic();
  EXPECT_EQ(Read(), "Un <<FNT(-,-,-,G:)>>mot<<FNT(END)>> <<FNT(-,-,-,I:)>>de<<FNT(END)>> plus");
  // Outside a paragraph Enter breaks the line; characters beyond the code
  // page are entities.
  host.SelectRange(14, 0);
  QTest::keyClick(keys, Qt::Key_Return);
  QTest::sendKeyEvent(QTest::Click, keys, Qt::Key_unknown, QString::fromUtf8("\xC3\xA9"), Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, keys, Qt::Key_unknown, QString::fromUtf8("\xE3\x81\x82"), Qt::NoModifier);
  EXPECT_EQ(Read(), "Un <<FNT(-,-,-,G:)>>mot<<FNT(END)>> <<FNT(-,-,-,I:)>>de<<FNT(END)>> plus\r\n\xE9<<&12354>>");
  // There Shift+Enter starts a paragraph.
  QTest::keyClick(keys, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(keys, "fin");
  const std::string markup = Read();
  EXPECT_NE(markup.find("<<ALIGNE : ,Gauche>>fin<<\xB6>>\r\n"), std::string::npos) << Printable(markup);
  EXPECT_NE(Edited().find("<p>fin</p>"), std::string::npos) << Edited();
}

TEST_F(VisualEditorTest, APullReadsTheTopicOnShowOrNothing) {
  TWysiwyg editor(panel);
  TkaskMshtml& host = editor.Form().Host();
  host.LoadTimeoutMs = kWaitMs;
  host.CallTimeoutMs = 20000;
  std::string markup;
  EXPECT_FALSE(editor.GetMarkup(markup));  // nothing loaded yet
  EXPECT_EQ(markup, "");
  editor.SetMarkup("Rubrique A");
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.HasDocument(); }, kWaitMs));
  ASSERT_TRUE(editor.GetMarkup(markup));
  EXPECT_EQ(markup, "Rubrique A");
  // The same bytes load nothing; another case of one letter loads again.
  const int generation = host.Generation();
  editor.SetMarkup("Rubrique A");
  EXPECT_EQ(host.Generation(), generation);
  editor.SetMarkup("Rubrique B");
  EXPECT_EQ(host.Generation(), generation + 1);
  // Before B's page is there, a pull is refused: A's page is not read as B.
  EXPECT_FALSE(editor.GetMarkup(markup));
  EXPECT_EQ(markup, "Rubrique B");
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.HasDocument(); }, kWaitMs));
  ASSERT_TRUE(editor.GetMarkup(markup));
  EXPECT_EQ(markup, "Rubrique B");
  // What was read back does not load again.
  editor.SetMarkup(markup);
  EXPECT_EQ(host.Generation(), generation + 1);
  // A page nobody changed gives back the markup it was made of, with what
  // the editor cannot carry.
  editor.SetMarkup("<<FNT(Arial,16,$804000,G:Titre)>> et <<BMP(C,absent.png)>>");
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.HasDocument(); }, kWaitMs));
  ASSERT_TRUE(editor.GetMarkup(markup));
  EXPECT_EQ(markup, "<<FNT(Arial,16,$804000,G:Titre)>> et <<BMP(C,absent.png)>>");
  editor.SetMarkup("Rubrique B");
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.HasDocument(); }, kWaitMs));
  // A pull made right after typing holds what was typed.
  form = &editor.Form();
  QWidget* keys = Keys();
  host.SelectRange(10, 0);
  QTest::keyClicks(keys, " et C");
  ASSERT_TRUE(editor.GetMarkup(markup));
  EXPECT_EQ(markup, "Rubrique B et C");
}

TEST_F(VisualEditorTest, ATopicEditedInThePageKeepsWhatTheAuthorDidNotTouch) {
  // Every topic of the sample project and of the corpus, shown in the page
  // and read back: unedited, the markup as written; with a word typed in its
  // first paragraph, the markup as written outside that paragraph (font runs
  // in their own form, aliases as aliases, paragraph ends where they were, no
  // alignment added), whatever the page and the browser make of the rest.
  TWysiwyg editor(panel);
  form = &editor.Form();
  TkaskMshtml& host = form->Host();
  host.LoadTimeoutMs = kWaitMs;
  host.CallTimeoutMs = 20000;
  form->IsTopicTitle = [](const std::string& title) { return title == "page.htm"; };
  std::vector<std::pair<std::string, std::string>> topics;
  const std::string corpus = TestDataDir() + "topic/corpus/";
  for (const TSearchRec& file : FindEntries(corpus, "*.vrt")) topics.emplace_back(file.Name, ReadBytes(corpus + file.Name));
  for (const auto& [title, markup] : SampleTopicTexts()) topics.emplace_back("exemple: " + title, markup);
  ASSERT_GE(topics.size(), 8u);
  // The caret before the first letter of the page's own text (not in a code's
  // marker, nor in what the page shows of a code it cannot edit).
  const QString caret = QStringLiteral(
      "(function () {"
      "  var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {acceptNode: function (n) {"
      "    if (!/[A-Za-z]/.test(n.data)) return NodeFilter.FILTER_SKIP;"
      "    for (var e = n.parentNode; e && e !== document.body; e = e.parentNode)"
      "      if (e.hasAttribute('vr') || /(^| )vr-/.test(e.getAttribute('class') || '') || !e.isContentEditable)"
      "        return NodeFilter.FILTER_SKIP;"
      "    return NodeFilter.FILTER_ACCEPT; }});"
      "  var n = w.nextNode();"
      "  if (!n) return '';"
      "  window.getSelection().collapse(n, n.data.search(/[A-Za-z]/));"
      "  return n.data;"
      "})()");
  const std::string word = "motajout ";
  int typed = 0;
  for (const auto& [name, markup] : topics) {
    editor.SetMarkup(markup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.HasDocument(); }, kWaitMs)) << name;
    std::string back;
    ASSERT_TRUE(editor.GetMarkup(back)) << name;
    EXPECT_EQ(Printable(back), Printable(markup)) << name << ": unedited";
    QWidget* keys = Keys();
    if (Script(caret).isEmpty()) continue;
    QTest::keyClicks(keys, QString::fromStdString(word));
    ASSERT_TRUE(editor.GetMarkup(back)) << name;
    EXPECT_EQ(ChangeBeyondOneLine(markup, back, word), "") << name;
    ++typed;
  }
  EXPECT_GT(typed, static_cast<int>(topics.size()) / 2);
}

TEST_F(VisualEditorTest, APageThatDoesNotLoadInTimeSendsTheAuthorBackToTheSource) {
  TWysiwyg editor(panel);
  TkaskMshtml& host = editor.Form().Host();
  host.LoadTimeoutMs = 1;
  int unresponsive = 0;
  editor.OnUnresponsive = [&] { ++unresponsive; };
  editor.SetMarkup("Lente");
  ASSERT_TRUE(QTest::qWaitFor([&] { return unresponsive > 0; }, kWaitMs));
  EXPECT_FALSE(editor.Form().EditingEnabled());
  std::string markup;
  EXPECT_FALSE(editor.GetMarkup(markup));
  // The page that comes after all makes the editor usable again.
  host.LoadTimeoutMs = kWaitMs;
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.HasDocument(); }, kWaitMs));
  EXPECT_TRUE(editor.Form().EditingEnabled());
  EXPECT_TRUE(editor.GetMarkup(markup));
  EXPECT_EQ(markup, "Lente");
  EXPECT_EQ(unresponsive, 1);
}

TEST_F(VisualEditorTest, ThePagesOwnScriptsNeverRun) {
  MakeForm();
  ASSERT_TRUE(Load("<img src=\"absent.png\" onerror=\"document.title='erreur'\">"
                   "<script>document.title='script'</script><b onmouseover=\"document.title='survol'\">x</b>"));
  EXPECT_EQ(Script(QStringLiteral("document.title")), QString());
  // Raw HTML with event attributes is shown as text in the first place.
  TImageTopic topic;
  ASSERT_TRUE(Load(topic.ToEditorHtml("<<WEB($html:+)>><img src=x onerror=alert(1)><<WEB($html:-)>>")));
  EXPECT_EQ(Script(QStringLiteral("document.querySelectorAll('img').length")), QStringLiteral("0"));
  EXPECT_EQ(Read(), "<<WEB($html:+)>><img src=x onerror=alert(1)><<WEB($html:-)>>");
}

TEST_F(VisualEditorTest, TheHostsOperationsActOnThePage) {
  MakeForm();
  TkaskMshtml& host = form->Host();
  // The edited HTML as the reverse conversion reads it.
  ASSERT_TRUE(Load("<P class=x>a<BR></P><P class=y><BR></P><UL><LI>b<LI>c</UL>"));
  EXPECT_EQ(Edited(), "<p class=\"x\">a<br></p><p class=\"y\"></p><ul><li>b</li><li>c</li></ul>");
  // Text that reads like tag syntax is text: nothing in it is rewritten.
  ASSERT_TRUE(Load("a ?&gt; b &lt;br&gt;&lt;/p&gt; c"));
  EXPECT_EQ(Edited(), "a ?&gt; b &lt;br&gt;&lt;/p&gt; c");
  EXPECT_EQ(Read(), "a ?> b <br></p> c");
  // An insertion into an element that then begins with a copy of its own
  // opening tag loses the copy.
  ASSERT_TRUE(Load("<p class=\"a\"><br></p>"));
  host.SelectRange(0, 0);
  host.InsertHtml("<p class=\"a\">x</p>");
  EXPECT_EQ(Edited(), "<p class=\"a\">x<br></p>");
  // Search: from the caret on, then from the top.
  ASSERT_TRUE(Load("alpha beta gamma"));
  host.SelectRange(12, 0);
  EXPECT_FALSE(host.FindText("BETA"));
  EXPECT_EQ(host.GetCaretPosition(), 1);
  EXPECT_TRUE(host.FindText("BETA"));
  EXPECT_EQ(host.GetSelectionStart(), 6);
  EXPECT_EQ(host.GetSelectionLength(), 4);
  host.SelectRange(-1, 0);
  EXPECT_EQ(host.SelectionType(), "None");
  // The current element and its ancestors.
  ASSERT_TRUE(Load("<div class=\"vr-if\" vr=\"if:condi%61A\"><div class=\"vr-if-condition\">A</div>"
                   "<p><a class=\"vr-signet-link\" name=\"ici\"></a><strong>gras</strong></p></div>"));
  host.SelectRange(2, 1);
  host.SetCurrentElement(host.GetSelectedElement());
  EXPECT_EQ(host.Snapshot().Current.front().Tag, "STRONG");
  EXPECT_NE(host.FindAncestor("div", "vr-if"), 0);
  EXPECT_TRUE(host.CurrentHasAncestor("DI?", "vr-if*"));
  EXPECT_FALSE(host.CurrentHasAncestor("TD", ""));
  EXPECT_TRUE(host.IsInEditableArea());
  EXPECT_EQ(host.GetElementAttribute(host.FindAncestor("div", "vr-if"), "vr"), "if:condi=A");
  EXPECT_TRUE(host.ScrollToAnchor("ici"));
  EXPECT_FALSE(host.ScrollToAnchor("ailleurs"));
  // No wrapping across table cells.
  ASSERT_TRUE(Load("<table><tbody><tr><td>un</td><td>deux</td></tr></tbody></table>"));
  const std::string table = Edited();
  host.SelectRange(1, 4);
  host.WrapSelection("p", "", "c", "");
  EXPECT_EQ(Edited(), table);
}

TEST_F(VisualEditorTest, WithoutATemporaryFolderThePageLoadsAllTheSame) {
  static std::vector<std::string> warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) warnings.push_back(text.toStdString());
  });
  form = new TEditeurSemantique(panel, QStringLiteral("/nonexistent/varnel"));
  qInstallMessageHandler(previous);
  form->Host().LoadTimeoutMs = kWaitMs;
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.front().find("dossier temporaire"), std::string::npos) << warnings.front();
  EXPECT_TRUE(form->HtmlFolder().isEmpty());
  ASSERT_TRUE(Load("<p>sans dossier</p>"));
  EXPECT_EQ(Read(), "<<ALIGNE : ,Gauche>>sans dossier<<\xB6>>\r\n");
  // A page too large for the engine to take as text fails at once: the page
  // still on show, changed by the author, is never read as the new one.
  ASSERT_TRUE(Load("<p>avant</p>"));
  form->Host().SelectRange(0, 0);
  form->Host().InsertHtml("x");
  EXPECT_EQ(Read(), "<<ALIGNE : ,Gauche>>xavant<<\xB6>>\r\n");
  form->LoadDocument(std::string(3 * 1024 * 1024, 'a'));
  EXPECT_TRUE(form->Host().LoadFailed());
  std::string markup;
  EXPECT_FALSE(form->GetMarkup(markup));
  EXPECT_EQ(markup, "");
  // An empty topic is a page whose body holds one blank.
  EXPECT_NE(form->BuildPage("").find("<body id=\"WYSIWYG-editeur\"> </body>"), std::string::npos);
  ASSERT_TRUE(Load(""));
  EXPECT_EQ(Read(), "");
  // The blanks around a changed topic's text stay.
  ASSERT_TRUE(Load("  deux blancs "));
  form->Host().SelectRange(3, 0);
  form->Host().InsertHtml("x");
  EXPECT_EQ(Read(), "  dxeux blancs ");
}

TEST_F(VisualEditorTest, SpellingOffersTheDictionarysSuggestions) {
  MakeForm();
  ASSERT_TRUE(Load("Une maizon rouge"));
  std::vector<std::string> asked;
  form->Host().AskSpelling = [&](const std::string& word, const std::vector<std::string>& suggestions,
                                 std::string& choice) {
    asked.push_back(word);
    EXPECT_FALSE(suggestions.empty());
    choice = "maison";
    return 1;
  };
  EXPECT_TRUE(form->Host().SpellCheck());
  EXPECT_EQ(asked, std::vector<std::string>{"maizon"});
  EXPECT_EQ(Read(), "Une maison rouge");
}

TEST_F(VisualEditorTest, TheSpellCheckEndsWithItsNotice) {
  // Told at the end, whether or not a word was offered.
  struct TToldDialogs : TEditorDialogs {
    std::vector<std::string> told;
    void Tell(const std::string& text) override { told.push_back(text); }
  } dialogs;
  TWysiwyg editor(panel);
  form = &editor.Form();
  form->Dialogs = &dialogs;
  form->Host().LoadTimeoutMs = kWaitMs;
  form->Host().CallTimeoutMs = 20000;
  int offered = 0;
  form->Host().AskSpelling = [&](const std::string&, const std::vector<std::string>&, std::string&) {
    ++offered;
    return 0;
  };
  editor.SetMarkup("Une maison rouge");
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Host().HasDocument(); }, kWaitMs));
  editor.CheckSpelling();
  EXPECT_EQ(offered, 0);
  EXPECT_EQ(dialogs.told, std::vector<std::string>{"Analyse orthographique termin\xE9" "e"});
}
