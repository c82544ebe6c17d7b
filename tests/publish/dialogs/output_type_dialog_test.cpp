// The output-type dialog and the topic separator dialog, driven headless:
// filled, clicked, read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QSpinBox>
#include <QIcon>
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/test_support.h"
#include "publish/dialogs/output_type_dialog.h"
#include "script/dialogs/insert_script_form.h"
#include "publish/engine/publication_root.h"

namespace {

template <class W>
W* Find(QWidget& dialog, const char* name) {
  W* w = dialog.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

TEST(OutputTypeDialog, LoadsAndReadsBackEveryPage) {
  TOutputTypeSettings in;
  in.Page = otHtmlHelp;
  in.StartPage = "Accueil";
  in.DocType = 3;
  in.HtmlLevelChoice = 1;
  in.SinglePage = true;
  in.HhFullText = false;
  in.DocRtf = false;
  in.PdfZoom = 60;
  in.PdfImageFit = 2;
  in.PdfPassword = "pw";
  in.Filters = {"(vide)", "Publics"};
  in.Filter = "Publics";
  TDlgHyperType dialog;
  dialog.Load(in);
  EXPECT_EQ(dialog.Pages->currentIndex(), otHtmlHelp);
  EXPECT_EQ(dialog.edStartPage->text(), "accueil");
  EXPECT_TRUE(dialog.rbHtml4->isChecked());  // whatever was stored
  EXPECT_FALSE(dialog.btSeparator->isHidden());
  TOutputTypeSettings out;
  dialog.Read(out);
  EXPECT_EQ(out.Page, otHtmlHelp);
  EXPECT_EQ(out.StartPage, "accueil");
  EXPECT_EQ(out.DocType, 3);
  EXPECT_EQ(out.HtmlLevelChoice, 3);
  EXPECT_FALSE(out.HhFullText);
  EXPECT_FALSE(out.DocRtf);
  EXPECT_EQ(out.PdfZoom, 60);
  EXPECT_EQ(out.PdfImageFit, 2);
  EXPECT_EQ(out.PdfPassword, "pw");
  EXPECT_EQ(out.Filter, "Publics");
  EXPECT_EQ(out.PdfWidth, 2100);
  EXPECT_EQ(out.PdfHeight, 2970);
}

// Web help is chosen on the "Html" page: the box shows the stored choice and
// gives back the author's.
TEST(OutputTypeDialog, WebHelpIsChosenOnTheHtmlPage) {
  for (bool stored : {false, true}) {
    TOutputTypeSettings in;
    in.WebHelp = stored;
    TDlgHyperType dialog;
    dialog.Load(in);
    QCheckBox* box = Find<QCheckBox>(dialog, "cbWebHelp");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isChecked(), stored);
    EXPECT_EQ(dialog.Pages->indexOf(box->parentWidget()), otWeb);
    box->click();
    TOutputTypeSettings out;
    dialog.Read(out);
    EXPECT_EQ(out.WebHelp, !stored);
  }
}

TEST(OutputTypeDialog, SixteenBitCompilerHidesTheContentsFile) {
  TOutputTypeSettings in;
  in.Win95 = false;
  in.MakeCnt = true;
  TDlgHyperType dialog;
  dialog.Load(in);
  EXPECT_TRUE(dialog.cbCnt->isHidden());
  EXPECT_FALSE(dialog.cbCnt->isChecked());
  dialog.cbW95->click();
  EXPECT_FALSE(dialog.cbCnt->isHidden());
  EXPECT_FALSE(dialog.cbRunHlp->isHidden());
}

TEST(OutputTypeDialog, PageSizeListWidthHeightAndOrientation) {
  TDlgHyperType dialog;
  dialog.Load(TOutputTypeSettings{});
  EXPECT_EQ(dialog.cbPageSize->currentIndex(), 5);
  struct Case {
    double w, h;
    int item;
  };
  const Case typed[] = {{29.7, 21, 5}, {20, 20, 9}, {25, 35.03, 7}, {17.65, 25, 8}};
  for (const Case& c : typed) {
    dialog.seWidth->setValue(c.w);
    dialog.seHeight->setValue(c.h);
    EXPECT_EQ(dialog.cbPageSize->currentIndex(), c.item) << c.w << "x" << c.h;
  }
  // B4 sets 25 x 35.03; landscape turns it, and a list change stays turned.
  dialog.cbPageSize->setCurrentIndex(7);
  EXPECT_DOUBLE_EQ(dialog.seWidth->value(), 25.0);
  EXPECT_DOUBLE_EQ(dialog.seHeight->value(), 35.03);
  dialog.rbLandscape->click();
  EXPECT_DOUBLE_EQ(dialog.seWidth->value(), 35.03);
  dialog.cbPageSize->setCurrentIndex(4);
  EXPECT_DOUBLE_EQ(dialog.seWidth->value(), 42.0);
  TOutputTypeSettings out;
  dialog.Read(out);
  EXPECT_TRUE(out.PdfLandscape);
  EXPECT_EQ(out.PdfPageSize, 4);
  EXPECT_EQ(out.PdfWidth, 2970);  // stored portrait
  EXPECT_EQ(out.PdfHeight, 4200);
  // Opened again from what was stored: shown turned, same item.
  TDlgHyperType again;
  again.Load(out);
  EXPECT_TRUE(again.rbLandscape->isChecked());
  EXPECT_DOUBLE_EQ(again.seWidth->value(), 42.0);
  EXPECT_EQ(again.cbPageSize->currentIndex(), 4);
}

TEST(OutputTypeDialog, PermissionClickUnchecksAllowAll) {
  TDlgHyperType dialog;
  TOutputTypeSettings in;
  in.PdfProtectionTab = true;
  dialog.Load(in);
  ASSERT_TRUE(dialog.cbAllowAll->isChecked());
  dialog.cbCopy->click();
  EXPECT_FALSE(dialog.cbAllowAll->isChecked());
}

TEST(OutputTypeDialog, ProfileModeSavesInsteadOfPublishing) {
  TOutputTypeSettings in;
  in.ProfileMode = true;
  TDlgHyperType dialog;
  dialog.Load(in);
  EXPECT_EQ(dialog.btPublish->text(), "Enregistrer");
  EXPECT_TRUE(dialog.cbTocFont->isHidden());
}

TEST(OutputTypeDialog, EnterInTheBackgroundFieldNeitherClosesNorInserts) {
  TDlgHyperType dialog;
  dialog.Load(TOutputTypeSettings{});
  dialog.Pages->setCurrentIndex(otPdf);
  dialog.show();
  dialog.activateWindow();
  dialog.edBackground->setFocus();
  const QString before = dialog.edBackground->text();
  QTest::keyClick(dialog.edBackground, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(dialog.edBackground->text(), before);
  // Elsewhere Enter publishes.
  dialog.edStartPage->setFocus();
  QTest::keyClick(dialog.edStartPage, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The PDF backgrounds as thumbnails: the blank one first, the arrows, the
// script each shows, the one a script names.
TEST(OutputTypeDialog, BackgroundThumbnailsChooseTheBackgroundScript) {
  TempDir dir;
  for (const char* name : {"visu-pdfClassicFond.bmp", "visu-pdfvierge.bmp", "visu-pdfBleuFond.bmp", "autre.bmp"})
    ASSERT_TRUE(QImage(12, 16, QImage::Format_RGB32).save(QString::fromStdString(dir / name), "BMP"));
  TDlgHyperType dialog;
  dialog.ListThumbnails(dir.Path());
  ASSERT_EQ(dialog.Thumbnails().size(), 3u);
  EXPECT_EQ(dialog.Thumbnails()[0], dir / "visu-pdfvierge.bmp");
  EXPECT_EQ(dialog.Thumbnails()[1], dir / "visu-pdfBleuFond.bmp");
  TOutputTypeSettings in;
  in.PdfBackgroundChoice = 2;
  in.PdfBackgroundScript = "pdfClassicFond.spr:couleur=gris";
  dialog.Load(in);
  // The stored script's thumbnail is shown, the last: no ">" after it.
  EXPECT_EQ(dialog.ShownThumbnail(), 2);
  EXPECT_FALSE(dialog.imBackground->pixmap().isNull());
  EXPECT_FALSE(dialog.btPrevBackground->isHidden());
  EXPECT_TRUE(dialog.btNextBackground->isHidden());
  EXPECT_FALSE(dialog.lbBackgroundHint->isHidden());
  // "<": the script of the thumbnail shown, with the field's parameters.
  dialog.btPrevBackground->click();
  EXPECT_EQ(dialog.ShownThumbnail(), 1);
  EXPECT_EQ(dialog.edBackground->text(), "pdfBleuFond.spr:couleur=gris");
  EXPECT_TRUE(dialog.rbScript->isChecked());
  // The blank page: "Vierge", no hint, the field kept for a later choice.
  dialog.btPrevBackground->click();
  EXPECT_EQ(dialog.ShownThumbnail(), 0);
  EXPECT_TRUE(dialog.rbBlank->isChecked());
  EXPECT_TRUE(dialog.btPrevBackground->isHidden());
  EXPECT_TRUE(dialog.lbBackgroundHint->isHidden());
  TOutputTypeSettings out;
  dialog.Read(out);
  EXPECT_EQ(out.PdfBackgroundChoice, 0);
  // "Script" shows the field's script again; a script without thumbnail
  // changes nothing.
  dialog.rbScript->setChecked(true);
  EXPECT_EQ(dialog.ShownThumbnail(), 1);
  dialog.SelectBackgroundByScript("inconnu.spr");
  EXPECT_EQ(dialog.ShownThumbnail(), 1);
  dialog.SelectBackgroundByScript("PDFCLASSICFOND.spr:x=1");
  EXPECT_EQ(dialog.ShownThumbnail(), 2);
  // Past either end, held to the list.
  dialog.ShowBackgroundPreview(9);
  EXPECT_EQ(dialog.ShownThumbnail(), 2);
  dialog.ShowBackgroundPreview(-3);
  EXPECT_EQ(dialog.ShownThumbnail(), 0);

  // No thumbnail at all: no picture, no arrows.
  TempDir empty;
  dialog.ListThumbnails(empty.Path());
  EXPECT_TRUE(dialog.Thumbnails().empty());
  EXPECT_TRUE(dialog.imBackground->pixmap().isNull());
  EXPECT_TRUE(dialog.btPrevBackground->isHidden());
  EXPECT_TRUE(dialog.btNextBackground->isHidden());
}

// The chooser buttons give the field's script and parameters to the script
// insertion dialog and keep the inside of the markup it returns.
TEST(OutputTypeDialog, ScriptChoosersFillTheirFields) {
  TempDir dir;
  for (const char* name : {"visu-pdfvierge.bmp", "visu-pdfBleuFond.bmp"})
    ASSERT_TRUE(QImage(12, 16, QImage::Format_RGB32).save(QString::fromStdString(dir / name), "BMP"));
  TDlgHyperType dialog;
  dialog.ListThumbnails(dir.Path());
  TOutputTypeSettings in;
  in.PdfContents = "pdfSommaire.spr:Titre=Sommaire";
  in.PdfBackgroundChoice = 0;
  dialog.Load(in);
  struct Call {
    std::string script, parameters, filter;
  };
  std::vector<Call> calls;
  std::string answer = "<<REF(monSommaire.spr:Titre=Table)>>";
  dialog.InsertScript = [&](const std::string& script, const std::string& parameters, const std::string& filter) {
    calls.push_back({script, parameters, filter});
    return answer;
  };
  dialog.btContents->click();
  EXPECT_EQ(dialog.edContents->text(), "monSommaire.spr:Titre=Table");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].script, "pdfSommaire.spr");
  EXPECT_EQ(calls[0].parameters, "Titre=Sommaire");
  EXPECT_EQ(calls[0].filter, "");
  // Cancelled, or markup that is no object: the field stays.
  for (const char* refused : {"", "pdfIndex.spr", "<<REF()>>x"}) {
    answer = refused;
    dialog.btIndex->click();
    EXPECT_EQ(dialog.edIndex->text(), "pdfIndex.spr") << refused;
  }
  // The background chooser lists the background scripts; a click on the
  // blank thumbnail asks nothing, on another one it chooses and shows it.
  answer = "<<REF(pdfBleuFond.spr:couleur=bleu)>>";
  dialog.Pages->setCurrentIndex(otPdf);
  dialog.show();
  QTest::mouseClick(dialog.imBackground, Qt::LeftButton);
  EXPECT_EQ(calls.size(), 4u);
  dialog.ShowBackgroundPreview(1);
  QTest::mouseClick(dialog.imBackground, Qt::LeftButton);
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[4].filter, "pdf*Fond.spr");
  EXPECT_EQ(dialog.edBackground->text(), "pdfBleuFond.spr:couleur=bleu");
  EXPECT_EQ(dialog.ShownThumbnail(), 1);
  // The component insertion dialog itself: cancelled, the field stays;
  // inserting, the field takes the reference's inside.
  TDialogInsertScript insertion;
  TInstalled<TInsertScriptDialogs> installed(&InsertScriptDialogs, &SetInsertScriptDialogs, &insertion);
  const std::string savedRoot = PublicationRoot();
  SetPublicationRoot(dir.Path());
  WriteBytes(dir / "SCRIPT/pdfSommaire.spr", "// @param=string.Titre:=\r\nbegin end.");
  TDlgHyperType plain;
  plain.Load(in);
  std::string opened;
  insertion.Autofill = [&opened](TDlgScriptR& d) {
    opened = d.Scripts->currentText().toStdString();
    d.btClose->click();
  };
  plain.btContents->click();
  EXPECT_EQ(opened, "pdfSommaire.spr");
  EXPECT_EQ(plain.edContents->text(), "pdfSommaire.spr:Titre=Sommaire");
  insertion.Autofill = [](TDlgScriptR& d) { d.InsertIntoContent(); };
  plain.btContents->click();
  EXPECT_EQ(plain.edContents->text(), "pdfSommaire.spr:Titre=Sommaire");
  SetPublicationRoot(savedRoot);
}

// How far a picture lies from another: the mean difference of their
// channels.
double Distance(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  if (x.size() != y.size() || x.isNull()) return 1e9;
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * x.width() * x.height());
}

