// Cut, copy and paste by the focused control: the source editor receives
// characters beyond the code page as "<<&n>>" codes, other controls their text.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "../project_window_fixture.h"
#include "mainwindow/commands/vrn_macro.h"
#include "platform/scintilla/qscintilla.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"

using Clipboard = ProjectWindowFixture;

TEST_F(Clipboard, PasteAndCopyFollowTheFocus) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  QApplication::setActiveWindow(&f);
  f.Page->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.Page->hasFocus(); }));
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
    f.Page->setText("");
    QApplication::clipboard()->setText(QString::fromUtf8(c.clip));
    f.Commands->Execute(18, "");
    EXPECT_EQ(QStringToAnsi(f.Page->text()), Utf8ToAnsi(c.expected));
  }

  // Copy from the title field puts exactly its selection on the clipboard;
  // paste into it inserts the text itself.
  f.etitre->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.etitre->hasFocus(); }));
  f.etitre->setText(QStringLiteral("Bienvenue"));
  f.etitre->setSelection(0, 4);
  f.Commands->Execute(19, "");
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Bien"));
  QApplication::clipboard()->setText(QString::fromUtf8("€"));
  f.etitre->setSelection(0, 4);
  f.Commands->Execute(18, "");
  EXPECT_EQ(f.etitre->text(), QString::fromUtf8("€venue"));
  f.etitre->setSelection(0, 1);
  f.Commands->Execute(17, "");
  EXPECT_EQ(f.etitre->text(), QStringLiteral("venue"));
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("€"));
}
