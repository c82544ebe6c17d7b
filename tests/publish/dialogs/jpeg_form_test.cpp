// The JPEG settings form: what it shows of the "JPEG" section and what it
// stores on OK, nothing on "Annuler".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <memory>

#include "common/test_support.h"
#include "publish/dialogs/jpeg_form.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"

namespace {

class JpegForm : public ::testing::Test {
 protected:
  // Each test gets a fresh ini file in its own temp dir, installed as the app ini, so the defaults
  // come from an empty file.
  void SetUp() override {
    previous_ = GetAppIni();
    ini = std::make_unique<TIniFile32>(dir / "app.ini");
    SetAppIni(ini.get());
  }
  // Restores the app ini that was in place before, so later tests do not keep reading this test's
  // file.
  void TearDown() override { SetAppIni(previous_); }
  TempDir dir;
  std::unique_ptr<TIniFile32> ini;
  TIniFile32* previous_ = nullptr;
};

TEST_F(JpegForm, ShowsTheDefaultsAndStoresOnlyOnOk) {
  // The cancel pass runs first with the same edits, so the stored value stays absent and the
  // accept pass still sees the defaults.
  for (const bool accept : {false, true}) {
    // Fires once EditJpegSettings has entered its modal loop, so the form is found as the active
    // modal widget.
    QTimer::singleShot(0, [accept] {
      auto* form = dynamic_cast<TJPEGForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->seThreshold->value(), 50);
      EXPECT_EQ(form->seRate1->value(), 40);
      EXPECT_EQ(form->seRate2->value(), 10);
      EXPECT_EQ(form->cbColours1->currentIndex(), 1);
      EXPECT_TRUE(form->cbProgressive1->isChecked());
      EXPECT_FALSE(form->cbProgressive2->isChecked());
      form->seThreshold->setValue(200);
      form->seRate2->setValue(30);
      form->cbColours2->setCurrentIndex(2);
      (accept ? form->btOk : form->btCancel)->click();
    });
    EXPECT_EQ(EditJpegSettings(nullptr), accept);
    // The "-" default shows that the key is missing after a cancel.
    EXPECT_EQ(ini->ReadString("JPEG", "Si superieur", "-"), accept ? "200" : "-");
  }
  EXPECT_EQ(ini->ReadString("JPEG", "Taux 2", "-"), "30");
  EXPECT_EQ(ini->ReadInteger("JPEG", "Couleurs 2", -1), 2);
  // "Taux 1" was not edited, yet OK writes it with its shown value of 40.
  EXPECT_EQ(ini->ReadString("JPEG", "Taux 1", "-"), "40");
  EXPECT_FALSE(ini->ReadBool("JPEG", "Progessif 2", true));
}

}  // namespace
