#pragma once
// TDlgInput: the one-line input dialog that many commands share: a caption
// bar that drags the dialog, an optional help icon, a prompt, the edit, the
// check box "Marquer comme nouveauté" (shown when the text given is "!") and
// "Ok". Enter accepts, Escape and "X" cancel.
#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TDlgInput : public QDialog {
 public:
  explicit TDlgInput(QWidget* owner);

  QLabel* thecaption = nullptr;
  QToolButton* aide = nullptr;
  QToolButton* closeButton = nullptr;
  QLabel* Invite = nullptr;
  QLineEdit* Texte = nullptr;
  QCheckBox* news = nullptr;
  QPushButton* okButton = nullptr;
  // The help page the help icon shows; '' hides the icon.
  std::string HelpPage;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The edit takes the keyboard once the dialog is on screen.
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QPoint dragFrom_;
  bool dragging_ = false;
};

// Shows TDlgInput with the caption, the prompt, the help page (or '') and the
// edit's maximum length. With `text` exactly "!" the check box shows and the
// edit starts empty; otherwise the edit starts with the text. True on OK, with
// the edited text (preceded by the character 5 when the box is ticked); false
// leaves the text as it was.
bool InputTextDialog(QWidget* owner, const std::string& caption, const std::string& prompt,
                     const std::string& helpPage, int maxLength, std::string& text);
