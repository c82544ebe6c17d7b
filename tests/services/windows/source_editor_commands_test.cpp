// The wrap commands on a real QScintilla editor, headless.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "fake_main_window.h"
#include "platform/scintilla/qscintilla.h"
#include "services/text/qtext.h"
#include "services/windows/source_editor_commands.h"

TEST(SourceEditorCommands, WrapTheSelectionOfTheTopicSource) {
  QsciScintilla page;
  page.setUtf8(true);
  page.show();
  TFakeMainWindow window;
  TInstalled<TMainWindowCommands> installed(MainWindowCommands, SetMainWindowCommands, &window);
  window.Source = &page;

  page.setText(QStringLiteral("avant un\r\ndeux apr\u00e8s"));
  page.setSelection(0, 6, 1, 4);  // "un" CR LF "deux"
  WrapPageSelectionInWebTag("UL");
  EXPECT_EQ(QStringToAnsi(page.text()),
            "avant <<WEB(ul)>><<WEB(li)>> un<<WEB(</li>)>>\r\n<<WEB(li)>> deux<<WEB(</li>)>><<WEB(/ul)>> apr\xE8s");

  // Without a selection the empty pair goes in at the caret.
  page.setText(QStringLiteral("xy"));
  page.setCursorPosition(0, 1);
  WrapPageSelectionInWebTag("b");
  EXPECT_EQ(QStringToAnsi(page.text()), "x<<WEB(b)>> <<WEB(/b)>>y");

  // Inside an open raw-HTML block nothing is nested.
  page.setText(QStringLiteral("<<WEB($html:+)>> <p>"));
  page.setSelection(0, 17, 0, 20);
  EXPECT_FALSE(WrapPageSelectionAsRawHtml());
  EXPECT_EQ(QStringToAnsi(page.text()), "<<WEB($html:+)>> <p>");
  page.setText(QStringLiteral("texte <p>"));
  page.setSelection(0, 6, 0, 9);
  EXPECT_TRUE(WrapPageSelectionAsRawHtml());
  EXPECT_EQ(QStringToAnsi(page.text()), "texte <<WEB($html:+)>><p><<WEB($html:-)>>");

  page.hide();
  EXPECT_FALSE(WrapPageSelectionAsRawHtml());
  window.Source = nullptr;
  EXPECT_FALSE(WrapPageSelectionAsRawHtml());
}
