/*
 * Tests the window helper routines against real Qt widgets, with no user involved. The colour and
 * folder choosers are answered by a zero-delay timer that finds the active modal dialog. The grid
 * editor, list box, text measuring, source editor and translucency helpers are called directly on
 * widgets each test builds. For the colour tests, a scoped holder installs an in-memory
 * application INI, so the text the chooser reads and writes back can be checked.
 */
#include "services/windows/window_routines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "common/test_support.h"
#include "fake_main_window.h"
#include "objects/dialogs/colour_dialog.h"
#include "platform/scintilla/qscintilla.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"

namespace {
// Runs `answer` on the modal dialog once it is shown.
template <typename Dialog>
void AnswerDialog(std::function<void(Dialog*)> answer) {
  // The single shot fires only when the event loop runs, which is inside the modal loop of the
  // routine under test. So it must be queued before the call that opens the dialog.
  QTimer::singleShot(0, [answer] {
    // When no modal widget is active, or it has another type, the cast gives null. ASSERT_NE then
    // returns from the lambda only, not from the test.
    auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(dialog);
  });
}

// An application INI in memory, given to the routines for one test.
class WithAppIni {
 public:
  // The INI is filled before it is installed, so the routines never see it half loaded.
  explicit WithAppIni(const std::string& text) {
    ini.SetText(text);
    SetAppIni(&ini);
  }
  // Installing nullptr on destruction means a test that fails midway still leaves no INI behind
  // for the next one.
  ~WithAppIni() { SetAppIni(nullptr); }
  TIniFile32 ini{""};
};
}  // namespace

TEST(ChooseColor, ConfirmedWritesTheSettingsBack) {
  // ColorB is left blank on purpose, so the write-back can be checked around a missing personal
  // colour.
  WithAppIni app(
      "[CONFIG]\r\nlastcolor=255\r\ndecimalcolor=0\r\n"
      "[Couleurs personnelles]\r\nColorA=FF0000\r\nColorB=\r\nColorC=00FF00\r\n");
  TColor shown = -1;
  TColor firstPersonal = -1;
  TColor previous = -1;
  AnswerDialog<TkaskColor>([&](TkaskColor* dialog) {
    shown = dialog->GetColor();
    firstPersonal = dialog->Perso[0]->Colour();
    previous = dialog->Precedente->Colour();
    EXPECT_FALSE(dialog->GetDecimal());
    dialog->SetColor(RGB(1, 2, 3));
    // Done with 1 counts as a confirmation here, while done with 2 at the cancel test counts as a
    // refusal; this follows from the results checked after each call.
    dialog->done(1);
  });
  TColor color = RGB(10, 20, 30);
  ASSERT_TRUE(ChooseColor(color));
  EXPECT_EQ(shown, RGB(10, 20, 30));
  EXPECT_EQ(firstPersonal, RGB(0, 0, 255));  // the value is blue, green, red
  // The "previous" swatch shows the lastcolor key as read, 255, before the confirmed colour
  // replaces it.
  EXPECT_EQ(previous, 255);
  EXPECT_EQ(color, RGB(1, 2, 3));
  EXPECT_EQ(app.ini.ReadInteger("CONFIG", "lastcolor", -1), RGB(1, 2, 3));
  EXPECT_EQ(app.ini.ReadString("CONFIG", "decimalcolor", ""), "0");
  // The personal colours come back exactly as they were read, blank entry included.
  EXPECT_EQ(app.ini.ReadString("Couleurs personnelles", "ColorA", ""), "FF0000");
  EXPECT_EQ(app.ini.ReadString("Couleurs personnelles", "ColorC", ""), "00FF00");
}

TEST(ChooseColor, CancelledChangesNothing) {
  const std::string text = "[CONFIG]\r\nlastcolor=255\r\n";
  WithAppIni app(text);
  AnswerDialog<TkaskColor>([](TkaskColor* dialog) {
    EXPECT_TRUE(dialog->GetDecimal());  // the default
    dialog->SetColor(RGB(1, 2, 3));
    dialog->done(2);
  });
  TColor color = RGB(10, 20, 30);
  EXPECT_FALSE(ChooseColor(color));
  EXPECT_EQ(color, RGB(10, 20, 30));
  // Comparing the whole text shows that a cancel writes nothing at all, not even lastcolor.
  EXPECT_EQ(app.ini.GetText(), text);
}

// No INI is installed here, yet the chooser still opens and hands back the confirmed colour.
TEST(ChooseColor, WithoutApplicationIni) {
  AnswerDialog<TkaskColor>([](TkaskColor* dialog) {
    dialog->SetColor(RGB(7, 8, 9));
    dialog->done(1);
  });
  TColor color = 0;
  EXPECT_TRUE(ChooseColor(color));
  EXPECT_EQ(color, RGB(7, 8, 9));
}

TEST(SelectFolder, ConfirmedAndCancelled) {
  TempDir dir;
  std::string folder = dir.Path();
  AnswerDialog<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_FALSE(SelectFolder(folder));
  EXPECT_EQ(folder, dir.Path());

  // Starting from "/" ensures the accepted folder can only come from the directory the dialog was
  // set to.
  folder = "/";
  AnswerDialog<QFileDialog>([&dir](QFileDialog* dialog) {
    dialog->setDirectory(QString::fromStdString(dir.Path()));
    // QFileDialog's own accept is not public, so it is called through the QDialog pointer; virtual
    // dispatch still runs the file dialog's version.
    static_cast<QDialog*>(dialog)->accept();
  });
  ASSERT_TRUE(SelectFolder(folder));
  EXPECT_EQ(folder, dir.Path());
}

