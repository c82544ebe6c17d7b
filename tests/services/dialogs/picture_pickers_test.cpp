// The picture pickers: the dialog opens in the project's picture folder, the
// chosen picture is taken into the project, and a picture the project already
// has under that name is replaced only when the author says so.
#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include "common/modal_dialogs.h"
#include "project/containers/keyword_store.h"
#include "project/object/project_fixture.h"
#include "services/dialogs/picture_pickers.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"

namespace {
// Stands in for the picture file dialog while it exists: it records the folder and filter it was
// opened with and returns the scripted answer, where an empty answer acts as a cancelled dialog.
struct TScriptedPictureDialog : TPictureFileDialog {
  std::string answer;
  std::string folder;
  std::string filter;
  TScriptedPictureDialog() { SetPictureFileDialog(this); }
  // Unregisters on destruction, so a later test cannot reach this object after it is gone.
  ~TScriptedPictureDialog() override { SetPictureFileDialog(nullptr); }
  std::string ChoosePicture(const std::string& f, const std::string& filt, const std::string&) override {
    folder = f;
    filter = filt;
    return answer;
  }
};

// Each test gets an open project with its picture folder created, and a file logo.png holding
// "nouveau" that lies outside the project.
class PicturePickers : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    Open(MakeProject("Images", {{"Accueil", "Bienvenue"}}));
    pictures = ProjectPictureFolder();
    QDir().mkpath(AnsiToQString(pictures));
    WriteBytes(outside / "logo.png", "nouveau");
  }
  std::string pictures;
  TempDir outside;
  // As a member, the dialog is registered when the fixture is built, before SetUp runs.
  TScriptedPictureDialog dialog;
};

// Answers the overwrite question with the given button, and says whether it was asked.
void AnswerOverwrite(bool yes, bool& asked) {
  // The handler is installed before the call that shows the box, because that call blocks until
  // the box is answered; asked is set only if the question names logo.png.
  OnModal<QMessageBox>([yes, &asked](QMessageBox& box) {
    asked = box.text() == AnsiToDisplayQString("logo.png " + MsgExistsOverwrite());
    for (QAbstractButton* b : box.buttons())
      if (b->text() == (yes ? "&Oui" : "&Non")) b->click();
  });
}
}  // namespace

TEST_F(PicturePickers, PickImageFileOpensInThePicturesFolder) {
  EXPECT_EQ(pictures, project->ProjectFolder + "IMAGES.VRN/");
  std::string name = "ancien.png";
  dialog.answer = outside / "logo.png";
  // An empty folder argument makes the dialog open in the project's picture folder.
  EXPECT_TRUE(PickImageFile("", "Images|*.png", name));
  EXPECT_EQ(dialog.folder, pictures);
  EXPECT_EQ(dialog.filter, "Images|*.png");
  // Here the name gets the full chosen path, whereas PickImageIntoProject leaves only the file
  // name.
  EXPECT_EQ(name, outside / "logo.png");
  EXPECT_TRUE(PickImageFile(outside.Path(), "*.gif", name));
  EXPECT_EQ(dialog.folder, outside.Path());

  dialog.answer.clear();
  // A cancelled dialog gives false and also empties the name.
  EXPECT_FALSE(PickImageFile("", "*.png", name));
  EXPECT_EQ(name, "");
}

TEST_F(PicturePickers, PictureIsTakenIntoTheProject) {
  dialog.answer = outside / "logo.png";
  std::string name;
  ASSERT_TRUE(PickImageIntoProject("", "*.png", name, "marque,accueil"));
  EXPECT_EQ(name, "logo.png");
  EXPECT_EQ(ReadBytes(pictures + "logo.png"), "nouveau");
  const TStringList* topics = project->ImageKeywords->GetKeyWordTopics("marque");
  ASSERT_NE(topics, nullptr);
  // The picture is filed under the keyword in upper case, as "LOGO.PNG".
  EXPECT_EQ(topics->IndexOf("LOGO.PNG"), 0);

  // Chosen from the project's own folder: nothing to copy, nothing asked.
  dialog.answer = pictures + "logo.png";
  // No handler is installed here, so any question shown would go unanswered.
  EXPECT_TRUE(PickImageIntoProject("", "*.png", name, ""));
  EXPECT_EQ(name, "logo.png");

  dialog.answer.clear();
  EXPECT_FALSE(PickImageIntoProject("", "*.png", name, "x"));
  EXPECT_EQ(name, "");
}

TEST_F(PicturePickers, SameNamedPictureIsReplacedOnlyWhenTheAuthorSaysSo) {
  WriteBytes(pictures + "logo.png", "ancien");
  dialog.answer = outside / "logo.png";

  bool asked = false;
  AnswerOverwrite(false, asked);
  std::string name;
  // Answering No gives false, empties the name, keeps the old bytes and records no keyword.
  EXPECT_FALSE(PickImageIntoProject("", "*.png", name, "marque"));
  EXPECT_TRUE(asked);
  EXPECT_EQ(name, "");
  EXPECT_EQ(ReadBytes(pictures + "logo.png"), "ancien");
  EXPECT_EQ(project->ImageKeywords->GetKeyWordTopics("marque"), nullptr);

  asked = false;
  AnswerOverwrite(true, asked);
  EXPECT_TRUE(PickImageIntoProject("", "*.png", name, ""));
  EXPECT_TRUE(asked);
  EXPECT_EQ(name, "logo.png");
  EXPECT_EQ(ReadBytes(pictures + "logo.png"), "nouveau");
}