// Each rate field shows the sample as that rate leaves it, with the rate
// under it; the zoom field shows the second rate.
TEST(OutputTypeDialog, CompressionRatesShowTheSampleAtTheirRate) {
  TDlgHyperType dialog;
  TOutputTypeSettings in;
  in.PdfRate1 = 0;
  in.PdfRate2 = 70;
  dialog.Load(in);
  const QImage sample = TDlgHyperType::CompressionSample();
  const auto shown = [&dialog] { return dialog.imCompression->pixmap().toImage(); };
  EXPECT_EQ(dialog.lbCompression->text(), "Taux de compression 0 %");
  const double atZero = Distance(shown(), sample);
  struct Case {
    QSpinBox* field;
    int value;
    const char* label;
  };
  const Case cases[] = {{dialog.seRate1, 85, "Taux de compression 85 %"},
                        {dialog.seRate2, 60, "Taux de compression 60 %"},
                        {dialog.seRate1, 5, "Taux de compression 5 %"},
                        {dialog.seZoom, 120, "Taux de compression 60 %"}};
  for (const Case& c : cases) {
    c.field->setValue(c.value);
    EXPECT_EQ(dialog.lbCompression->text(), c.label) << c.field->objectName().toStdString();
  }
  dialog.seRate1->setValue(85);
  const double atHigh = Distance(shown(), sample);
  EXPECT_LT(atZero, 3.0);
  EXPECT_GT(atHigh, atZero * 2) << atZero << " " << atHigh;
}

