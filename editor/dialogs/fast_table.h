#pragma once
// The quick table: a 6 × 6 grid under a table button; the cell clicked gives
// the table's size. "Avancée..." (or the manual size entry, shown when a
// caller hides that button) asks for the full table command.
#include <QDialog>
#include <array>

class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFastTable : public QDialog {
 public:
  explicit TFastTable(QWidget* owner);

  std::array<QFrame*, 36> FlatPanels{};  // FlatPanel1 … FlatPanel36
  QPushButton* Button1 = nullptr;  // "Avancée..."
  QPushButton* Button2 = nullptr;  // "Annuler"
  QLineEdit* ecol = nullptr;
  QLineEdit* elig = nullptr;
  QToolButton* Valider = nullptr;
  int RowIndex = 0;
  int ColumnIndex = 0;

  // The mouse over panel k (from 0): the block up to it is coloured.
  void Hover(int k);
  // Whether panel k shows as part of the block.
  bool Marked(int k) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};
