#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>

#include "services/windows/grayed_splash.h"

TEST(GrayedSplash, NestsAndShowsOnlyWhenEnabled) {
  QMainWindow main;
  main.setGeometry(100, 100, 640, 480);
  main.show();

  SetGrayedSplashEnabled(false);
  ShowGrayedSplash("Publication");
  EXPECT_EQ(GrayedSplash(), nullptr);  // off: never shown
  QDialog dialog;
  RestoreGrayedSplash(&dialog);  // the dialog is still shown
  EXPECT_TRUE(dialog.isVisible());
  dialog.hide();
  HideGrayedSplash();

  SetGrayedSplashEnabled(true);
  ShowGrayedSplash("Publication");
  ASSERT_NE(GrayedSplash(), nullptr);
  EXPECT_TRUE(GrayedSplash()->isVisible());
  EXPECT_EQ(GrayedSplash()->geometry(), main.frameGeometry());  // the main window covered
  ShowGrayedSplash("Compilation");
  EXPECT_EQ(GrayedSplashTitle(), "Compilation");
  HideGrayedSplash();
  EXPECT_EQ(GrayedSplashTitle(), "Publication");  // the first title again
  ASSERT_NE(GrayedSplash(), nullptr);
  HideGrayedSplash();
  EXPECT_EQ(GrayedSplash(), nullptr);
  HideGrayedSplash();  // one too many: nothing
  SetGrayedSplashEnabled(false);
}