// "Publier..." shows the picture of the page's output, each page its own;
// in profile mode the profile's picture stays whatever the page.
TEST(OutputTypeDialog, PublishButtonShowsThePagesOutputPicture) {
  TDlgHyperType dialog;
  dialog.Load(TOutputTypeSettings{});
  const auto button = [&dialog] { return dialog.btPublish->icon().pixmap(32, 32).toImage(); };
  std::vector<QImage> seen;
  for (int page : {otPdf, otPrinted, otHtmlHelp, otWinHelp, otWeb}) {
    dialog.Pages->setCurrentIndex(page);
    const QImage expected = TDlgHyperType::OutputPicture(page).toImage();
    EXPECT_EQ(button().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32))
        << page;
    for (const QImage& other : seen) EXPECT_NE(other, expected) << page;
    seen.push_back(expected);
  }
  EXPECT_TRUE(dialog.btPublish->isEnabled());

  TOutputTypeSettings profile;
  profile.ProfileMode = true;
  TDlgHyperType saving;
  saving.Load(profile);
  const QImage disk = TDlgHyperType::ProfilePicture().toImage().convertToFormat(QImage::Format_ARGB32);
  for (int page : {otPdf, otWinHelp, otWeb})  {
    saving.Pages->setCurrentIndex(page);
    EXPECT_EQ(saving.btPublish->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), disk) << page;
  }
}

