/*
 * Gathers helpers the forms share: window opacity, the line editor a grid opens in place, text and
 * font measures, caret placement in a QScintilla editor, and folder and colour choosers parented
 * to the main window's dialog parent. Text crossing to and from Qt goes through the Ansi
 * conversions. The colour chooser reads the last colour, number base and personal colours from the
 * application settings before the dialog opens, and writes them back only after the dialog is
 * accepted.
 */
#include "services/windows/window_routines.h"

#include <QDialog>
#include <QKeyEvent>

#include "platform/scintilla/qscintilla.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <filesystem>

#include "services/windows/main_window_commands.h"
#include "objects/dialogs/colour_dialog.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"

// Opacity needs a GUI application; under a core-only application this reports that it is not
// available.
bool IsWindowAlphaAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

bool SetWindowAlpha(QWidget* widget, int alpha) {
  if (widget == nullptr || !IsWindowAlphaAvailable()) return false;
  // Alpha is a 0..255 value, clamped to that range and applied to the top-level window; for
  // example, 128 gives an opacity of about 0.502.
  widget->window()->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
  return true;
}

QLineEdit* FindGridInplaceEditor(QAbstractItemView* grid) {
  if (grid == nullptr) return nullptr;
  // An open editor is a child of the viewport; a closed one is hidden before
  // it goes.
  for (QObject* child : grid->viewport()->children()) {
    auto* edit = qobject_cast<QLineEdit*>(child);
    if (edit != nullptr && !edit->isHidden()) return edit;
  }
  return nullptr;
}

std::string GetGridEditorText(QAbstractItemView* grid) {
  const QLineEdit* edit = FindGridInplaceEditor(grid);
  return edit != nullptr ? QStringToAnsi(edit->text()) : std::string();
}

bool SetGridEditorSelText(QAbstractItemView* grid, const std::string& text) {
  QLineEdit* edit = FindGridInplaceEditor(grid);
  if (edit == nullptr) return false;
  edit->insert(AnsiToQString(text));
  return true;
}

QSize MeasureText(const std::string& text, const QFont* font) {
  // Without a font, the application font is used. The empty QRect with TextExpandTabs measures the
  // text unwrapped, with tabs expanded.
  const QFontMetrics metrics(font != nullptr ? *font : QGuiApplication::font());
  return metrics.boundingRect(QRect(), Qt::TextExpandTabs, AnsiToDisplayQString(text)).size();
}

int GetFontDescent(const QFont& font) { return QFontMetrics(font).descent(); }

int PointsToPixels(int points) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Converts points to pixels at the screen's logical vertical DPI (96 without a screen), rounding
  // half away from zero. For example, 10 points at 96 DPI give (960 + 36) / 72 = 13, and -10 gives
  // -13.
  const long long dpi = screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
  const long long product = static_cast<long long>(points) * dpi;
  return static_cast<int>(product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72));
}

void GotoMemoPosition(QsciScintilla* editor, int column, int line) {
  if (editor == nullptr || !editor->isVisible()) return;
  editor->setFocus();
  // Line and column come in 1-based and are made 0-based, with anything below 1 going to the first
  // line or column.
  const int l = std::max(line - 1, 0);
  editor->setCursorPosition(l, std::max(column - 1, 0));
  editor->ensureLineVisible(l);
  editor->ensureCursorVisible();
}

void RefreshListBoxSelection(QListWidget* list) {
  if (list == nullptr) return;
  const int current = list->currentRow();
  // Moving the current row away and back makes the list change its current row twice and land
  // where it was. With row 0 current, the detour goes through row 1.
  list->setCurrentRow(current == 0 ? 1 : 0);
  list->setCurrentRow(current);
}

std::string GetEditorSelText() {
  TMainWindowCommands& main = MainWindowCommands();
  QsciScintilla* page = main.SourceEditor();
  // The selection is returned only while TopicView() is 0; in any other view the result is empty.
  if (page == nullptr || main.TopicView() != 0) return {};
  return QStringToAnsi(page->selectedText());
}

bool SelectFolder(std::string& folder) {
  QFileDialog dialog(MainWindowCommands().DialogParent());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (!folder.empty()) dialog.setDirectory(QString::fromStdU16String(FsPath(folder).u16string()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const std::filesystem::path chosen(dialog.selectedFiles().first().toStdU16String());
  // The chosen folder comes back with a trailing delimiter. A cancelled dialog leaves `folder`
  // unchanged.
  folder = IncludeTrailingPathDelimiter(AnsiPath(chosen));
  return true;
}

namespace {
// The outline of the last-colour swatch: 64 darker on each channel.
TColor Darker64(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return RGB(std::max(GetRValue(rgb) - 64, 0), std::max(GetGValue(rgb) - 64, 0), std::max(GetBValue(rgb) - 64, 0));
}

const char kConfig[] = "CONFIG";
const char kPersonalColours[] = "Couleurs personnelles";
}  // namespace

bool ChooseColor(TColor& color) {
  TIniFile32* ini = GetAppIni();
  TkaskColor dialog(MainWindowCommands().DialogParent());
  // Without a settings file, the last colour is 0 and decimal display is on.
  const TColor last = ini != nullptr ? ini->ReadInteger(kConfig, "lastcolor", 0) : 0;
  dialog.SetPreviousColor(last, Darker64(last));
  dialog.SetDecimal(ini != nullptr ? ini->ReadBool(kConfig, "decimalcolor", true) : true);
  TStringList personal;
  if (ini != nullptr) ini->ReadSectionValues(kPersonalColours, personal);
  dialog.LoadCustomColors(personal);
  dialog.SetColor(color);
  if (!dialog.Execute()) return false;
  color = dialog.GetColor();
  if (ini != nullptr) {
    // One rewrite of the file for all the settings, not one per key.
    const bool autoSave = ini->AutoSave;
    ini->AutoSave = false;
    ini->WriteInteger(kConfig, "lastcolor", color);
    ini->WriteBool(kConfig, "decimalcolor", dialog.GetDecimal());
    for (int i = 0; i < dialog.CustomColors.Count(); ++i) {
      const std::string value = dialog.CustomColors.ValueFromIndex(i);
      // Custom colours with an empty value are skipped rather than written.
      if (!value.empty()) ini->WriteString(kPersonalColours, dialog.CustomColors.Names(i), value);
    }
    ini->AutoSave = autoSave;
    if (autoSave) ini->UpdateFile();
  }
  return true;
}

void UseSegoeUIFont(QWidget*) {}

bool CloseDialogOnEnterOrEscape(QDialog* dialog, QKeyEvent* event) {
  if (dialog == nullptr || event == nullptr) return false;
  // Return and Enter both close the dialog with the result 1, and Escape with 2. The event counts
  // as handled only for these keys.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    dialog->done(1);
    return true;
  }
  if (event->key() == Qt::Key_Escape) {
    dialog->done(2);
    return true;
  }
  return false;
}
