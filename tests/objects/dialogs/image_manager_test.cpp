// The image manager and its small dialogs, driven as the author drives them:
// the listing of the images folder, picking, adding, deleting, the framed
// copy, keywords, the several-pictures chooser; and the strip's cell pictures
// and their cache.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include "common/checkers.h"
#include "common/modal_dialogs.h"
#include "platform/external_check.h"
#include "objects/dialogs/image_dialogs.h"
#include "objects/dialogs/image_manager.h"
#include "objects/tab_sets/image_file_index.h"
#include "platform/vcl/classes.h"
#include "project/containers/keyword_store.h"
#include "project/object/project_fixture.h"
#include "samples/sample_project.h"
#include "services/dialogs/picture_pickers.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "topic/pictures/image_strip.h"

namespace {
// Fills a picture of the given size with one colour and creates its folder first, since
// QImage::save does not create folders. The ASSERT_TRUE returns only from this helper: a failed
// save marks the test failed, but the caller goes on.
void ImgWritePicture(const std::string& path, int width, int height, QColor colour = Qt::red) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  QDir().mkpath(QFileInfo(AnsiToQString(path)).path());
  ASSERT_TRUE(picture.save(AnsiToQString(path)));
}

// Registers itself as the picture file dialog for as long as it lives. Each call records the
// folder the dialog was opened in and returns the scripted answer.
struct TImgScriptedPicker : TPictureFileDialog {
  std::string answer;
  std::string folder;
  TImgScriptedPicker() { SetPictureFileDialog(this); }
  ~TImgScriptedPicker() override { SetPictureFileDialog(nullptr); }
  // Only the folder is kept; the other two arguments are ignored.
  std::string ChoosePicture(const std::string& f, const std::string&, const std::string&) override {
    folder = f;
    return answer;
  }
};

// Answers the next message box with the button of that text; records its text.
void ImgAnswer(const char* button, std::string* text = nullptr) {
  // The handler runs on the next QMessageBox. The text is matched exactly, mnemonic ampersand
  // included, so callers pass "&Oui" or "&Non". A null button clicks the first button in the box's
  // own order. If no text matches, no button is clicked.
  OnModal<QMessageBox>([button, text](QMessageBox& box) {
    if (text != nullptr) *text = QStringToAnsi(box.text());
    for (QAbstractButton* b : box.buttons())
      if (button == nullptr || b->text() == button) {
        b->click();
        return;
      }
  });
}

// Reduces the dialog's full paths to file names in the dialog's own order, so expectations do not
// depend on where the project folder is.
std::vector<std::string> ImgNames(const TBmpDlg& dialog) {
  std::vector<std::string> names;
  for (const std::string& path : dialog.Images()) names.push_back(QStringToAnsi(QFileInfo(AnsiToQString(path)).fileName()));
  return names;
}

// Each test opens a fresh project with one topic and six files in its picture folder. Two of them
// have generated-looking names that the listing must hide, and one holds text instead of picture
// data.
class ImageManager : public ProjectFixture {
 protected:
  void SetUp() override {
    // Deleted pictures go to a trash of the test's own, not the user's.
    savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(trash.Path()));
    ProjectFixture::SetUp();
    Open(MakeProject("Images", {{"Accueil", "Bienvenue"}}));
    pictures = ProjectPictureFolder();
    ImgWritePicture(pictures + "photo.png", 300, 200);
    ImgWritePicture(pictures + "Arbre.jpg", 40, 30, Qt::green);
    // This file and the next are not in the listing the first test expects.
    ImgWritePicture(pictures + "thumbnail-50-photo.png.bmp", 150, 100);
    ImgWritePicture(pictures + "puce-legende-photo.bmp", 300, 200);
    ImgWritePicture(pictures + "zebre.bmp", 20, 20, Qt::blue);
    // Listed by its extension, but it cannot be decoded as a picture.
    WriteBytes(pictures + "abime.gif", "pas une image");
  }
  // The fixture is torn down before the variable is restored, so anything it does on the way out
  // still uses the test's trash.
  void TearDown() override {
    ProjectFixture::TearDown();
    if (savedDataHome.isEmpty())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", savedDataHome);
  }
  TempDir trash;
  QByteArray savedDataHome;
  std::string pictures;
  // A folder outside the project, used as the source of pictures added from elsewhere.
  TempDir outside;
  // A member, so the scripted picker is registered for the whole test. Members are destroyed in
  // reverse order, so it is unregistered first.
  TImgScriptedPicker picker;
};
}  // namespace

