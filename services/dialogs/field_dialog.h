#pragma once
// TDlgChamp (" Champ"): the choice of a field to insert into a topic. The page
// "Caculés" lists the computed fields; the page "Chaînes" lists the project's
// user strings and edits them ("Ajouter", "Modifier", "Supprimer"). OK gives
// the field's markup.
#include <QDialog>
#include <string>
#include <vector>

#include "services/windows/caption_bar.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class TStringList;

class TDlgChamp : public QDialog {
 public:
  // `values` is the project's list of user strings, edited in place;
  // `topicChain` the topic on show, then each of its parents (topic names),
  // through which a name beginning with "@" finds its value.
  TDlgChamp(QWidget* owner, TStringList& values, std::vector<std::string> topicChain);
  ~TDlgChamp() override;

  QToolButton* aide = nullptr;
  QTabWidget* pages = nullptr;
  QListWidget* Champ = nullptr;
  QListWidget* chaines = nullptr;
  QLineEdit* nom = nullptr;
  QLineEdit* valeur = nullptr;
  QCheckBox* link = nullptr;
  QPushButton* ajouter = nullptr;
  QPushButton* modifier = nullptr;
  QPushButton* supprimer = nullptr;
  QPushButton* okButton = nullptr;

  // The markup of the chosen field: the computed field's code, or "[#$" and
  // the string's name; '' when nothing is chosen.
  std::string Markup() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void FillStrings();
  void StringChosen();
  void Store(bool replace);
  std::string Key() const;

  TStringList& values_;
  std::vector<std::string> chain_;
  TCaptionBar bar_;
  TCaptionDrag drag_;
  bool pushedHelp_ = false;
};

// Shows the field dialog over the project's user strings (the project data's
// list) for the topic on show. True on OK with a field chosen, `markup` then
// holding its markup; false with `markup` emptied otherwise.
bool ChooseFieldDialog(QWidget* owner, std::string& markup);