TEST(OutputTypeDialog, OrientationPictureFollowsTheOrientation) {
  TDlgHyperType dialog;
  dialog.Load(TOutputTypeSettings{});
  const auto upright = [&dialog] {
    const QImage p = dialog.imOrientation->pixmap().toImage();
    // The sheet's drawn extent: the box of its non-transparent pixels.
    int left = p.width(), right = -1, top = p.height(), bottom = -1;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        if (qAlpha(p.pixel(x, y)) > 0) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return bottom - top > right - left;
  };
  EXPECT_TRUE(upright());
  dialog.rbLandscape->click();
  EXPECT_FALSE(upright());
  dialog.rbPortrait->click();
  EXPECT_TRUE(upright());
}

// "Filtrer..." edits the chosen filter, then lists the filters again, the
// empty mark first, and chooses the edited one again (or the mark when it
// is gone).
TEST(OutputTypeDialog, FilterButtonRefillsTheFilterList) {
  TDlgHyperType dialog;
  TOutputTypeSettings in;
  in.Filters = {"(vide)", "Publics", "Internes"};
  in.Filter = "Publics";
  dialog.Load(in);
  EXPECT_EQ(dialog.btFilter->text(), "Filtrer...");
  EXPECT_EQ(dialog.btFilter->toolTip(), "Gestion des filtres de rubriques");
  struct Case {
    std::vector<std::string> after;
    const char* chosen;
  };
  const Case cases[] = {{{"Internes", "Nouveau", "Publics"}, "Publics"}, {{"Internes"}, "(vide)"}};
  for (const Case& c : cases) {
    std::string edited;
    dialog.EditFilters = [&](const std::string& name) {
      edited = name;
      return c.after;
    };
    const std::string before = dialog.cbFilter->currentText().toStdString();
    dialog.btFilter->click();
    EXPECT_EQ(edited, before);
    ASSERT_EQ(dialog.cbFilter->count(), static_cast<int>(c.after.size()) + 1);
    EXPECT_EQ(dialog.cbFilter->itemText(0), "(vide)");
    for (size_t i = 0; i < c.after.size(); ++i)
      EXPECT_EQ(dialog.cbFilter->itemText(static_cast<int>(i) + 1).toStdString(), c.after[i]);
    EXPECT_EQ(dialog.cbFilter->currentText(), c.chosen);
  }
}