TEST_F(ImageManager, ListingKeepsTheAuthorsPicturesSortedWithoutGeneratedOnes) {
  TBmpDlg dialog(nullptr);
  // The order ignores case: "abime" sorts before "Arbre", which a case-sensitive sort would put
  // first.
  EXPECT_EQ(ImgNames(dialog), (std::vector<std::string>{"abime.gif", "Arbre.jpg", "photo.png", "zebre.bmp"}));
  // The combo and the counter label agree with the four listed paths.
  EXPECT_EQ(dialog.nombitmap->count(), 4);
  EXPECT_EQ(dialog.num->text(), "4");
  // A picture that cannot be read leaves an empty cell; the strip goes on.
  EXPECT_TRUE(CellPictureCache().Get(pictures + "abime.gif").isNull());
  EXPECT_FALSE(CellPictureCache().Get(pictures + "zebre.bmp").isNull());
}

TEST_F(ImageManager, IndexOfImageNameFindsEveryEntryWithoutCase) {
  TBmpDlg dialog(nullptr);
  const struct {
    std::string path;
    int index;
  } cases[] = {
      {"/ailleurs/ZEBRE.BMP", 3}, {"abime.gif", 0}, {pictures + "photo.png", 2}, {"photo", -1}, {"absent.png", -1}};
  for (const auto& c : cases) EXPECT_EQ(dialog.IndexOfImageName(c.path), c.index) << c.path;
}

TEST_F(ImageManager, ChooseProjectImageResolvesAppendsOrFallsBackToTheFirst) {
  ImgWritePicture(outside / "Ailleurs.png", 10, 10);
  const struct {
    std::string name;
    std::string shownFirst;  // the picture selected when the dialog shows
    std::string answer;
  } cases[] = {
      {"photo.png", "photo.png", "photo.png"},
      {outside / "Ailleurs.png", "Ailleurs.png", "Ailleurs.png"},  // found elsewhere: appended
      {"absent.png", "abime.gif", "abime.gif"},                     // missing: the first picture
      {"photo", "abime.gif", "abime.gif"},                          // no such file without extension
      {"ZEBRE.BMP", "zebre.bmp", "zebre.bmp"},                      // the disk's spelling is answered
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string shown;
    bool pickMode = false;
    // isVisibleTo is judged relative to the dialog, so it works while the modal dialog is still
    // being shown. Pick mode hides both thumbnail buttons and the second tab.
    OnModal<TBmpDlg>([&](TBmpDlg& d) {
      shown = QStringToAnsi(QFileInfo(d.choix->text()).fileName());
      pickMode = !d.btVignette->isVisibleTo(&d) && !d.btMiniature->isVisibleTo(&d) && !d.Onglets->isTabVisible(1);
      // Accepts the selected picture, which becomes the answer.
      d.btInserer->click();
    });
    // The answer is a file name only, even for a picture that was found outside the project and
    // appended.
    EXPECT_EQ(ChooseProjectImage(c.name), c.answer);
    EXPECT_EQ(shown, c.shownFirst);
    EXPECT_TRUE(pickMode);
  }
  // Cancelling answers an empty name.
  OnModal<TBmpDlg>([](TBmpDlg& d) { d.btAnnuler->click(); });
  EXPECT_EQ(ChooseProjectImage("photo.png"), "");
}

