#pragma once
// The rollover button: three pictures (at rest, under the mouse, clicked), a
// link to a topic or an address, a unique name and a tooltip, for the
// component "rollover.spr". The callers build the component from the fields.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TFRollOver : public QDialog {
 public:
  explicit TFRollOver(QWidget* owner);
  ~TFRollOver() override;

  QLabel* Image1 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Image3 = nullptr;
  QPushButton* Button3 = nullptr;  // "Changer..." of picture 1
  QPushButton* Button2 = nullptr;  // of picture 2
  QPushButton* Button1 = nullptr;  // of picture 3
  QLineEdit* lien = nullptr;
  QPushButton* Button4 = nullptr;  // "Rubrique..."
  QLineEdit* nom = nullptr;
  QLineEdit* info = nullptr;
  QPushButton* Button5 = nullptr;  // "Valider"

  std::string Picture1Name, Picture2Name, Picture3Name;
  std::string LastPictureFolder;

  // The picture chooser on a folder and a filter; empty when cancelled. Tests put their own.
  std::function<std::string(const std::string& folder, const std::string& filter)> PickPicture;
  // The topic chooser; empty when cancelled. Tests put their own.
  std::function<std::string()> PickTopic;

  // "Changer..." for picture 1, 2 or 3.
  void ChangePicture(int which);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
