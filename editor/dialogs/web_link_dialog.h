#pragma once
// The web link dialog: the address of a page or an e-mail address, with the
// window and class of an HTML link, and the history of the addresses typed.
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

class TDlgLienInternet : public QDialog {
 public:
  TDlgLienInternet(QWidget* owner, const std::string& suggested, bool forHtml);

  QLabel* thecaption = nullptr;
  QToolButton* fermer = nullptr;
  QComboBox* AdresseInternet = nullptr;
  QRadioButton* Web = nullptr;
  QRadioButton* Mail = nullptr;
  QTabWidget* Pages = nullptr;
  QWidget* Html = nullptr;
  QComboBox* titre = nullptr;
  QComboBox* css = nullptr;
  QPushButton* Trier = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Annuler = nullptr;

  std::string Address() const;
  // Records the address in the history (first when new) and writes it back.
  void RememberAddress();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::string suggested_;
  std::vector<std::string> history_;
  QPoint from_;
};

// The macro "EF(" address ")" and, for HTML, the link's extras ("^" window,
// "¨" class); false (macro empty, extras as they were) when cancelled.
bool EditWebLink(QWidget* owner, const std::string& suggested, bool forHtml, std::string& macro, std::string& extras);
// The address, with the window name and the class (the class only when one
// is chosen); empty, and both as they were, when cancelled.
std::string EditWebLinkTarget(const std::string& suggested, std::string& css, std::string& window);