TEST_F(ImageManager, KeywordBoxSkipsAnEmptyPieceAndKeepsTheRest) {
  const struct {
    const char* box;
    std::vector<std::string> stored;
  } cases[] = {
      {"a , , b", {"a", "b"}}, {"a,b", {"a", "b"}}, {" , a", {"a"}}, {"", {}}, {"mer ,  ciel ,", {"mer", "ciel"}}};
  for (const auto& c : cases) {
    EXPECT_EQ(SplitKeywordBox(c.box), c.stored) << c.box;
  }
  {
    TBmpDlg dialog(nullptr);
    // SetCol followed by BmpGrid1Click stands in for the author clicking a cell; cell 2 is
    // photo.png in the sorted listing.
    dialog.SetCol(2);
    dialog.BmpGrid1Click();
    dialog.keys->setText("a , , b");
    dialog.SetCol(0);
    dialog.BmpGrid1Click();  // leaving photo.png stores its box
    dialog.SetCol(2);
    dialog.BmpGrid1Click();
    // The stored keywords come back joined by " , ", with the empty piece gone.
    EXPECT_EQ(dialog.keys->text(), "a , b");
  }
  // Kept in the project's store after the dialog closed.
  for (const char* keyword : {"a", "b"}) {
    // Keywords are stored against the upper-case file name. ASSERT_NE stops before a null list is
    // dereferenced.
    const TStringList* images = project->ImageKeywords->GetKeyWordTopics(keyword);
    ASSERT_NE(images, nullptr) << keyword;
    EXPECT_GE(images->IndexOf("PHOTO.PNG"), 0);
  }
}

TEST_F(ImageManager, FilterListsTheKeywordsPicturesAndDeletionUnderItListsAll) {
  TBmpDlg dialog(nullptr);
  // Cell 3 is zebre.bmp.
  dialog.SetCol(3);
  dialog.BmpGrid1Click();
  dialog.keys->setText("rayures");
  dialog.filtres->setText("rayures");
  dialog.btFiltre->setChecked(true);
  // With the filter on, only the picture carrying that keyword is listed.
  EXPECT_EQ(ImgNames(dialog), (std::vector<std::string>{"zebre.bmp"}));
  dialog.btFiltre->setChecked(false);
  EXPECT_EQ(dialog.Images().size(), 4u);
  dialog.btFiltre->setChecked(true);
  // With the filter still on, the listing holds only zebre.bmp, so cell 0 is zebre.bmp. That is
  // why the question names it.
  dialog.SetCol(0);
  dialog.BmpGrid1Click();
  std::string asked;
  ImgAnswer("&Oui", &asked);
  dialog.DeleteCurrent();
  EXPECT_EQ(asked, QStringToAnsi(AnsiToDisplayQString("Voulez-vous effacer zebre.bmp")));
  EXPECT_FALSE(QFile::exists(AnsiToQString(pictures + "zebre.bmp")));
  // Deleting under the filter turns the filter off and lists the three remaining pictures.
  EXPECT_FALSE(dialog.btFiltre->isChecked());
  EXPECT_EQ(ImgNames(dialog), (std::vector<std::string>{"abime.gif", "Arbre.jpg", "photo.png"}));
}

TEST_F(ImageManager, DeletionIsAskedUntilAYes) {
  TBmpDlg dialog(nullptr);
  dialog.SetCol(2);
  dialog.BmpGrid1Click();
  // No leaves the file on disk; the question is asked again on the next deletion.
  ImgAnswer("&Non");
  dialog.DeleteCurrent();
  EXPECT_TRUE(QFile::exists(AnsiToQString(pictures + "photo.png")));
  std::string asked;
  ImgAnswer("&Oui", &asked);
  dialog.DeleteCurrent();
  EXPECT_FALSE(asked.empty());
  EXPECT_FALSE(QFile::exists(AnsiToQString(pictures + "photo.png")));
  // After a yes the next deletion goes without a question.
  dialog.SetCol(0);
  dialog.BmpGrid1Click();
  // No answer is scripted here; after the earlier yes the deletion goes through with no box.
  dialog.DeleteCurrent();
  EXPECT_FALSE(QFile::exists(AnsiToQString(pictures + "abime.gif")));
}

