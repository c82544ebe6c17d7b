#pragma once
// "Saisie du numéro de version": the three numbers of a version (major,
// minor, build), each typed as digits only and stepped with the arrows.
#include <QDialog>
#include <string>

class QLineEdit;

class TFVersion : public QDialog {
 public:
  explicit TFVersion(QWidget* parent = nullptr);
  QLineEdit* majeure;
  QLineEdit* mineure;
  QLineEdit* revision;
  // The highest number a field holds.
  static constexpr int kMaxNumber = 32700;

 protected:
  // Keeps only digits as they are typed; after a key is released in a
  // non-empty field, Up or the keypad's "+" adds 1, Down or its "-" takes 1
  // away, and the number is written back within 0 .. kMaxNumber.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Runs TFVersion starting with the three texts; true and the numbers on OK.
bool AskVersionNumbers(QWidget* owner, std::string& major, std::string& minor, std::string& build);
