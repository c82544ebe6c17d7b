#pragma once
// The properties of a link under the caret of the source editor: a jump to a
// topic (JMP) or a link that runs macros (MCR). Each dialog takes the code and
// returns the new one; "Supprimer" returns empty text (the caller then puts
// the plain text back) and cancelling returns the code unchanged.
#include <QDialog>
#include <array>
#include <string>

#include "services/toolbox/link_dialog_codes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class TFormPropLien : public QDialog {
 public:
  TFormPropLien(QWidget* owner, const std::string& code);

  QLineEdit* intitule = nullptr;
  QLineEdit* cible = nullptr;
  QCheckBox* CheckEtat = nullptr;
  QTabWidget* Pages = nullptr;
  QCheckBox* standard = nullptr;
  QComboBox* css = nullptr;
  std::array<QPushButton*, 4> Colours{};  // couleur1, couleur2, back1, Back2
  QLabel* Apercu = nullptr;
  QToolButton* Picture = nullptr;  // "..."
  QPushButton* Parcourir = nullptr;
  QPushButton* Fonte = nullptr;
  QPushButton* Copier = nullptr;
  QPushButton* Supprimer = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Annuler = nullptr;

  // The link as the fields show it.
  TJmpLink Link() const;
  std::string Result() const { return result_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowCaption();
  void Accept();
  TJmpLink link_;
  std::string given_;
  std::string result_;
};
std::string EditLinkProperties(QWidget* owner, const std::string& code);

class TFormPropMac : public QDialog {
 public:
  TFormPropMac(QWidget* owner, const std::string& code);

  QLabel* thecaption = nullptr;
  QToolButton* fermer = nullptr;
  QLineEdit* intitule = nullptr;
  QToolButton* btIntitule = nullptr;
  QToolButton* eTrad = nullptr;
  QLineEdit* cible = nullptr;
  QToolButton* btCible = nullptr;
  QPushButton* Editeur = nullptr;
  QComboBox* css = nullptr;
  QCheckBox* newwin = nullptr;
  QLineEdit* titre = nullptr;
  QLabel* reftitre = nullptr;
  QCheckBox* CheckEtat = nullptr;  // on a page that is not shown
  QPushButton* Supprimer = nullptr;
  QPushButton* Copier = nullptr;
  QPushButton* Valider = nullptr;

  TMcrLink Link() const;
  std::string Result() const { return result_; }
  // The title of the topic that the macro text designates ("@" id), shown in `reftitre`.
  void ShowReferredTitle();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  TMcrLink link_;
  std::string given_;
  std::string result_;
  std::string referred_;
  QPoint from_;
};
std::string EditMacroLinkProperties(QWidget* owner, const std::string& code);
