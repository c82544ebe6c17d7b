// Cut, copy and paste by the focused control: the source editor receives
// characters beyond the code page as "<<&n>>" codes, other controls their text.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QFrame>
#include <QMimeData>
#include <QTabWidget>
#include <memory>
#include <vector>
#include <QTest>

#include "../project_window_fixture.h"
#include "mainwindow/commands/vrn_macro.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/editor_bridge.h"
#include "project/object/vr_project.h"
#include "services/text/string_routines.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"

using Clipboard = ProjectWindowFixture;

TEST_F(Clipboard, PasteAndCopyFollowTheFocus) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  QApplication::setActiveWindow(&f);
  f.EditorViews().Page->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.EditorViews().Page->hasFocus(); }));
  const struct {
    const char* clip;      // UTF-8
    const char* expected;  // UTF-8 of the editor's Windows-1252 text
  } cases[] = {
      {"prix 5 €", "prix 5 <<&8364>>"},  // in the code page, yet above 254: a code
      {"été þ ÿ", "été þ <<&255>>"},       // up to 254 a letter
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "<<&8220>>q<<&8221>>"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    f.EditorViews().Page->setText("");
    QApplication::clipboard()->setText(QString::fromUtf8(c.clip));
    f.Commands->Execute(18, "");
    EXPECT_EQ(QStringToAnsi(f.EditorViews().Page->text()), Utf8ToAnsi(c.expected));
  }

  // Copy from the title field puts exactly its selection on the clipboard;
  // paste into it inserts the text itself.
  f.TopicBar().etitre->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.TopicBar().etitre->hasFocus(); }));
  f.TopicBar().etitre->setText(QStringLiteral("Bienvenue"));
  f.TopicBar().etitre->setSelection(0, 4);
  f.Commands->Execute(19, "");
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Bien"));
  QApplication::clipboard()->setText(QString::fromUtf8("€"));
  f.TopicBar().etitre->setSelection(0, 4);
  f.Commands->Execute(18, "");
  EXPECT_EQ(f.TopicBar().etitre->text(), QString::fromUtf8("€venue"));
  f.TopicBar().etitre->setSelection(0, 1);
  f.Commands->Execute(17, "");
  EXPECT_EQ(f.TopicBar().etitre->text(), QStringLiteral("venue"));
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("€"));
}

namespace {
// The visual editor as far as a paste reaches it.
struct TPasteEngine : TEditorEngine {
  std::vector<std::string>* markup;
  std::vector<std::string>* html;
  TPasteEngine(std::vector<std::string>* m, std::vector<std::string>* h) : markup(m), html(h) {}
  void InsertMarkup(const std::string& m) override { markup->push_back(m); }
  void InsertHtml(const std::string& h) override { html->push_back(h); }
};
}  // namespace

TEST_F(Clipboard, TheVisualViewTakesThePasteUnlessATextFieldHasTheFocus) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  QApplication::setActiveWindow(&f);
  std::vector<std::string> markup, html;
  VrProject()->Editor = std::make_unique<TPasteEngine>(&markup, &html);
  f.EditorViews().TabEdition->setCurrentIndex(0);
  ASSERT_TRUE(f.IsEditorPageActive());
  f.EditorViews().Visuel->setFocusPolicy(Qt::StrongFocus);
  f.EditorViews().Visuel->setFocus();

  // Text: characters beyond the code page as the editor's entity spans.
  QApplication::clipboard()->setText(QString::fromUtf8("5 €"));
  f.Commands->Execute(18, "");
  ASSERT_EQ(markup.size(), 1u);
  EXPECT_EQ(markup[0], WideToSpanEntities(u"5 \u20AC"));
  EXPECT_NE(markup[0].find("8364"), std::string::npos);
  // HTML alone goes in as HTML.
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<b>gras</b>"));
  QApplication::clipboard()->setMimeData(data);
  f.Commands->Execute(18, "");
  ASSERT_EQ(html.size(), 1u);
  EXPECT_NE(html[0].find("<b>gras</b>"), std::string::npos);

  // The title field keeps its own paste.
  QApplication::clipboard()->setText(QStringLiteral("titre"));
  f.TopicBar().etitre->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.TopicBar().etitre->hasFocus(); }));
  f.TopicBar().etitre->clear();
  f.Commands->Execute(18, "");
  EXPECT_EQ(f.TopicBar().etitre->text(), QStringLiteral("titre"));
  EXPECT_EQ(markup.size(), 1u);
  VrProject()->Editor.reset();
}