TEST_F(ImageManager, AddingCopiesKeepsTheDateAndAsksBeforeReplacing) {
  ImgWritePicture(outside / "neuf.png", 50, 50);
  ImgWritePicture(outside / "photo.png", 10, 10, Qt::yellow);
  // Back-dated by thirty days, so a copy that kept the date can be told from one made now. The
  // dates are compared in whole seconds.
  const QDateTime old = QDateTime::currentDateTime().addDays(-30);
  QFile file(AnsiToQString(outside / "neuf.png"));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
  file.close();
  // A folder longer than any old limit is kept whole.
  const std::string deep = outside / (std::string(150, 'd') + "/");
  ImgWritePicture(deep + "loin.png", 8, 8);
  TBmpDlg dialog(nullptr);

  picker.answer = outside / "neuf.png";
  // The copy lands in the project, becomes the current picture and is appended at the end of the
  // listing. Its source folder is remembered.
  dialog.btAjouter->click();
  EXPECT_EQ(QFileInfo(AnsiToQString(pictures + "neuf.png")).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
  EXPECT_EQ(QStringToAnsi(QFileInfo(dialog.choix->text()).fileName()), "neuf.png");
  EXPECT_EQ(dialog.Images().back(), pictures + "neuf.png");
  EXPECT_EQ(LastImageFolder(), outside.Path());

  // Same name already in the project: No keeps the project's file, listed.
  std::string asked;
  // On No the project's 300-wide file stays, and the current picture is the project's one.
  ImgAnswer("&Non", &asked);
  picker.answer = outside / "photo.png";
  dialog.btAjouter->click();
  EXPECT_EQ(asked, QStringToAnsi(AnsiToDisplayQString("photo.png " + MsgExistsOverwrite())));
  EXPECT_EQ(QImage(AnsiToQString(pictures + "photo.png")).width(), 300);
  EXPECT_EQ(dialog.CurrentPath(), pictures + "photo.png");
  // Yes replaces it with the 10-wide picture from outside.
  ImgAnswer("&Oui");
  dialog.btAjouter->click();
  EXPECT_EQ(QImage(AnsiToQString(pictures + "photo.png")).width(), 10);

  picker.answer = deep + "loin.png";
  dialog.btAjouter->click();
  // The remembered folder is the long one, kept whole.
  EXPECT_EQ(LastImageFolder(), deep);
  ImgAnswer("&Non");  // loin.png is the project's now
  dialog.btAjouter->click();
  // The next pick opens in the remembered long folder.
  EXPECT_EQ(picker.folder, deep);
}

TEST_F(ImageManager, AFailedCopyIsReportedAndNothingListed) {
  TBmpDlg dialog(nullptr);
  const std::size_t before = dialog.Images().size();
  // This file is never written, so the copy fails.
  picker.answer = outside / "disparu.png";  // gone between the choice and the copy
  std::string told;
  // A null button clicks whatever button the report box has first; its text must name the missing
  // file.
  ImgAnswer(nullptr, &told);
  dialog.btAjouter->click();
  EXPECT_NE(told.find("disparu.png"), std::string::npos) << told;
  // A failed copy adds nothing to the listing.
  EXPECT_EQ(dialog.Images().size(), before);
}

TEST_F(ImageManager, VignetteMakesAFramedPngThatIsListed) {
  TBmpDlg dialog(nullptr);
  dialog.SetCol(2);
  dialog.BmpGrid1Click();
  // The 300 by 200 photo.png gives a 136 by 124 PNG of at most 256 colours, named with a "t"
  // prefix and made the current picture.
  dialog.btVignette->click();
  const std::string made = pictures + "tphoto.png";
  ASSERT_TRUE(QFile::exists(AnsiToQString(made)));
  const QImage framed(AnsiToQString(made));
  EXPECT_EQ(framed.size(), QSize(136, 124));
  EXPECT_LE(framed.colorCount(), 256);
  EXPECT_EQ(dialog.CurrentPath(), made);
  // Listed again after a new listing: the "t" prefix is no generated picture.
  dialog.ListImages();
  EXPECT_GE(dialog.IndexOfImageName("tphoto.png"), 0);

  // Again on the same picture: asked, and No keeps the first copy.
  dialog.SetCol(dialog.IndexOfImageName("photo.png"));
  dialog.BmpGrid1Click();
  const QDateTime first = QFileInfo(AnsiToQString(made)).lastModified();
  std::string asked;
  ImgAnswer("&Non", &asked);
  // The pause makes a rewrite show as a new modification time, so an equal time proves No wrote
  // nothing.
  QThread::msleep(20);
  dialog.btVignette->click();
  EXPECT_EQ(asked, QStringToAnsi(AnsiToDisplayQString("tphoto.png " + MsgExistsOverwrite())));
  EXPECT_EQ(QFileInfo(AnsiToQString(made)).lastModified(), first);
  EXPECT_EQ(dialog.CurrentPath(), made);

  // A picture gone from the disk.
  dialog.SetCol(dialog.IndexOfImageName("Arbre.jpg"));
  dialog.BmpGrid1Click();
  // Removed after being selected, so the thumbnail is asked for a file that is gone.
  QFile::remove(AnsiToQString(pictures + "Arbre.jpg"));
  std::string told;
  ImgAnswer(nullptr, &told);
  dialog.btVignette->click();
  EXPECT_EQ(told, QStringToAnsi(AnsiToDisplayQString("Image introuvable!")));
}

TEST_F(ImageManager, VignetteIsReadByAnIndependentReader) {
  TBmpDlg dialog(nullptr);
  dialog.SetCol(dialog.IndexOfImageName("photo.png"));
  dialog.BmpGrid1Click();
  dialog.btVignette->click();
  // `command -v` exits nonzero when the command is not on the path.
  if (RunCapture("command -v identify").exitCode != 0) {
    VARNEL_CHECKER_MISSING() << "identify (Debian imagemagick) is not installed";
  }
  // Width, height, distinct colours, and whether a colour is transparent.
  const TCommandResult check =
      RunCapture("identify -format '%w %h %k %A' " + ShellQuote(pictures + "tphoto.png"));
  ASSERT_EQ(check.exitCode, 0) << check.output;
  int width = 0, height = 0, colours = 0;
  char alpha[32] = {};
  // %31s bounds the alpha word to the 32-byte buffer; four conversions must succeed.
  ASSERT_EQ(std::sscanf(check.output.c_str(), "%d %d %d %31s", &width, &height, &colours, alpha), 4) << check.output;
  EXPECT_EQ(width, 136);
  EXPECT_EQ(height, 124);
  EXPECT_LE(colours, 256);
  // An alpha word of neither "Undefined" nor "False" means the file carries transparency.
  EXPECT_NE(std::string(alpha), "Undefined") << check.output;
  EXPECT_NE(std::string(alpha), "False") << check.output;
}

TEST_F(ImageManager, DoubleClickPastTheLastPictureSelectsNothing) {
  TBmpDlg dialog(nullptr);
  dialog.show();
  dialog.SetCol(1);
  dialog.BmpGrid1Click();
  const std::string before = dialog.CurrentPath();
  // Five cells plus ten pixels lies beyond the fourth and last cell.
  const QPoint past(kImageCellSide * 5 + 10, 40);  // four pictures: no fifth cell
  QTest::mouseDClick(dialog.BmpGrid1->viewport(), Qt::LeftButton, {}, past);
  // The dialog was not accepted and the selection stayed where it was.
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(dialog.CurrentPath(), before);
  // Two cells plus forty pixels falls in the third cell, photo.png, and the double-click accepts
  // it.
  QTest::mouseDClick(dialog.BmpGrid1->viewport(), Qt::LeftButton, {}, QPoint(kImageCellSide * 2 + 40, 40));
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(QStringToAnsi(QFileInfo(dialog.choix->text()).fileName()), "photo.png");
}

TEST_F(ImageManager, SeveralImagesSelectByWildcard) {
  const std::vector<std::string> paths = {pictures + "photo.png", pictures + "Arbre.jpg", "/x/B.PNG", pictures + "zebre.bmp"};
  std::vector<std::string> chosen;
  OnModal<TImgMulti>([](TImgMulti& d) {
    d.Filtre->setText("*.png");
    d.Selectionner->click();
    // The list shows names in lower case; the third path's "B.PNG" appears as "b.png".
    EXPECT_EQ(d.Liste->item(2)->text(), "b.png");
    d.Valider->click();
  });
  EXPECT_TRUE(ChooseSeveralImages(paths, &chosen));
  // The answer keeps the original spelling and the order of the paths given. Matching ignores
  // case, so "*.png" takes B.PNG.
  EXPECT_EQ(chosen, (std::vector<std::string>{"photo.png", "B.PNG"}));

  OnModal<TImgMulti>([](TImgMulti& d) {
    // The filter starts as "*.*", so selecting first takes every picture; deselecting "*.png" then
    // leaves the jpg and the bmp.
    d.Selectionner->click();  // "*.*": all
    d.Filtre->setText("*.png");
    d.Deselectionner->click();
    d.Valider->click();
  });
  EXPECT_TRUE(ChooseSeveralImages(paths, &chosen));
  EXPECT_EQ(chosen, (std::vector<std::string>{"Arbre.jpg", "zebre.bmp"}));

  OnModal<TImgMulti>([](TImgMulti& d) {
    d.Selectionner->click();
    d.Annuler->click();
  });
  // Cancelling answers false and empties the output, and a null output is accepted.
  EXPECT_FALSE(ChooseSeveralImages(paths, &chosen));
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(ChooseSeveralImages(paths, nullptr));
}

TEST_F(ImageManager, LinkImageFileCopiesIntoTheProjectByDefaultAndAsksBeforeReplacing) {
  ImgWritePicture(outside / "fond.bmp", 12, 12);
  picker.answer = outside / "fond.bmp";
  // With the default choice the picked file is copied into the project and its name is answered.
  OnModal<TDlgLienBmp>([](TDlgLienBmp& d) { d.OKBtn->click(); });
  EXPECT_EQ(LinkImageFile(nullptr), "fond.bmp");
  EXPECT_TRUE(QFile::exists(AnsiToQString(pictures + "fond.bmp")));
  EXPECT_EQ(LastImageFolder(), outside.Path());

  ImgWritePicture(outside / "fond.bmp", 30, 30);
  OnModal<TDlgLienBmp>([](TDlgLienBmp& d) {
    // Registered inside the handler, so it answers the box raised by the OK click.
    ImgAnswer("&Non");
    d.OKBtn->click();
  });
  EXPECT_EQ(LinkImageFile(nullptr), "fond.bmp");
  // No keeps the 12-wide copy, and the name is still answered.
  EXPECT_EQ(QImage(AnsiToQString(pictures + "fond.bmp")).width(), 12);

  OnModal<TDlgLienBmp>([](TDlgLienBmp& d) { d.CancelBtn->click(); });
  EXPECT_EQ(LinkImageFile(nullptr), "");
}

TEST(ImageStrip, CellPictureFollowsTheSizeThresholds) {
  const struct {
    int w, h, cw, ch;
  } cases[] = {{114, 103, 114, 103}, {115, 104, 111, 100}, {2000, 50, 111, 50}, {20, 900, 20, 100}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    CellPictureSize(c.w, c.h, w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.cw, c.ch)) << c.w << "x" << c.h;
  }
  TempDir dir;
  ImgWritePicture(dir / "large.jpg", 400, 300, Qt::white);
  ImgWritePicture(dir / "small.png", 20, 10, Qt::white);
  const QImage large = MakeCellPicture(dir / "large.jpg", nullptr);
  // Every cell picture has the full cell size, whatever the source.
  ASSERT_EQ(large.size(), QSize(kCellPictureWidth, kCellPictureHeight));
  // A black frame surrounds the picture, which starts at (3, 3) and spans 111 by 100. That ends at
  // 113, 102, so (114, 103) is dark again.
  EXPECT_EQ(QColor(large.pixel(2, 2)), QColor(Qt::black));
  EXPECT_GT(qGray(large.pixel(3, 3)), 200);
  EXPECT_GT(qGray(large.pixel(113, 102)), 200);
  EXPECT_LT(qGray(large.pixel(114, 103)), 50);
  const QImage small = MakeCellPicture(dir / "small.png", nullptr);
  // (111 - 20) div 2 + 3 = 48, (100 - 10) div 2 + 3 = 48
  EXPECT_LT(qGray(small.pixel(47, 50)), 50);
  // The 20 by 10 picture runs from 48 to 67 across and from 48 to 57 down; one pixel past either
  // end is dark.
  EXPECT_GT(qGray(small.pixel(48, 48)), 200);
  EXPECT_GT(qGray(small.pixel(67, 57)), 200);
  EXPECT_LT(qGray(small.pixel(68, 57)), 50);
  EXPECT_TRUE(MakeCellPicture(dir / "absent.png", nullptr).isNull());
  // The label is the lower-cased file name. This 25-character name is cut to 17 characters plus
  // "...", while the 18-character one is kept whole.
  EXPECT_EQ(CellLabel("/a/Une-Tres-Longue-Image.PNG"), "une-tres-longue-i...");
  EXPECT_EQ(CellLabel("/a/Vingt-Caracteres.p"), "vingt-caracteres.p");
}

