// The table form: new and edited tables through their entry points, the
// editing commands clicked, the import page, and the personal colours.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/modal_dialogs.h"
#include "common/test_support.h"
#include "objects/dialogs/scroll_text_dialog.h"
#include "objects/dialogs/table_dialog.h"
#include "platform/vcl/dialogs.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"

namespace {

// Reads in binary, so CR LF pairs in the INI compare byte for byte with what was written before.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A cell that was never set has no item and reads as empty; text is converted to ANSI bytes to
// match the literals used in the tests.
std::string CellText(TDlgTab& form, int row, int column) {
  const QTableWidgetItem* item = form.Table->item(row, column);
  return item != nullptr ? QStringToAnsi(item->text()) : std::string();
}

// Text, colour and class go under the form's own roles, which the editing commands copy and move
// with the cells; the table takes ownership of the item.
void SetCell(TDlgTab& form, int row, int column, const char* text, const char* colour = "", const char* cls = "") {
  auto* item = new QTableWidgetItem(AnsiToQString(text));
  item->setData(TDlgTab::ColorRole, QString::fromLatin1(colour));
  item->setData(TDlgTab::ClassRole, QString::fromLatin1(cls));
  form.Table->setItem(row, column, item);
}

TEST(TableForm, ANewTableIsTheDefaultMarkup) {
  OnModal<TDlgTab>([](TDlgTab& form) { form.Ok->click(); });
  std::string result;
  NewTableObject(nullptr, result);
  // Each TD names its column, then its row: "<<TD: 1,0>>" is column 1 of row 0.
  EXPECT_EQ(result,
            "<<TABLE:150,300!,Left,,=@Top,>>\r\n"
            "<<TR.:>><<TD: 0,0>> <</TD>><<TD: 1,0>> <</TD>><</TR>>\r\n"
            "<<TR.:>><<TD: 0,1>> <</TD>><<TD: 1,1>> <</TD>><</TR>>\r\n"
            "<</TABLE>>");
  // Cancelled: the result as the caller gave it.
  OnModal<TDlgTab>([](TDlgTab& form) { form.Annuler->click(); });
  std::string kept = "avant";
  // After a cancel, the string passed in is left as it was.
  NewTableObject(nullptr, kept);
  EXPECT_EQ(kept, "avant");
  // Enter does not close the form.
  OnModal<TDlgTab>([](TDlgTab& form) {
    // Return must not act as the default button; the form is still shown and must be closed by
    // Annuler.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    form.Annuler->click();
  });
  NewTableObject(nullptr, kept);
}

TEST(TableForm, AnEditedTableReadsBackTheSame) {
  const std::string markup =
      "<<TABLE.liste:120,180,380!BORDER,Center,60,Titre=R\xE9sum\xE9@Middle,1,255>>\r\n"
      "<<TR.haut:>><<TD: 0,0>>a <</TD>><<TD: 1,0>>b <</TD>><<TD: 2,0@65280>>c <</TD>><</TR>>\r\n"
      "<<TR:>><<TD.g: 0,1>>d <</TD>><<TD: 1,1>><<B>>e<</B>> <</TD>><<TD.d: 2,1>>f <</TD>><</TR>>\r\n"
      "<</TABLE>>";
  OnModal<TDlgTab>([](TDlgTab& form) {
    EXPECT_EQ(form.Col->value(), 3);
    EXPECT_EQ(form.Lig->value(), 2);
    // The TABLE tag lists right edges 120,180,380, so the widths are 120, 180 - 120 = 60 and 380 -
    // 180 = 200, which header 2 shows as " L = 200".
    EXPECT_EQ(form.Table->columnWidth(1), 60);
    EXPECT_EQ(form.Table->horizontalHeaderItem(2)->text(), QStringLiteral(" L = 200"));
    EXPECT_EQ(form.Titre->text(), QStringLiteral("Titre"));
    EXPECT_TRUE(form.Pourcentage->isChecked());
    EXPECT_FALSE(form.CouleurHtml->isChecked());
    form.Ok->click();
  });
  std::string result;
  EditTableObject(nullptr, markup, result);
  // Everything read from the markup, cell colours and row and cell classes included, must be
  // written back identically.
  EXPECT_EQ(result, markup);
  // Markup without a table: the defaults.
  OnModal<TDlgTab>([](TDlgTab& form) {
    EXPECT_EQ(form.Col->value(), 2);
    EXPECT_EQ(form.Lig->value(), 2);
    form.Ok->click();
  });
  EditTableObject(nullptr, "pas de tableau", result);
  // Markup with no TABLE tag opens the default 2 by 2 table.
  EXPECT_TRUE(result.starts_with("<<TABLE:150,300!")) << result;
}

TEST(TableForm, EditingCommandsClicked) {
  TDlgTab form(nullptr);
  int asked = 0;
  int answer = mrYes;
  // Stands in for the yes/no box; "asked" counts how many times a merge is offered, and "answer"
  // decides it.
  form.confirm = [&](const std::string& text) {
    EXPECT_EQ(text, "Voulez-vous fusionner les donn\xE9" "es ?");
    ++asked;
    return answer;
  };
  // Receives the default style code built for the current cell (width 146, its text "x") and
  // returns the replacement that the form applies.
  form.styleText = [](const std::string& text) {
    EXPECT_EQ(text, "<<SCR(146,x,Arial,10,256,16,258,192,192,192,2,16,9,) >>");
    return std::string("<<SCR(146,x,Arial,12,0,1,0,255,255,255,0,16,9,)>>");
  };
  SetCell(form, 0, 0, "x", "255", "k1");
  SetCell(form, 0, 1, "y");
  SetCell(form, 1, 0, "z", "", "k3");
  SetCell(form, 1, 1, "w", "16711680", "");
  form.Table->setCurrentCell(0, 0);
  form.Style->click();
  EXPECT_EQ(CellText(form, 0, 0), "<<SCR(146,x,Arial,12,0,1,0,255,255,255,0,16,9,)>>");
  // Ligne applies the same style to the other cells of the current row, each keeping its own text;
  // Colonne does the same down the column.
  form.Ligne->click();
  EXPECT_EQ(CellText(form, 0, 1), "<<SCR(146,y,Arial,12,0,1,0,255,255,255,0,16,9,)>>");
  form.Colonne->click();
  EXPECT_EQ(CellText(form, 1, 0), "<<SCR(146,z,Arial,12,0,1,0,255,255,255,0,16,9,)>>");
  // The current cell's colour "255" is copied to the rest of its row.
  form.CopieCouleurLigne->click();
  EXPECT_EQ(form.Table->item(0, 1)->data(TDlgTab::ColorRole).toString(), QStringLiteral("255"));
  // Rows and columns inserted carry their classes with them.
  form.Table->setCurrentCell(1, 0);
  // An empty row is inserted at the current row; the old row 1 moves to row 2 and keeps class k3.
  form.InsLigne->click();
  EXPECT_EQ(form.Lig->value(), 3);
  EXPECT_EQ(CellText(form, 1, 0), "");
  EXPECT_EQ(form.Table->item(2, 0)->data(TDlgTab::ClassRole).toString(), QStringLiteral("k3"));
  form.Table->setCurrentCell(0, 0);
  // Inserting at column 0 pushes the old column 0 to column 1 with its class k1; the new column
  // has the default width of 150.
  form.InsColonne->click();
  EXPECT_EQ(form.Col->value(), 3);
  EXPECT_EQ(form.Table->item(0, 1)->data(TDlgTab::ClassRole).toString(), QStringLiteral("k1"));
  EXPECT_EQ(form.Table->horizontalHeaderItem(0)->text(), QStringLiteral(" L = 150"));
  answer = mrNo;
  // Answering No to the merge still deletes the column, without merging its texts.
  form.EffColonne->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(form.Col->value(), 2);
  // The last row deleted with "Yes": its texts join the row above.
  answer = mrNo;
  // Deleting row 1 with No leaves two rows; with Yes, the last row's texts are appended to the row
  // above, joined by CR LF, and the current row moves up to 0.
  form.Table->setCurrentCell(1, 0);
  form.EffLigne->click();
  answer = mrYes;
  form.Table->setCurrentCell(1, 1);
  form.EffLigne->click();
  EXPECT_EQ(form.Lig->value(), 1);
  EXPECT_EQ(form.Table->currentRow(), 0);
  EXPECT_EQ(form.Grid().Cell(0, 1).Text,
            "<<SCR(146,y,Arial,12,0,1,0,255,255,255,0,16,9,)>>\r\nw");
  // The last row and the last column are never deleted.
  form.EffLigne->click();
  EXPECT_EQ(form.Lig->value(), 1);
  form.Col->setValue(1);
  form.EffColonne->click();
  EXPECT_EQ(form.Col->value(), 1);
  // The column spin stops at 101; insertion at 32.
  form.Col->setValue(500);
  // The spin box clamps 500 to 101 columns.
  EXPECT_EQ(form.Table->columnCount(), 101);
  form.Col->setValue(32);
  // At 32 columns, InsColonne adds nothing.
  form.InsColonne->click();
  EXPECT_EQ(form.Table->columnCount(), 32);
  // Widths.
  form.Table->setCurrentCell(0, 3);
  form.Largeur->setValue(90);
  EXPECT_EQ(form.Table->columnWidth(3), 90);
  // MemeLargeur gives the current width (90, from column 3) to the columns after it, up to column
  // 31, and updates their headers; column 2 to its left keeps 150.
  form.MemeLargeur->click();
  EXPECT_EQ(form.Table->columnWidth(31), 90);
  EXPECT_EQ(form.Table->columnWidth(2), 150);
  EXPECT_EQ(form.Table->horizontalHeaderItem(31)->text(), QStringLiteral(" L = 90"));
}

TEST(TableForm, ImportAndTitles) {
  TempDir dir;
  const std::string csv = dir / "donnees.csv";
  // Fields are split on ";", so "Pomme;;3" gives three columns with an empty middle cell, and the
  // widest line sets the column count.
  std::ofstream(csv, std::ios::binary) << "Nom;Prix\r\nPomme;;3\r\nPoire;2\r\n";
  TDlgTab form(nullptr);
  std::string shown;
  form.showMessage = [&shown](const std::string& text) { shown = text; };
  // A file that does not exist leaves the table as it was.
  form.Fichier->setText(AnsiToQString(dir / "absent.csv"));
  form.Importer->click();
  EXPECT_EQ(form.Col->value(), 2) << "a missing file: nothing";
  form.Fichier->setText(AnsiToQString(csv));
  form.Importer->click();
  EXPECT_EQ(form.Col->value(), 3);
  EXPECT_EQ(form.Lig->value(), 3);
  EXPECT_EQ(CellText(form, 1, 2), "3");
  EXPECT_EQ(CellText(form, 1, 1), "");
  EXPECT_EQ(shown, "");
  // 120 separators make 121 fields, more than the 101-column limit: a message naming 101 is shown
  // and the table keeps its 3 columns.
  std::ofstream(csv, std::ios::binary) << std::string(120, ';') << "\r\n";
  form.Importer->click();
  EXPECT_NE(shown.find("101"), std::string::npos) << shown;
  EXPECT_EQ(form.Col->value(), 3);
  // A title that would cut the code: a message and the form stays.
  form.Titre->setText(QStringLiteral("a=b"));
  shown.clear();
  form.show();
  // The "=" would cut the TABLE code, so Ok only shows a message and leaves the form open.
  form.Ok->click();
  EXPECT_FALSE(shown.empty());
  EXPECT_TRUE(form.isVisible());
}

TEST(TableForm, PersonalColoursAreWrittenAfterOkOnly) {
  TempDir dir;
  const std::string path = dir / "varnel.ini";
  std::ofstream(path, std::ios::binary) << "[Couleurs personnelles]\r\nColorA=FFFFFF\r\n";
  auto ini = std::make_unique<TIniFile32>(path);
  // The application INI is process-wide; it is reset at the end, before the file object is
  // destroyed.
  SetAppIni(ini.get());
  const std::string before = FileBytes(path);
  auto pick = [](TDlgTab& form, QPushButton* close) {
    form.chooseColour = [&form](TColor& color) {
      // The picker writes ColorB into the form's in-memory custom colours; the INI itself must
      // change only when Ok closes the form.
      form.CustomColours.SetValues("ColorB", "123456");
      color = 0x0000FF;
      return true;
    };
    form.ChoixCouleur->click();
    // Choosing a personal colour unchecks the HTML-colour box.
    EXPECT_FALSE(form.CouleurHtml->isChecked());
    close->click();
  };
  OnModal<TDlgTab>([&pick](TDlgTab& form) { pick(form, form.Annuler); });
  std::string result;
  NewTableObject(nullptr, result);
  EXPECT_EQ(result, "");
  EXPECT_EQ(FileBytes(path), before) << "cancel writes nothing";
  OnModal<TDlgTab>([&pick](TDlgTab& form) { pick(form, form.Ok); });
  NewTableObject(nullptr, result);
  // The chosen colour 0x0000FF is written as 255, the last field of the TABLE tag.
  EXPECT_NE(result.find("Top,,255>>"), std::string::npos) << result;
  TIniFile32 written(path);
  EXPECT_EQ(written.ReadString("Couleurs personnelles", "ColorB", ""), "123456");
  SetAppIni(nullptr);
}

}  // namespace