// The HTML Help workshop's path: hidden with its "Parcourir...", shown in
// the field only when the program is there; a path whose program is missing
// is kept as stored, a chosen one replaces it.
TEST(OutputTypeDialog, WorkshopPathFieldAndBrowseButton) {
  TempDir dir;
  const std::string there = dir / "hhw.exe";
  WriteBytes(there, "x");
  const std::string missing = dir / "absent/hhw.exe";
  struct Case {
    std::string stored, chosen;
    QString shown;
    std::string read;
  };
  const Case cases[] = {
      {there, "", QString::fromStdString(there), there},
      {missing, "", QString(), missing},
      {missing, there, QString::fromStdString(there), there},
  };
  for (const Case& c : cases) {
    TDlgHyperType dialog;
    TOutputTypeSettings in;
    in.HhwPath = c.stored;
    dialog.Load(in);
    EXPECT_TRUE(dialog.edHhw->isHidden());
    EXPECT_TRUE(dialog.btHhwBrowse->isHidden());
    EXPECT_EQ(dialog.btHhwBrowse->text(), "Parcourir...");
    if (!c.chosen.empty()) {
      std::string startedAt = "?";
      dialog.BrowseWorkshop = [&](const std::string& current) {
        startedAt = current;
        return c.chosen;
      };
      dialog.btHhwBrowse->click();
      EXPECT_EQ(startedAt, "");
    }
    EXPECT_EQ(dialog.edHhw->text(), c.shown) << c.stored;
    TOutputTypeSettings out;
    dialog.Read(out);
    EXPECT_EQ(out.HhwPath, c.read);
  }
}

TEST(WebSeparatorDialog, AcceptOrCancel) {
  struct Case {
    const char* typed;
    bool accept;
    bool result;
    const char* separator;
  };
  const Case cases[] = {{"<<WEB(BR)>>", true, true, "<<WEB(BR)>>"},
                        {"", true, true, ""},
                        {"edited", false, false, "<<WEB(HR)>>"}};
  for (const Case& c : cases) {
    std::string separator = "<<WEB(HR)>>";
    QTimer::singleShot(0, [&c] {
      auto* d = dynamic_cast<TDlgWebSepare*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->edSeparator->text(), "<<WEB(HR)>>");
      d->edSeparator->setText(c.typed);
      (c.accept ? d->btOk : d->btCancel)->click();
    });
    EXPECT_EQ(EditWebSeparator(nullptr, separator), c.result) << c.typed;
    EXPECT_EQ(separator, c.separator) << c.typed;
  }
}

}  // namespace
