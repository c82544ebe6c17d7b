#pragma once
// TDlgBmpDLL ("Bitmaps d'Varnel - Cliquez pour choisir"): the chooser of the
// system's own numbered glyphs, on three pages ("Mini", "Moyen",
// "Textures") switched by a tab set under them. A release on a page's
// picture selects the cell under the pointer and shows it in "Image
// choisie :"; OK gives its number, 0 when none was chosen.
#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

// One page's picture: the glyphs in their cells.
class TGlyphSheet : public QWidget {
 public:
  TGlyphSheet(QWidget* parent, int page);
  int Page() const { return page_; }
  // The page's picture, made once per run.
  static const QImage& Picture(int page);
  std::function<void(int number)> chosen;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int page_;
};

class TDlgBmpDLL : public QDialog {
 public:
  explicit TDlgBmpDLL(QWidget* owner);

  // The chosen number, 0 when none.
  int Selected() const { return selected_; }
  // Shows the chooser modally: the chosen number on OK, else 0.
  int Execute();

  QStackedWidget* Pages = nullptr;
  TGlyphSheet* Sheets[3] = {};
  QTabBar* Onglets = nullptr;
  QLabel* Choisie = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Annuler = nullptr;

 private:
  void Choose(int number);
  int selected_ = 0;
};