namespace {

// Both forms as an author first sees them, filled a little; saved as pictures
// when VARNEL_SHOT_DIR names a folder (to look at them under a real display).
TEST(TableForm, FormsDrawTheirPages) {
  TDlgTab table(nullptr);
  SetCell(table, 0, 0, "Nom");
  SetCell(table, 0, 1, "Prix", "65535", "");
  SetCell(table, 1, 0, "Pomme");
  SetCell(table, 1, 1, "2,50");
  table.Table->setCurrentCell(1, 1);
  table.show();
  const QImage first = table.grab().toImage();
  EXPECT_FALSE(first.isNull());
  table.Pages->setCurrentIndex(3);  // "Apercu": the table drawn by the topic renderer
  // Draws the table into ApercuImage; the page is selected first.
  table.ShowPreview();
  const QPixmap preview = table.ApercuImage->pixmap();
  ASSERT_FALSE(preview.isNull());
  EXPECT_GT(preview.width(), 0);
  const char* shots = std::getenv("VARNEL_SHOT_DIR");
  // Pictures are saved only when the variable names a non-empty path.
  if (shots != nullptr && *shots != '\0') {
    first.save(QString::fromLocal8Bit(shots) + "/table_form.png");
    table.grab().save(QString::fromLocal8Bit(shots) + "/table_preview.png");
  }
}

}  // namespace