TEST(ImageStrip, CacheDropsTheLeastUsedAndRemakesAChangedPicture) {
  TempDir dir;
  for (const char* name : {"a.png", "b.png", "c.png"}) ImgWritePicture(dir / name, 200, 200, Qt::white);
  // Room for exactly two cell pictures at four bytes a pixel.
  const std::size_t one = static_cast<std::size_t>(kCellPictureWidth) * kCellPictureHeight * 4;
  TCellPictureCache cache(2 * one);
  int ready = 0;
  // Counts the notifications that a requested picture is ready.
  cache.Listen([&ready](const std::string&) { ++ready; });
  cache.Request(dir / "a.png");
  cache.Request(dir / "b.png");
  cache.Request(dir / "a.png");  // already asked: made once
  cache.WaitForWorkers();
  EXPECT_EQ(ready, 2);
  QImage picture;
  ASSERT_TRUE(cache.Find(dir / "a.png", picture));  // a is now the most recent
  // Get makes c at once and drops b, the least recently used, to stay within the budget.
  cache.Get(dir / "c.png");
  EXPECT_EQ(cache.Count(), 2u);
  EXPECT_FALSE(cache.Find(dir / "b.png", picture));
  EXPECT_TRUE(cache.Find(dir / "a.png", picture));
  EXPECT_LE(cache.Bytes(), 2 * one);

  // Changed on disk: not the old picture.
  QThread::msleep(20);
  ImgWritePicture(dir / "a.png", 10, 10, Qt::white);
  // An entry older than its file is not found.
  EXPECT_FALSE(cache.Find(dir / "a.png", picture));
  // The remade 10 by 10 picture is centred at (111 - 10) div 2 + 3 = 53, so pixel (10, 10) lies in
  // the dark surround.
  EXPECT_LT(qGray(cache.Get(dir / "a.png").pixel(10, 10)), 50);  // a small picture now, black around it
}

