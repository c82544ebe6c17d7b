#pragma once
// Spelling for the visual editor: the French Hunspell dictionary and the
// dialog that offers the suggestions for one rejected word.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class Hunspell;
class QLineEdit;
class QListWidget;
class QKeyEvent;

// A Hunspell dictionary; words and suggestions in Windows-1252.
class TSpellDictionary {
 public:
  // The dictionary `language` ("fr_FR") of the system's Hunspell folder; a
  // missing dictionary accepts every word.
  explicit TSpellDictionary(const std::string& language);
  ~TSpellDictionary();
  TSpellDictionary(const TSpellDictionary&) = delete;
  TSpellDictionary& operator=(const TSpellDictionary&) = delete;
  bool Loaded() const { return hunspell_ != nullptr; }
  // True when the word is known; otherwise the suggestions (maybe none).
  bool Check(const std::string& word, std::vector<std::string>& suggestions);

 private:
  std::unique_ptr<Hunspell> hunspell_;
};

// The French dictionary, loaded once.
TSpellDictionary& FrenchDictionary();

// "Orthographe": the rejected word and the suggestions, the first selected.
class TWordSpell : public QDialog {
 public:
  explicit TWordSpell(QWidget* parent = nullptr);
  void SetWord(const std::string& word, const std::vector<std::string>& suggestions);
  std::string Choice() const;
  QLineEdit* einconnu = nullptr;
  QListWidget* eListe = nullptr;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
};

// Shows the dialog for one word: 1 replace by `choice`, 0 ignore, -1 stop.
int AskWordSpelling(const std::string& word, const std::vector<std::string>& suggestions, std::string& choice);