namespace {

TEST(TableForm, StyleOpensTheSpecialTextForm) {
  TDlgTab form(nullptr);
  SetCell(form, 0, 0, "Titre");
  form.Table->setCurrentCell(0, 0);
  // With no styleText callback set, Style opens the real special text form on the cell, preset to
  // width 146, the cell's text and bold.
  OnModal<TDlgScrol>([](TDlgScrol& scr) {
    EXPECT_EQ(scr.Largeur->value(), 146);
    EXPECT_EQ(scr.Texte->toPlainText(), QStringLiteral("Titre"));
    EXPECT_TRUE(scr.Gras->isChecked());
    scr.Italique->setChecked(true);
    scr.Valider->click();
  });
  form.Style->click();
  // Checking Italique changes the style field from 256 (the default code seen above) to 257;
  // everything else stays at the cell defaults.
  EXPECT_EQ(CellText(form, 0, 0), "<<SCR(146,Titre,Arial,10,257,16,258,192,192,192,2,16,9,)>>");
  OnModal<TDlgScrol>([](TDlgScrol& scr) { scr.Annuler->click(); });
  // A cancelled form leaves the cell's code unchanged.
  form.Style->click();
  EXPECT_EQ(CellText(form, 0, 0), "<<SCR(146,Titre,Arial,10,257,16,258,192,192,192,2,16,9,)>>");
}

}  // namespace

namespace {

TEST(TableForm, CellContentsAreEditedInTheSourceEditor) {
  TDlgTab form(nullptr);
  SetCell(form, 1, 1, "ligne 1\nligne 2");
  form.Table->setCurrentCell(1, 1);
  std::string given;
  // The editor receives the cell's text with each line break written as CR LF; returning true
  // stores what it leaves in the string.
  form.editText = [&given](std::string& text) {
    given = text;
    text += "\r\n<<B>>fin<</B>>";
    return true;
  };
  form.EditerContenu->click();
  EXPECT_EQ(given, "ligne 1\r\nligne 2");
  EXPECT_EQ(form.Grid().Cell(1, 1).Text, "ligne 1\r\nligne 2\r\n<<B>>fin<</B>>");
  // When the editor returns false, the cell keeps its text, even though the callback could have
  // changed it.
  form.editText = [](std::string&) { return false; };
  form.EditerContenu->click();
  EXPECT_EQ(form.Grid().Cell(1, 1).Text, "ligne 1\r\nligne 2\r\n<<B>>fin<</B>>");
}

}  // namespace
