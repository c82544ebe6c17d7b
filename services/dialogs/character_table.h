#pragma once
// TFEntityNumber ("Table unicode"): a table of 64 Unicode characters from a
// chosen start, named ranges to jump to (kept in the application INI), and a
// composing area that each clicked character is appended to. "Insérer la
// sélection" (Enter) hands the composed text back; Escape gives up.
#include <QDialog>
#include <QString>
#include <vector>

#include "services/toolbox/user_fields.h"

class QComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTextEdit;
class QWidget;
class TIniFile32;

class TFEntityNumber : public QDialog {
 public:
  // The ranges come from the INI's "Unicode Map" (the defaults when it holds
  // none) and go back there when the form closes; without an INI the defaults
  // are shown and nothing is written.
  TFEntityNumber(QWidget* owner, TIniFile32* ini);

  QComboBox* plage = nullptr;
  QPushButton* save = nullptr;
  QPushButton* erase = nullptr;
  QSpinBox* entity = nullptr;
  QWidget* pn_table = nullptr;
  QTableWidget* table = nullptr;
  QWidget* pn_saisie = nullptr;
  QTextEdit* saisie = nullptr;

  // The code point shown in a cell (row and column from 0).
  int CodeAt(int row, int column) const;
  // The ranges as the combo holds them, in its (sorted) order.
  std::vector<TUnicodeRange> Ranges() const;
  // The composed text.
  QString Composed() const;

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void DrawTable();
  void CellClicked(int row, int column);
  void AddRange(const TUnicodeRange& range);
  void RangeChosen(int index);
  void SaveRange();
  void EraseRange();
  void NameChanged(const QString& text);

  TIniFile32* ini_;
  bool closed_ = false;
};

// Shows the character table. On "Insérer la sélection" with a composed text:
// that text goes to the clipboard as Unicode text and into `text`, and the
// answer is true; otherwise false, with `text` emptied.
bool ChooseUnicodeChar(QWidget* owner, QString& text);
