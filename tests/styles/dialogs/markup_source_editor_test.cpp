// The markup source editor, headless: the text is edited and handed back on
// "Ok" with its CR LF line ends; "Annuler" hands back nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "services/text/qtext.h"
#include "styles/templates/dialogs/markup_source_editor.h"

namespace {

TEST(MarkupSourceEditor, OkHandsTheTextBackAndCancelNothing) {
  const struct {
    const char* button;
    const char* typed;  // appended to the text shown
    bool confirmed;
    const char* result;
  } cases[] = {
      {"Ok", " <<B(gras)>>", true, "Ligne \xE9t\xE9\r\nDeux <<B(gras)>>"},
      {"Ok", "", true, "Ligne \xE9t\xE9\r\nDeux"},
      {"Cancel", " perdu", false, ""},
  };
  for (const auto& c : cases) {
    std::string shown;
    QTimer::singleShot(0, [&shown, &c] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "Editeur mode source");
      auto* editor = dialog->findChild<QPlainTextEdit*>("Editeur");
      ASSERT_NE(editor, nullptr);
      shown = QStringToAnsi(editor->toPlainText());
      editor->setPlainText(editor->toPlainText() + AnsiToQString(c.typed));
      dialog->findChild<QPushButton*>(c.button)->click();
    });
    std::string result = "avant";
    EXPECT_EQ(EditMarkupSource(nullptr, "Ligne \xE9t\xE9\r\nDeux", result, false), c.confirmed) << c.button;
    EXPECT_EQ(shown, "Ligne \xE9t\xE9\nDeux");
    EXPECT_EQ(result, c.result) << c.button;
  }
}

}  // namespace