// The strip as the author sees it on the sample project: the cells draw their
// pictures once the workers are done, the current label stands out. With
// VARNEL_SHOT_DIR set the manager and the preview are saved as pictures.
TEST_F(ImageManager, StripPaintsThePicturesOfTheSampleProject) {
  const std::string sample = MakeSampleProject(projects / "Exemple/");
  Open(sample);
  const std::string folder = ProjectPictureFolder();
  QDir().mkpath(AnsiToQString(folder));
  // Written only when the sample project does not already hold this picture.
  if (!QFile::exists(AnsiToQString(folder + "schema.png"))) WriteBytes(folder + "schema.png", SamplePicturePng());
  ImgWritePicture(folder + "bouton-vert.png", 60, 24, QColor(30, 160, 60));
  ImgWritePicture(folder + "Icone.bmp", 32, 32, QColor(220, 180, 40));
  ImgWritePicture(folder + "grand-paysage.jpg", 1600, 900, QColor(40, 120, 200));
  TBmpDlg dialog(nullptr);
  ASSERT_GE(dialog.Images().size(), 2u);
  dialog.SetCol(dialog.IndexOfImageName("grand-paysage.jpg"));
  dialog.BmpGrid1Click();
  dialog.show();
  // Events are run before the wait, so the cells ask for their pictures, and after it, so the
  // ready notifications repaint them.
  QApplication::processEvents();
  CellPictureCache().WaitForWorkers();
  QApplication::processEvents();
  const QImage shot = dialog.grab().toImage();
  const int row = dialog.IndexOfImageName("grand-paysage.jpg");
  const QRect cell = dialog.BmpGrid1->visualRect(dialog.BmpGrid1->model()->index(row, 0));
  // A point 60 pixels into the cell is mapped from the viewport to the dialog, whose grab gives
  // the shot's coordinates.
  const QPoint middle = dialog.BmpGrid1->viewport()->mapTo(&dialog, cell.topLeft() + QPoint(60, 60));
  // A JPEG of one colour comes back within a few steps of it.
  const QRgb seen = shot.pixel(middle);
  EXPECT_NEAR(qRed(seen), 40, 6);
  EXPECT_NEAR(qGreen(seen), 120, 6);
  EXPECT_NEAR(qBlue(seen), 200, 6);
  // Pictures are saved only when the variable names a folder.
  if (const QByteArray to = qgetenv("VARNEL_SHOT_DIR"); !to.isEmpty()) {
    shot.save(QString::fromLocal8Bit(to) + "/image-manager.png");
    TFApercuImage preview(nullptr, folder + "grand-paysage.jpg", "grand-paysage.jpg");
    preview.show();
    QApplication::processEvents();
    preview.grab().save(QString::fromLocal8Bit(to) + "/image-preview.png");
  }
}