TEST(GridEditor, TextOfTheCellBeingEdited) {
  QTableWidget grid(2, 2);
  grid.setItem(0, 1, new QTableWidgetItem("cellule"));
  grid.show();
  // Before any cell is edited there is no in-place editor: the text is empty and setting the
  // selection fails. A null grid is accepted too.
  EXPECT_EQ(FindGridInplaceEditor(&grid), nullptr);
  EXPECT_EQ(GetGridEditorText(&grid), "");
  EXPECT_FALSE(SetGridEditorSelText(&grid, "x"));
  EXPECT_EQ(FindGridInplaceEditor(nullptr), nullptr);

  grid.editItem(grid.item(0, 1));
  QLineEdit* edit = FindGridInplaceEditor(&grid);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetGridEditorText(&grid), "cellule");
  // The first four characters, "cell", are selected and replaced, so only "ule" of the old text
  // remains.
  edit->setSelection(0, 4);
  EXPECT_TRUE(SetGridEditorSelText(&grid, "\xE9t\xE9"));
  EXPECT_EQ(GetGridEditorText(&grid), "\xE9t\xE9ule");
}

TEST(ListBox, RefreshSelectionVisitsAnotherItemFirst) {
  RefreshListBoxSelection(nullptr);
  QListWidget list;
  list.addItems({"a", "b", "c"});
  std::vector<int> rows;
  QObject::connect(&list, &QListWidget::currentRowChanged, [&rows](int row) { rows.push_back(row); });
  list.setCurrentRow(2);
  // Clearing here drops the signal from setting up the row, so only the refresh's own changes are
  // recorded.
  rows.clear();
  RefreshListBoxSelection(&list);
  // From row 2 the refresh visits row 0 and then returns. From row 0 (checked at 459) it visits
  // row 1. Setting the same row again would emit no change, so the detour is what makes listeners
  // run.
  EXPECT_EQ(rows, (std::vector<int>{0, 2}));
  list.setCurrentRow(0);
  rows.clear();
  RefreshListBoxSelection(&list);
  EXPECT_EQ(rows, (std::vector<int>{1, 0}));
}

TEST(TextMeasure, LinesTabsAndPoints) {
  QFont font("Monospace", 12);
  const QSize one = MeasureText("ab", &font);
  EXPECT_GT(one.width(), 0);
  EXPECT_GT(one.height(), 0);
  EXPECT_GT(MeasureText("a\tb", &font).width(), one.width());
  const QSize two = MeasureText("ab\r\nab", &font);
  EXPECT_EQ(two.width(), one.width());
  // Two lines are required to be more than one and a half single lines high, which allows for line
  // spacing without asking for exactly double.
  EXPECT_GT(two.height(), one.height() * 3 / 2);
  EXPECT_GT(MeasureText("ab", nullptr).height(), 0);
  EXPECT_GT(GetFontDescent(font), 0);

  const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
  // 72 points make one inch, so the result is the screen's logical dots per inch.
  EXPECT_EQ(PointsToPixels(72), dpi);
  EXPECT_EQ(PointsToPixels(0), 0);
  EXPECT_EQ(PointsToPixels(-9), -PointsToPixels(9));
  // The exact values are checked only at 96 dpi: 12 * 96 / 72 = 16 and 9 * 96 / 72 = 12.
  if (dpi == 96) {
    EXPECT_EQ(PointsToPixels(12), 16);
    EXPECT_EQ(PointsToPixels(8), 11);  // 10.67 rounds up
    EXPECT_EQ(PointsToPixels(9), 12);
  }
}

TEST(SourceEditor, CaretAndSelection) {
  QsciScintilla editor;
  editor.setText("first\nsecond line\nthird");
  GotoMemoPosition(&editor, 3, 2);  // hidden: nothing moves
  int line = -1, index = -1;
  editor.getCursorPosition(&line, &index);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(index, 0);
  GotoMemoPosition(nullptr, 1, 1);

  editor.show();
  GotoMemoPosition(&editor, 3, 2);
  editor.getCursorPosition(&line, &index);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(index, 2);

  // The selection of the main window's source editor, while its page shows.
  EXPECT_EQ(GetEditorSelText(), "");
  QTabWidget pages;
  pages.addTab(new QWidget, "Source");
  pages.addTab(new QWidget, "Aperçu");
  TFakeMainWindow window;
  TInstalled<TMainWindowCommands> installed(MainWindowCommands, SetMainWindowCommands, &window);
  window.Source = &editor;
  window.Views = &pages;
  editor.setSelection(1, 0, 1, 6);
  EXPECT_EQ(GetEditorSelText(), "second");
  // With the second tab current, the source page is not showing, so the selection is not reported.
  pages.setCurrentIndex(1);
  EXPECT_EQ(GetEditorSelText(), "");
}

TEST(WindowAlpha, Translucency) {
  EXPECT_TRUE(IsWindowAlphaAvailable());
  EXPECT_FALSE(SetWindowAlpha(nullptr, 128));
  QWidget window;
  auto* child = new QWidget(&window);
  // A child passes its alpha to its top-level window: 51 / 255 gives 0.2.
  EXPECT_TRUE(SetWindowAlpha(child, 51));
  EXPECT_NEAR(window.windowOpacity(), 0.2, 0.01);
  // 400 is above 255, and the opacity stays at full, 1.0.
  EXPECT_TRUE(SetWindowAlpha(&window, 400));
  EXPECT_NEAR(window.windowOpacity(), 1.0, 0.01);
}
