#include "services/messages/translation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "common/test_support.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "platform/vcl/sysutils.h"
#include "services/text/encoding.h"

namespace {
std::string DemoLanguageFile() { return TestDataDir() + "services/demo.lng"; }

// Opens a language file for one test and closes it after.
class WithLanguageFile {
 public:
  explicit WithLanguageFile(const std::string& file) { InitTranslation(file); }
  ~WithLanguageFile() { DoneTranslation(); }
};

// A form laid out as the language file's "DemoForm" section expects.
struct DemoForm {
  std::unique_ptr<QDialog> form = std::make_unique<QDialog>();
  template <typename T>
  T* Add(const char* name, QObject* parent = nullptr) {
    T* child = new T(parent != nullptr ? static_cast<QWidget*>(parent) : form.get());
    child->setObjectName(name);
    return child;
  }
  QLabel* label1;
  QLabel* label2;
  QLabel* label3;
  QLabel* label4;
  QPushButton* button1;
  QGroupBox* group1;
  QLineEdit* edit1;
  QCheckBox* check1;
  QPlainTextEdit* memo1;
  QPlainTextEdit* memo2;
  QListWidget* list1;
  QAction* action1;

  DemoForm() {
    form->setObjectName("DemoForm");
    form->setWindowTitle("Titre");
    group1 = Add<QGroupBox>("Group1");
    label1 = Add<QLabel>("Label1", group1);  // found inside a container too
    label2 = Add<QLabel>("Label2");
    label3 = Add<QLabel>("Label3");
    label4 = Add<QLabel>("Label4");
    button1 = Add<QPushButton>("Button1");
    edit1 = Add<QLineEdit>("Edit1");
    check1 = Add<QCheckBox>("Check1");
    memo1 = Add<QPlainTextEdit>("Memo1");
    memo2 = Add<QPlainTextEdit>("Memo2");
    list1 = Add<QListWidget>("List1");
    action1 = new QAction(form.get());
    action1->setObjectName("Action1");
    for (QLabel* l : {label1, label2, label3, label4}) l->setText("Libellé");
    button1->setText("OK");
    group1->setTitle("Groupe");
    list1->addItem("un");
  }
};
}  // namespace

TEST(Translation, MessagesWithoutLanguageFileStayFrench) {
  WithLanguageFile none(TestDataDir() + "services/absent.lng");
  EXPECT_EQ(TranslateConstant("Annuler"), "Annuler");
  EXPECT_EQ(MsgCancel(), "Annuler");
  DemoForm demo;
  TranslateForm(demo.form.get());
  EXPECT_EQ(demo.form->windowTitle(), "Titre");
}

TEST(Translation, MessagesFromTheConstantsSection) {
  WithLanguageFile lng(DemoLanguageFile());
  struct Case {
    const char* french;  // UTF-8
    const char* expected;
  } cases[] = {
      {"Annuler", "Cancel"},
      {"Quitter", "Quitter"},          // an empty translation leaves the French text
      {"Insérer", "Insert"},
      {"Insérer ", "Insérer "},        // keys are trimmed: a text with a trailing blank never matches
      {"Ouvrir", "Open"},              // the first line of a key wins, its value trimmed
      {"Enregistrer", "Save=As"},
      {"Fichiers sons|*.wav", "Sound files|*.wav"},
      {"Absent", "Absent"},
      {"annuler", "annuler"},          // keys keep their case
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateConstant(Utf8ToAnsi(c.french)), Utf8ToAnsi(c.expected)) << c.french;
  EXPECT_EQ(MsgInsert(), "Insérer "_a);
  EXPECT_EQ(MsgQuit(), "Quitter");
  EXPECT_EQ(MsgSoundFilter(), "Sound files|*.wav");
  EXPECT_EQ(MsgPublishHtml(), "Publishing HTML");
  EXPECT_EQ(MsgPublishHtmlHelp(), "Publishing HTMLHELP");
  EXPECT_EQ(MsgPublishRtf(), "Publishing RTF");
}

