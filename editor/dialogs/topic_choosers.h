#pragma once
// The alphabetical topic chooser: the titles of the outline in a list, a
// search field and "Suivant", the list sorted or in outline order.
#include <QDialog>
#include <string>
#include <vector>

#include "services/windows/caption_bar.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TOutline;

class TFindRubrique : public QDialog {
 public:
  // `titles` in outline order.
  TFindRubrique(QWidget* owner, std::vector<std::string> titles);

  QLabel* thecaption = nullptr;
  QLineEdit* recherche = nullptr;
  QListWidget* liste = nullptr;
  QCheckBox* trier = nullptr;
  QPushButton* suivant = nullptr;
  QPushButton* valider = nullptr;
  QPushButton* annuler = nullptr;
  QToolButton* fermer = nullptr;

  // Searches for the field's text from the entry `from` on (wrapping to the
  // first after the end): selects the first entry whose lower-cased title
  // holds it. False (selection unchanged) when none does.
  bool SearchFrom(int from);
  // "Suivant": from the entry after the last hit.
  void FindNext();
  // Refills the list from the titles, sorted or in outline order.
  void SetSorted(bool sorted);
  // The selected title; '' when none.
  std::string Chosen() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::vector<std::string> titles_;  // the second list: the outline order
  int lastHit_ = -1;
  TCaptionDrag drag_;
};

// Shows the chooser on `titles` (the outline's, root excluded); the chosen
// title, '' when cancelled or nothing is selected.
std::string ChooseTopic(QWidget* owner, const std::vector<std::string>& titles);
// The same on an outline: every entry from the second on (the root is not listed).
std::string ChooseTopic(QWidget* owner, const TOutline& outline);
// The same, captioned "Référencer une rubrique popup", on the popup topics of
// the outline only (sorted or not, the list keeps to them).
std::string ChoosePopupTopic(QWidget* owner, const TOutline& outline);
