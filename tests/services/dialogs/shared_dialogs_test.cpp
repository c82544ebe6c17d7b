// The one-line input dialog, the language chooser and the greyed overlay.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QMainWindow>

#include "common/modal_dialogs.h"
#include "common/test_support.h"
#include "services/dialogs/input_dialog.h"
#include "services/dialogs/language_chooser.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"

// The text comes back as typed, marked by the character 5 when "Marquer comme
// nouveauté" is ticked; the box shows only for the text "!"; cancelling
// leaves the text.
TEST(SharedDialogs, InputDialogReturnsTheTypedText) {
  // Each case gives the starting text, what is done in the dialog, and the expected return value
  // and final text.
  const struct {
    const char* what;
    std::string start;
    std::function<void(TDlgInput&)> act;
    bool ok;
    std::string text;
  } cases[] = {
      {"edited and OK", "ancien", [](TDlgInput& d) {
         EXPECT_FALSE(d.news->isVisible());
         EXPECT_EQ(d.Texte->text(), "ancien");
         d.Texte->setText("nouveau");
         d.okButton->click();
       }, true, "nouveau"},
      {"Enter in the edit", "x", [](TDlgInput& d) {
         d.Texte->setText("par Entr\u00e9e");
         // The expected text is in the single-byte encoding. The literal is split after "\xE9" so
         // that the following e is not read as another hex digit.
         QTest::keyClick(d.Texte, Qt::Key_Return);
       }, true, "par Entr\xE9" "e"},
      {"box ticked", "!", [](TDlgInput& d) {
         EXPECT_TRUE(d.news->isVisible());
         // The start text "!" shows the box and leaves the edit field empty.
         EXPECT_TRUE(d.Texte->text().isEmpty());
         d.Texte->setText("Nouveaut\u00e9");
         d.news->setChecked(true);
         d.okButton->click();
       }, true, "\x05Nouveaut\xE9"},
      {"box cleared", "!", [](TDlgInput& d) {
         d.Texte->setText("simple");
         d.okButton->click();
       }, true, "simple"},
      {"typed while the dialog holds the keyboard", "", [](TDlgInput& d) {
         d.Texte->clearFocus();
         // Keys sent to the dialog while the edit has no focus still end up in the edit.
         QTest::keyClicks(&d, "abc");
         d.okButton->click();
       }, true, "abc"},
      {"Escape", "garde", [](TDlgInput& d) { QTest::keyClick(d.Texte, Qt::Key_Escape); }, false, "garde"},
      {"X", "garde", [](TDlgInput& d) { d.closeButton->click(); }, false, "garde"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.start;
    // The handler is set before InputTextDialog, which blocks while the dialog is open.
    OnModal<TDlgInput>([&c](TDlgInput& d) {
      // The caption is passed as single-byte text and shows as Unicode.
      EXPECT_EQ(d.thecaption->text(), "Cr\u00e9er un point de restauration");
      EXPECT_EQ(d.Invite->text(), "Titre");
      // The length limit of 12 comes from the fifth argument at the call below.
      EXPECT_EQ(d.Texte->maxLength(), 12);
      c.act(d);
    });
    EXPECT_EQ(InputTextDialog(nullptr, "Cr\xE9" "er un point de restauration", "Titre", "", 12, text), c.ok);
    EXPECT_EQ(text, c.text);
  }
}

// The active language starts ticked (else the first line); a lagging
// translation says so in bold, in the status colour; "Publier" gives the
// ticked names whole, and with nothing ticked it publishes nothing.
TEST(SharedDialogs, LanguageChooserGivesTheTickedLanguages) {
  // Only the third choice is flagged true, which marks its translation as lagging behind.
  const std::vector<TLanguageChoice> choices = {
      {"FR \"Fran\xE7" "ais\"", false}, {"EN \"English\"", false}, {"PT \"Portugu\xEAs (Brasil)\"", true}};
  const struct {
    const char* what;
    std::string active;
    // This is the index of the single line expected to be ticked when the dialog opens.
    int startTicked;
    std::function<void(TFChoixCompilLang&)> act;
    bool published;
    std::vector<std::string> chosen;
  } cases[] = {
      {"as offered", "EN \"English\"", 1, [](TFChoixCompilLang& d) { d.publishButton->click(); }, true,
       {"EN \"English\""}},
      {"an unknown active language ticks the first", "DE \"Deutsch\"", 0,
       [](TFChoixCompilLang& d) {
         d.langs->item(2)->setCheckState(Qt::Checked);
         d.publishButton->click();
       },
       true, {"FR \"Fran\xE7" "ais\"", "PT \"Portugu\xEAs (Brasil)\""}},
      {"nothing ticked", "EN \"English\"", 1,
       [](TFChoixCompilLang& d) {
         // Unticking the only ticked line leaves nothing to publish, so the call returns false.
         d.langs->item(1)->setCheckState(Qt::Unchecked);
         d.publishButton->click();
       },
       false, {}},
      {"closed", "EN \"English\"", 1, [](TFChoixCompilLang& d) { d.reject(); }, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnModal<TFChoixCompilLang>([&c](TFChoixCompilLang& d) {
      EXPECT_EQ(d.windowTitle(), "Choix des langues \u00e0 publier");
      ASSERT_EQ(d.langs->count(), 3);
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.langs->item(i)->checkState() == Qt::Checked, i == c.startTicked) << i;
      EXPECT_EQ(d.langs->item(2)->text(), "PT \"Portugu\u00eas (Brasil)\" (Traduction non \u00e0 jour !)");
      EXPECT_TRUE(d.langs->item(2)->font().bold());
      // The RGB value passed to the chooser comes back as this foreground colour.
      EXPECT_EQ(d.langs->item(2)->foreground().color(), QColor(0x11, 0x22, 0x33));
      EXPECT_FALSE(d.langs->item(1)->font().bold());
      c.act(d);
    });
    // The list is pre-filled to show that every case replaces it, including the false ones, which
    // leave it empty.
    std::vector<std::string> chosen = {"left over"};
    EXPECT_EQ(ChooseLanguagesToPublish(nullptr, choices, c.active, RGB(0x11, 0x22, 0x33), chosen), c.published);
    EXPECT_EQ(chosen, c.chosen);
  }
}
