// The image button, animation, division and banner forms and the palette
// picker: codes through the edit routines as the object dispatcher calls
// them, the pickers and buttons clicked, and the previews stepped.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "common/modal_dialogs.h"
#include "common/test_support.h"
#include "objects/dialogs/animation_dialog.h"
#include "objects/dialogs/banner_dialog.h"
#include "objects/dialogs/division_dialog.h"
#include "objects/dialogs/image_button_dialog.h"
#include "objects/dialogs/object_dialog_support.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/text/qtext.h"

namespace {

// Answers the next message box with its button of `role`, keeping its text.
void AnswerMessage(std::string* text, QMessageBox::ButtonRole role = QMessageBox::AcceptRole) {
  OnModal<QMessageBox>([text, role](QMessageBox& box) {
    *text = QStringToAnsi(box.text());
    for (QAbstractButton* b : box.buttons())
      if (box.buttonRole(b) == role) {
        b->click();
        return;
      }
    box.buttons().first()->click();
  });
}

// A strip of `phases` frames of `frameWidth` x `height`, frame n filled with
// grey n, saved as a BMP.
std::string WriteStrip(const TempDir& dir, const std::string& name, int phases, int frameWidth, int height) {
  QImage strip(phases * frameWidth, height, QImage::Format_RGB32);
  for (int n = 0; n < phases; ++n)
    for (int x = 0; x < frameWidth; ++x)
      for (int y = 0; y < height; ++y) strip.setPixel(n * frameWidth + x, y, qRgb(n * 10, n * 10, n * 10));
  const std::string path = dir / name;
  EXPECT_TRUE(strip.save(AnsiToQString(path), "BMP"));
  return path;
}

int PictureCount() { return StoreLists().PictureList.Count(); }

// ---------------------------------------------------------------- DBT
TEST(ImageButtonDialog, TheDispatcherEntryShowsTheFormAndWritesTheCode) {
  OnModal<TDlgDBT>([](TDlgDBT& form) {
    EXPECT_EQ(form.Bitmap->currentText(), "LOGO.BMP");
    EXPECT_TRUE(form.AuPassage->isChecked());
    EXPECT_TRUE(form.Type[2]->isChecked());
    EXPECT_FALSE(form.Cadre->isVisibleTo(&form));  // no frame for a changing link
    form.Type[1]->click();
    EXPECT_TRUE(form.Cadre->isVisibleTo(&form));
    form.Epaisseur->setValue(4);
    EXPECT_FALSE(form.ZoneX->isVisibleTo(&form));
    form.ZoneParticuliere->click();
    EXPECT_TRUE(form.ZoneX->isVisibleTo(&form));
    form.ZoneX->setValue(10);
    form.ZoneL->setValue(20);
    QTest::keyClicks(form.InfoBulle, "a,b");
    EXPECT_EQ(form.InfoBulle->text(), "Accueila b");
    form.OK->click();
  });
  // Expected code: the type becomes 101 because Type[1] was clicked (102 loaded with Type[2]
  // checked), the thickness is 4, and the zone values set here (X 10 and L 20) sit among two
  // untouched zeros.
  EXPECT_EQ(EditImageButtonObject(nullptr, "LOGO.BMP^Accueil,M1|102,1,2"),
            "<<DBT(LOGO.BMP^Accueila b,M1|101,1,4,10,0,20,0)>>");

  // Enter (released) accepts, Esc cancels.
  OnModal<TDlgDBT>([](TDlgDBT& form) {
    // The press alone must not accept. Checking isVisible between press and release shows that
    // only the release closes the form.
    QTest::keyPress(&form, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());  // the press alone does not close it
    QTest::keyRelease(&form, Qt::Key_Return);
  });
  // Enter accepted the unchanged form, so the code comes back with the same parameters it was
  // opened with.
  EXPECT_EQ(EditImageButtonObject(nullptr, "b.bmp,M|0,1,0"), "<<DBT(b.bmp,M|0,1,0)>>");
  OnModal<TDlgDBT>([](TDlgDBT& form) { QTest::keyClick(&form, Qt::Key_Escape); });
  // Escape cancels, and a cancelled form gives an empty string.
  EXPECT_EQ(EditImageButtonObject(nullptr, "b.bmp,M|0,1,0"), "");
}

TEST(ImageButtonDialog, NoBitmapOrCancelGivesNothingAndListsNothing) {
  // Counted first so that the cancelled run below can be shown to leave the picture list the same
  // size.
  const int before = PictureCount();
  OnModal<TDlgDBT>([](TDlgDBT& form) { form.OK->click(); });
  // OK with no bitmap named still writes no code.
  EXPECT_EQ(EditImageButtonObject(nullptr, ""), "");
  OnModal<TDlgDBT>([](TDlgDBT& form) {
    form.Bitmap->setEditText("nouveau.bmp");
    form.Annuler->click();
  });
  EXPECT_EQ(EditImageButtonObject(nullptr, ""), "");
  EXPECT_EQ(PictureCount(), before);
  OnModal<TDlgDBT>([](TDlgDBT& form) {
    form.Bitmap->setEditText("nouveau.bmp");
    form.OK->click();
  });
  // With only a bitmap typed, the other fields keep their defaults ",;|0,1,0" and the name joins
  // the picture list. It is deleted again so that later tests see the list as it was.
  EXPECT_EQ(EditImageButtonObject(nullptr, ""), "<<DBT(nouveau.bmp,;|0,1,0)>>");
  EXPECT_GE(StoreLists().PictureList.IndexOf("nouveau.bmp"), 0);
  StoreLists().PictureList.Delete(StoreLists().PictureList.IndexOf("nouveau.bmp"));
}

TEST(ImageButtonDialog, BrowseRefusesAPictureThatIsNoBitmap) {
  TDlgDBT form(nullptr);
  form.Bitmap->setEditText("AVANT.BMP");
  // pickBitmap returns the chosen path. A PNG is refused with a warning and the box keeps
  // "AVANT.BMP".
  form.pickBitmap = [] { return std::string("/tmp/ailleurs/photo.png"); };
  std::string warning;
  AnswerMessage(&warning);
  form.Parcourir->click();
  EXPECT_EQ(warning, "Vous devez utiliser une image de type BMP");
  EXPECT_EQ(form.Bitmap->currentText(), "AVANT.BMP");
  form.pickBitmap = [] { return std::string(); };  // cancelled: nothing
  form.Parcourir->click();
  EXPECT_EQ(form.Bitmap->currentText(), "AVANT.BMP");
  form.pickSound = [] { return std::string("/sons/bip.wav"); };
  // The sound picker writes only the file name, without its folder, into the tip box.
  form.Son->click();
  EXPECT_EQ(form.InfoBulle->text(), "bip.wav");
}

TEST(ImageButtonDialog, PreviewDrawsTheZoneInvertedAndErasesIt) {
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(qRgb(200, 100, 50));
  TImageButtonValues v;
  v.Zone = true;
  v.X = 10;
  v.Y = 5;
  v.L = 20;
  v.H = 15;
  // Zone X 10, Y 5, L 20, H 15. Pixel (10,10) lies on its left edge and is inverted, each channel
  // becoming 255 minus its value; (20,12) is inside and (50,30) is outside.
  const QImage drawn = ImageButtonPreview(picture, v);
  // The edge is inverted, the inside and the outside untouched.
  EXPECT_EQ(drawn.pixel(10, 10), qRgb(255 - 200, 255 - 100, 255 - 50));
  EXPECT_EQ(drawn.pixel(20, 12), picture.pixel(20, 12));
  EXPECT_EQ(drawn.pixel(50, 30), picture.pixel(50, 30));
  v.Zone = false;
  // Without a zone the preview equals the picture pixel for pixel.
  EXPECT_EQ(ImageButtonPreview(picture, v), picture);

  // The form's page shows it.
  TempDir dir;
  const std::string path = dir / "b.bmp";
  ASSERT_TRUE(picture.save(AnsiToQString(path), "BMP"));
  TDlgDBT form(nullptr);
  form.Bitmap->setEditText(AnsiToQString(path));
  // With X and Y untouched and L and H of 20, pixel (0,10) lies on the zone's edge and reads
  // 255-200, 255-100, 255-50 = 55,155,205.
  form.ZoneParticuliere->click();
  form.ZoneL->setValue(20);
  form.ZoneH->setValue(20);
  form.Pages->setCurrentIndex(1);
  const QImage shown = form.Apercu->pixmap().toImage();
  ASSERT_EQ(shown.size(), picture.size());
  EXPECT_EQ(shown.pixel(0, 10), qRgb(55, 155, 205));
  form.Pages->setCurrentIndex(0);
  // BoutonEntier drops the zone, and the same pixel returns to the picture's own colour once page
  // 1 is shown again.
  form.BoutonEntier->click();
  form.Pages->setCurrentIndex(1);
  EXPECT_EQ(form.Apercu->pixmap().toImage().pixel(0, 10), picture.pixel(0, 10));
}

// ---------------------------------------------------------------- ANI
TEST(AnimationDialog, CodesThroughTheFormAndTheFrameCounterSteps) {
  TempDir dir;
  // Four frames of 16 x 8 pixels make a strip of 64 x 8.
  const std::string strip = WriteStrip(dir, "anim.bmp", 4, 16, 8);
  // Parameters "strip,4,200,0,@0" load as 4 phases and a running 200 ms timer. The macro box stays
  // disabled until AssocierMacro is ticked.
  OnModal<TDlgAnimation>([](TDlgAnimation& form) {
    EXPECT_EQ(form.Phases->value(), 4);
    EXPECT_EQ(form.Timer->interval(), 200);
    EXPECT_TRUE(form.Timer->isActive());
    EXPECT_FALSE(form.AssocierMacro->isChecked());
    EXPECT_FALSE(form.Macro->isEnabled());
    EXPECT_FALSE(form.Apercu->Strip().isNull());
    const int first = form.Apercu->Frame();
    form.Apercu->Step();
    // Step advances one frame and wraps after the last, so frame 3 is followed by 0.
    EXPECT_EQ(form.Apercu->Frame(), (first + 1) % 4);
    // A frequency of 0 runs the preview at 50 ms.
    form.Frequence->setValue(0);
    EXPECT_EQ(form.Timer->interval(), 50);
    // The frequency box sets the timer interval, and its value 100 is what the code carries as its
    // third field.
    form.Frequence->setValue(100);
    form.AssocierMacro->click();
    form.Macro->setText("JumpId(`a`,`b`)");
    form.Delai->setValue(3);
    form.Inserer->click();
  });
  const std::string params = strip + ",4,200,0,@0";
  // Only the strip's file name is written, followed by phases 4, frequency 100, delay 3 and the
  // macro, with the "@0" from the parameters kept.
  EXPECT_EQ(EditAnimationObject(nullptr, &params), "<<ANI(anim.bmp,4,100,3,JumpId(`a`,`b`)@0)>>");
  EXPECT_GE(StoreLists().PictureList.IndexOf("anim.bmp"), 0);
  StoreLists().PictureList.Delete(StoreLists().PictureList.IndexOf("anim.bmp"));

  // Unticking the macro empties it.
  OnModal<TDlgAnimation>([](TDlgAnimation& form) {
    EXPECT_TRUE(form.AssocierMacro->isChecked());
    form.AssocierMacro->click();
    // Unticking the macro clears the delay as well.
    EXPECT_EQ(form.Delai->value(), 0);
    form.Inserer->click();
  });
  const std::string withMacro = strip + ",4,200,2,M@5";
  // Loaded with delay 2 and macro "M", the code after unticking has delay 0, an empty macro and
  // the "@5" kept.
  EXPECT_EQ(EditAnimationObject(nullptr, &withMacro), "<<ANI(anim.bmp,4,200,0,@5)>>");
  StoreLists().PictureList.Delete(StoreLists().PictureList.IndexOf("anim.bmp"));
}

TEST(AnimationDialog, TheTimerStepsThePreview) {
  TempDir dir;
  const std::string strip = WriteStrip(dir, "pas.bmp", 3, 10, 10);
  TDlgAnimation form(nullptr);
  TAnimationValues v;
  v.Bitmap = strip;
  v.Phases = 3;
  v.Frequency = 0;
  // Frequency 0 gives the 50 ms interval seen in the first animation test.
  form.Load(v);
  form.show();
  // qWait runs the event loop, so the timer fires while waiting; 260 ms covers about five ticks.
  QTest::qWait(260);
  // Five ticks of 50 ms or so: the counter went round.
  EXPECT_NE(form.Apercu->Frame(), -1);
  int seen = 0;
  // Three samples 60 ms apart, each longer than one tick; at least one must see the frame change.
  for (int i = 0; i < 3; ++i) {
    const int frame = form.Apercu->Frame();
    QTest::qWait(60);
    if (form.Apercu->Frame() != frame) ++seen;
  }
  EXPECT_GE(seen, 1);
  // The painted frame is the counter's: grey 10 x frame at the centre.
  const QImage shot = form.Apercu->grab().toImage();
  const int frame = form.Apercu->Frame();
  const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
  // WriteStrip filled frame f with grey 10*f. The margin of 10 accepts a neighbouring frame if a
  // tick falls between grab and Frame.
  EXPECT_NEAR(centre.red(), frame * 10, 10);
}

TEST(AnimationDialog, BadInput) {
  // A missing bitmap: an empty preview, the code still written.
  OnModal<TDlgAnimation>([](TDlgAnimation& form) {
    EXPECT_TRUE(form.Apercu->Strip().isNull());
    form.Apercu->Step();
    // With no strip loaded, Step leaves the counter at 0.
    EXPECT_EQ(form.Apercu->Frame(), 0);
    form.Inserer->click();
  });
  const std::string missing = "/nulle/part/absente.bmp,2,100";
  // Fields missing from "/nulle/part/absente.bmp,2,100" are written as delay 0, an empty macro and
  // "@0".
  EXPECT_EQ(EditAnimationObject(nullptr, &missing), "<<ANI(absente.bmp,2,100,0,@0)>>");
  StoreLists().PictureList.Delete(StoreLists().PictureList.IndexOf("absente.bmp"));

  // A macro holding "@" is refused and the form stays open.
  const int before = PictureCount();
  std::string warning;
  OnModal<TDlgAnimation>([&warning](TDlgAnimation& form) {
    form.AssocierMacro->click();
    form.Macro->setText("Mail(`a@b`)");
    AnswerMessage(&warning);
    // The refused macro keeps the form open. Quitter then cancels, so no code is returned and no
    // picture is listed.
    form.Inserer->click();
    EXPECT_TRUE(form.isVisible());
    form.Quitter->click();
  });
  // Null parameters open the form with its defaults.
  EXPECT_EQ(EditAnimationObject(nullptr, nullptr), "");
  EXPECT_NE(warning.find("@"), std::string::npos);
  EXPECT_EQ(PictureCount(), before);
}

// ---------------------------------------------------------------- DIV
TEST(DivisionDialog, CodesThroughTheForm) {
  // "END" or nothing opens nothing.
  EXPECT_EQ(EditDivObject(nullptr, "END"), "");
  EXPECT_EQ(EditDivObject(nullptr, ""), "");
  OnModal<TDlgBKG>([](TDlgBKG& form) { form.Ok->click(); });
  // The default box gives an empty DIV.
  EXPECT_EQ(EditDivObject(nullptr, kDefaultDivBox), "<<DIV()>>");
  OnModal<TDlgBKG>([](TDlgBKG& form) {
    // The parameter "encadre" opens with that class and a width of 500.
    EXPECT_EQ(form.Classe->currentText(), "encadre");
    EXPECT_EQ(form.Largeur->value(), 500);
    form.Ok->click();
  });
  EXPECT_EQ(EditDivObject(nullptr, "encadre"), "<<DIV(encadre)>>");
  OnModal<TDlgBKG>([](TDlgBKG& form) {
    EXPECT_TRUE(form.Bordure3D->isChecked());
    EXPECT_EQ(form.Bordure->value(), 2);
    form.TexteEntete->setText("Voir");
    form.Signe->setChecked(false);
    form.Ouvert->setChecked(true);
    form.Classe->setEditText("");
    form.Ok->click();
  });
  // Header "Voir", sign unticked, open ticked and class emptied give "Voir,,11;", followed by the
  // unchanged box values "|400,100,255,,0,0,102".
  EXPECT_EQ(EditDivObject(nullptr, "c|400,100,255,,0,0,102"), "<<DIV(Voir,,11;|400,100,255,,0,0,102)>>");
  OnModal<TDlgBKG>([](TDlgBKG& form) { form.Annuler->click(); });
  EXPECT_EQ(EditDivObject(nullptr, "c|400,100,255,,0,0,102"), "");
}

TEST(DivisionDialog, ColoursAndRefusedTexts) {
  TDlgBKG form(nullptr);
  // chooseColour returns the colour and true for a choice, so both colour buttons store 0x123456.
  form.chooseColour = [](TColor& c) {
    c = 0x123456;
    return true;
  };
  form.Fond->click();
  form.CouleurBordure->click();
  EXPECT_EQ(form.Values().Background, 0x123456);
  EXPECT_EQ(form.Values().BorderColour, 0x123456);
  form.TexteEntete->setText("a;b");
  std::string warning;
  AnswerMessage(&warning);
  // A header holding ";" is refused with a warning about the header, and the dialog's result stays
  // 0.
  form.Ok->click();
  EXPECT_NE(warning.find("en-tête"), std::string::npos);
  EXPECT_EQ(form.result(), 0);
}

TEST(DivisionDialog, APictureFromElsewhereIsCopiedIntoThePictureFolder) {
  TempDir outside, project;
  const std::string pictures = project / "IMAGES.VRN/";
  WriteBytes(outside / "fond.bmp", "nouveau");
  std::string chosen = outside / "fond.bmp";
  // A picture outside the folder is copied in, and the caller's path is rewritten to point at the
  // copy.
  ASSERT_TRUE(TakePictureIntoFolder(chosen, pictures));
  EXPECT_EQ(chosen, pictures + "fond.bmp");
  EXPECT_EQ(ReadBytes(pictures + "fond.bmp"), "nouveau");
  // A picture of that name there is replaced only when the author says so.
  WriteBytes(outside / "fond.bmp", "autre");
  std::string again = outside / "fond.bmp";
  std::string question;
  // The question names the file. Declined, the call returns false and the earlier copy stays.
  AnswerMessage(&question, QMessageBox::NoRole);
  EXPECT_FALSE(TakePictureIntoFolder(again, pictures));
  EXPECT_NE(question.find("fond.bmp"), std::string::npos);
  EXPECT_EQ(ReadBytes(pictures + "fond.bmp"), "nouveau");
  // Accepted, the file in the folder is replaced.
  AnswerMessage(&question, QMessageBox::YesRole);
  EXPECT_TRUE(TakePictureIntoFolder(again, pictures));
  EXPECT_EQ(ReadBytes(pictures + "fond.bmp"), "autre");
  // One already in the folder stays where it is.
  std::string inside = pictures + "fond.bmp";
  // A path already in the folder is neither copied nor asked about; the call returns true with the
  // path unchanged.
  EXPECT_TRUE(TakePictureIntoFolder(inside, pictures));
  EXPECT_EQ(inside, pictures + "fond.bmp");

  // The form's "..." puts the picture's path in the box.
  TDlgBKG form(nullptr);
  form.pickPicture = [&] { return pictures + "fond.bmp"; };
  form.ChoixImage->click();
  EXPECT_EQ(form.Image->text(), AnsiToQString(pictures + "fond.bmp"));
  // The built code carries the picture's file name alone, among the default box values.
  EXPECT_EQ(BuildDivCode(form.Values()), "<<DIV(500,100,16777215,fond.bmp,0,16777215,0)>>");
}

// ---------------------------------------------------------------- BAN
TEST(BannerDialog, CodesThroughTheForm) {
  // Null parameters open with Nerveux ticked, no shadow, the first gradient, and both colour
  // tables hidden.
  OnModal<TMainBanniere>([](TMainBanniere& form) {
    EXPECT_TRUE(form.Nerveux->isChecked());
    EXPECT_FALSE(form.Ombre->isChecked());
    EXPECT_TRUE(form.Degrade[0]->isChecked());
    EXPECT_FALSE(form.TableauTexte->isVisibleTo(&form));
    EXPECT_FALSE(form.TableauOmbre->isVisibleTo(&form));
    form.Police->setEditText("Arial");
    form.Valider->click();
  });
  EXPECT_EQ(EditBannerObject(nullptr, nullptr), "<<BAN(50,50,0,Texte,Arial,8,0,0,0,-1,-2147483633,,5,5,2,10,0)>>");

  OnModal<TMainBanniere>([](TMainBanniere& form) {
    EXPECT_TRUE(form.Ombre->isChecked());
    // The loaded "...,7,255,..." ticks Ombre and sets the shadow colour list to 7. Unticking Ombre
    // writes -1 in that field, as the expected code shows.
    EXPECT_EQ(form.CouleurOmbre->currentIndex(), 7);
    form.Ombre->click();  // unchecked: no shadow, whatever the list shows
    form.Police->setEditText("Verdana");
    form.Valider->click();
  });
  const std::string shadow = "200,40,1,Bonjour,Verdana,12,1,1,4,7,255,,0,0,3,8,2";
  EXPECT_EQ(EditBannerObject(nullptr, &shadow), "<<BAN(200,40,1,Bonjour,Verdana,12,1,1,4,-1,255,,0,0,3,8,2)>>");

  // Sixteen values: "Normal".
  OnModal<TMainBanniere>([](TMainBanniere& form) {
    EXPECT_TRUE(form.Degrade[0]->isChecked());
    form.Annuler->click();
  });
  // Sixteen values, one fewer than the seventeen written, still load with Degrade[0] checked;
  // cancelling gives "".
  const std::string sixteen = "50,50,0,T,Arial,8,0,0,0,-1,0,,5,5,2,10";
  EXPECT_EQ(EditBannerObject(nullptr, &sixteen), "");

  // A comma in the text is refused.
  std::string warning;
  OnModal<TMainBanniere>([&warning](TMainBanniere& form) {
    form.Texte->setText("Bonjour, monde");
    AnswerMessage(&warning);
    form.Valider->click();
    // Valider was refused, so Annuler is what closes the form, and the code is empty.
    form.Annuler->click();
  });
  EXPECT_EQ(EditBannerObject(nullptr, nullptr), "");
  EXPECT_NE(warning.find("virgule"), std::string::npos);
}

TEST(BannerDialog, PickersAndTheAnimatedPreview) {
  TMainBanniere form(nullptr);
  // The chosen field markup goes in at the cursor: "ab" with the cursor at 1 becomes
  // "a<<CHAMP(nom)>>b".
  form.chooseField = [](std::string& markup) {
    markup = "<<CHAMP(nom)>>";
    return true;
  };
  form.Texte->setText("ab");
  form.Texte->setCursorPosition(1);
  form.Champ->click();
  EXPECT_EQ(form.Texte->text(), "a<<CHAMP(nom)>>b");
  form.chooseColour = [](TColor& c) {
    c = RGB(1, 2, 3);
    return true;
  };
  form.Fond->click();
  // FondValue holds the colour chosen through chooseColour.
  EXPECT_EQ(form.FondValue(), static_cast<int>(RGB(1, 2, 3)));
  form.linkImage = [] { return std::string(); };
  // An empty answer from linkImage leaves the image box empty.
  form.ChoixImage->click();
  EXPECT_EQ(form.Image->currentText(), "");

  // The animation runs only while its page is shown.
  form.show();
  // The timer runs only while the Apercu page is current: it is off when shown, 100 ms on that
  // page, and off again on page 0.
  EXPECT_FALSE(form.Timer->isActive());
  form.Pages->setCurrentWidget(form.Apercu);
  EXPECT_TRUE(form.Timer->isActive());
  EXPECT_EQ(form.Timer->interval(), 100);
  const int phase = form.Apercu->Phase();
  // 250 ms covers about two 100 ms ticks, so the phase must have grown.
  QTest::qWait(250);
  EXPECT_GT(form.Apercu->Phase(), phase);
  form.Pages->setCurrentIndex(0);
  EXPECT_FALSE(form.Timer->isActive());
}

TEST(PalettePicker, ClickingASwatchChoosesItsIndexAndTheLastRowNothing) {
  const struct {
    QPoint at;
    bool chosen;
    int index;
  } cases[] = {
      {{10, 10}, true, 0},
      {{2 + 18 * 3 + 6, 2 + 18 * 2 + 6}, true, 35},
      {{2 + 18 * 15 + 6, 2 + 18 * 10 + 6}, true, 175},
      {{10, 2 + 18 * 11 + 2}, false, -1},  // indexes 176 and up
      {{330, 150}, false, -1},             // the side panel
  };
  // Swatch centres sit at 2 + 18*col + 6 and 2 + 18*row + 6. Column 3 of row 2 gives 2*16+3 = 35,
  // and column 15 of row 10 gives 175; row 11 begins at 176 and chooses nothing.
  for (const auto& c : cases) {
    OnModal<TDlg256Colors>([at = c.at](TDlg256Colors& picker) {
      QTest::mouseMove(&picker, at);
      QTest::mouseRelease(&picker, Qt::LeftButton, {}, at);
    });
    TColor colour = 0;
    int index = -1;
    // Only a swatch returns true and sets the index; a miss leaves index at -1.
    EXPECT_EQ(ChoosePaletteColor(nullptr, 10, 10, colour, index), c.chosen) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(index, c.index);
  }
  const QImage palette = TDlg256Colors::PaletteImage();
  // The width 292 is a 2 px margin, 16 swatches of 18 px, and 2 px more.
  EXPECT_EQ(palette.size(), QSize(292, 201));
  EXPECT_EQ(palette.pixel(0, 0), qRgb(0, 0, 0));
}

}  // namespace
