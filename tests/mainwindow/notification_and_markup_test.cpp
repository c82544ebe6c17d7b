// The notification box's fade and the colouring of markup in the source editor.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>
#include <vector>

#include "mainwindow/markup_lexer.h"
#include "mainwindow/message_box_form.h"
#include "platform/scintilla/qscintilla.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"

namespace {

TEST(NotificationBox, AFadingBoxStepsDownAndHidesAfterSeventeenSteps) {
  TVrMessageBox box;
  box.ShowFading("Rubrique enregistrée"_a);
  EXPECT_TRUE(box.isVisible());
  EXPECT_TRUE(box.Timer1->isActive());
  std::vector<int> opacities;
  while (box.isVisible() && opacities.size() < 40) {
    box.FadeStep();
    opacities.push_back(box.Opacity());
  }
  ASSERT_EQ(opacities.size(), 17u);
  for (std::size_t i = 0; i < opacities.size(); ++i) EXPECT_EQ(opacities[i], 255 - 15 * static_cast<int>(i));
  EXPECT_FALSE(box.Timer1->isActive());
  EXPECT_EQ(box.Timer1->property("Tag").toInt(), 255);
}

TEST(NotificationBox, ASecondNoticeKeepsTheFadeGoingAtFullOpacity) {
  TVrMessageBox box;
  box.ShowFading("un");
  for (int i = 0; i < 5; ++i) box.FadeStep();
  EXPECT_EQ(box.Opacity(), 195);
  box.ShowFading("deux");
  EXPECT_EQ(box.info->text(), "deux");
  EXPECT_EQ(box.Opacity(), 255);
  EXPECT_EQ(box.Timer1->property("Tag").toInt(), 255 - 5 * 15) << "the fade goes on from its step";
}

TEST(NotificationBox, APersistentBoxIsNotFadedAndEmptyTextKeepsTheMargins) {
  TVrMessageBox box;
  box.ShowPersistent("");
  EXPECT_TRUE(box.isVisible());
  EXPECT_FALSE(box.Timer1->isActive());
  EXPECT_EQ(box.width(), 20);
  EXPECT_EQ(box.height(), 15 + 15 + 20);
  box.HideBox();
  EXPECT_FALSE(box.isVisible());
}

// The style of each character of a markup text, as letters: t text, c code
// name and brackets, a arguments, l link name, p paragraph mark.
std::string Styles(const std::string& utf8) {
  QsciScintilla editor;
  TMarkupLexer lexer;
  editor.setUtf8(true);
  editor.setLexer(&lexer);
  editor.setText(QString::fromUtf8(utf8.c_str()));
  const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
  std::string out;
  for (long i = 0; i < length; ++i) {
    const int c = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, i)) & 0xFF;
    if ((c & 0xC0) == 0x80) continue;  // continuation bytes of a character
    const int style = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, i));
    out += "tcalp"[style];
  }
  editor.setLexer(nullptr);
  return out;
}

TEST(MarkupLexer, CodesLinksArgumentsAndParagraphMarksStandOutFromText) {
  const struct {
    const char* text;
    const char* styles;
  } cases[] = {
      {"ab", "tt"},
      {"x<<FNT(-,G:y)>>z", "tcccccaaaaaaacct"},
      {"<<JMP(a,b)>>", "lllllaaaaacc"},
      {"a<<¶>>b", "tpppppt"},
      // A code over two lines is one code; the next line's text is text again.
      {"<<FNT(a\r\nb)>>c", "cccccaaaaaacct"},
      // Nested codes: the inner code's name is a code name again.
      {"<<JMP(<<FNT(x)>>,t)>>", "lllllacccccaaaccaaacc"},
      {"a >> b", "tttttt"},
  };
  for (const auto& c : cases) EXPECT_EQ(Styles(c.text), c.styles) << c.text;
}

}  // namespace