TEST(ImageFileIndex, WithAndWithoutAPictureExtension) {
  TStringList list;
  for (const char* entry : {"/a/IMAGES.VRN/monlogo.png", "/b/Logo.PNG", "/c/photos/ete.jpg", "/d/Plan.bmp"})
    list.Add(entry);
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"logo.png", 1},          // same file name in another case; "monlogo.png" only ends with it
      {"/autre/LOGO.png", 1},   // the name's folder does not count
      {"ete.jpeg", -1},         // another extension
      {"photos", 2},            // no extension: held anywhere in the path
      {"PLAN", 3},              // without case
      {"absent", -1},
      {"images.vrn/mon", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(IndexOfImageFile(list, c.name), c.index) << c.name;
  // An empty list finds nothing.
  EXPECT_EQ(IndexOfImageFile(TStringList(), "logo.png"), -1);
}

TEST(ImagePreview, ClientSizeKeepsBetweenTheFloorAndTheScreen) {
  const struct {
    int pw, ph, sw, sh, w, h;
  } cases[] = {
      {100, 50, 1280, 900, 320, 320},      // small: at least 320
      {2000, 600, 1280, 900, 1260, 650},   // wide: the screen less 20
      {500, 400, 1280, 900, 524, 450},     // margins of 24 and 50
      {500, 2000, 1280, 900, 524, 880},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    ImagePreviewClientSize(c.pw, c.ph, c.sw, c.sh, w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << c.pw << "x" << c.ph;
  }
}