TEST(Translation, FormSectionSetsTextProperties) {
  WithLanguageFile lng(DemoLanguageFile());
  DemoForm demo;
  TranslateForm(demo.form.get());
  // The first line addresses the form whatever names it before the '.'.
  EXPECT_EQ(demo.form->windowTitle(), "Demo window");
  EXPECT_EQ(demo.label1->text(), "Line 1\nLine 2");
  // Component names are case-sensitive, property names are not.
  EXPECT_EQ(demo.label2->text(), "Second label");
  EXPECT_EQ(demo.button1->toolTip(), "Press me");
  EXPECT_EQ(demo.button1->text(), "OK");
  EXPECT_EQ(demo.group1->title(), "Group");
  EXPECT_EQ(demo.edit1->text(), "typed");
  EXPECT_EQ(demo.memo2->toPlainText(), "Note");
  EXPECT_EQ(demo.action1->text(), "Act");
  // Skipped without a word: properties that are not texts, sub-properties,
  // missing components, blank and empty values.
  EXPECT_EQ(demo.edit1->maxLength(), 32767);
  EXPECT_FALSE(demo.check1->isChecked());
  EXPECT_EQ(demo.memo1->toPlainText(), "");
  EXPECT_EQ(demo.list1->count(), 1);
  EXPECT_EQ(demo.label3->text(), "Libellé");
  EXPECT_EQ(demo.label4->text(), "Libellé");
}

TEST(Translation, FirstLineAlwaysAddressesTheForm) {
  WithLanguageFile lng(DemoLanguageFile());
  QDialog form;
  form.setObjectName("ButtonFirst");  // the section is "[BUTTONFIRST]": ASCII case is ignored
  auto* button = new QPushButton("OK", &form);
  button->setObjectName("Button1");
  TranslateForm(&form);
  EXPECT_EQ(form.windowTitle(), "Form title");
  EXPECT_EQ(button->text(), "OK");
  EXPECT_EQ(button->toolTip(), "Button hint");
}

TEST(Translation, EachFormObjectOnce) {
  WithLanguageFile lng(DemoLanguageFile());
  DemoForm demo;
  TranslateForm(demo.form.get());
  demo.form->setWindowTitle("Changed");
  TranslateForm(demo.form.get());  // activated again: not translated again
  EXPECT_EQ(demo.form->windowTitle(), "Changed");

  // Every new form object is translated, also one that gets the address of a
  // form already translated and destroyed.
  for (int i = 0; i < 20; ++i) {
    auto form = std::make_unique<QDialog>();
    form->setObjectName("DemoForm");
    TranslateForm(form.get());
    ASSERT_EQ(form->windowTitle(), "Demo window") << i;
  }
  TranslateForm(nullptr);
}

TEST(Translation, ApplyWithAGivenLanguageFile) {
  // The forms translated by the open language file and by a given one are the
  // same set: a form is translated once.
  WithLanguageFile none("");
  TIniFile32 ini("");
  ini.SetText("[Other]\r\nCaption=Autre\r\nLabel1.Text=Texte\r\n");
  QDialog form;
  form.setObjectName("Other");
  auto* label = new QLabel(&form);
  label->setObjectName("Label1");
  TranslateForm(&form);
  EXPECT_EQ(form.windowTitle(), "");
  ApplyFormTranslation(ini, &form);
  EXPECT_EQ(form.windowTitle(), "Autre");
  EXPECT_EQ(label->text(), "Texte");
}

TEST(Translation, LanguageFileBesideTheExecutable) {
  const std::string exe = AnsiPath(std::filesystem::path(QCoreApplication::applicationFilePath().toStdU16String()));
  EXPECT_EQ(LanguageFileName(), exe + ".lng");  // the test program has no extension
}

// A translation that asks for other format arguments than the French text
// (the kept fixture puts "%s%s%s%s" on the internal-name message) is not used:
// formatting the message then reads only what the caller gives.
TEST(Translation, TranslationsWithOtherFormatConversionsAreRefused) {
  WithLanguageFile lng(TestDataDir() + "services/format_attack.lng");
  EXPECT_EQ(Format(MsgInternalNameFmt(), "vr_topic"),
            "Nom interne ( \xe0 utiliser avec ZIDE.EXE ) : vr_topic");
  const struct {
    const char* french;
    const char* expected;
  } cases[] = {
      {"Utilise", "Utilise"},              // a "%d" the original lacks
      {"Cellule", "Cellule"},              // a lone '%' at the end
      {"ERREUR Base", "Database ERROR"},   // no conversion on either side
      {"Annuler", "Cancel 100%%"},         // "%%" asks for nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslateConstant(c.french), c.expected) << c.french;
    // Asked again (the refusal is logged once), the answer stays the same.
    EXPECT_EQ(TranslateConstant(c.french), c.expected) << c.french;
  }
  EXPECT_EQ(Format(MsgDatabaseErrorFmt(), "x.dat"), "Database ERROR x.dat !");
  // A wider field (a billion blanks to allocate) and a "%n" are other
  // conversions too.
  EXPECT_EQ(Format(MsgApplyStyle(), "titre"), "Souhaitez-vous appliquer le style titre ?");
  EXPECT_EQ(Format(MsgDeletePageFmt(), "p"), "Supprimer la page p ?");
}
