#pragma once
// TFProfil: the manager of a project's publishing profiles. A profile is a
// named set of values that override the project's publishing settings for one
// publication: the options of the output-type dialog (kept under the
// project's section name), conditions, publication name and title, version,
// theme, a restore point to publish from, and the FTP destination.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TIniFile32;

// What the profile manager needs of the open project.
class TProfileProject {
 public:
  virtual ~TProfileProject() = default;
  virtual std::vector<std::string> ProfileNames() = 0;
  virtual void SetProfileNames(const std::vector<std::string>& names) = 0;
  // The stored INI text of a profile (empty when none).
  virtual std::string LoadProfile(const std::string& name) = 0;
  // Stores a profile's INI text and enters its name in the profile list.
  virtual void SaveProfile(const std::string& name, const std::string& text) = 0;
  // The project's theme names, one a line.
  virtual std::string ThemeNames() = 0;
  // The restore points, newest first: their comments and names.
  virtual void RestorePoints(std::vector<std::string>& comments, std::vector<std::string>& names) = 0;
  virtual std::string PublicationName() = 0;
  // "major.minor.build".
  virtual std::string ProjectVersion() = 0;
  virtual std::string Conditions() = 0;
  virtual std::string Title() = 0;
  // The name of the project's section of the application INI.
  virtual std::string ProjectSection() = 0;
  virtual TIniFile32& AppIni() = 0;
  // Runs the output-type dialog in profile mode: the author's options go to
  // the project's section of the application INI; nothing is published.
  virtual void EditPublishOptions() = 0;
};

class TFProfil : public QDialog {
 public:
  explicit TFProfil(TProfileProject& project, QWidget* parent = nullptr);
  ~TFProfil() override;
  TFProfil(const TFProfil&) = delete;
  TFProfil& operator=(const TFProfil&) = delete;

  // The profile being edited (its name in the editor group's caption).
  std::string EditedName() const;
  // Saves the profile being edited into its INI and the project.
  void SaveEditedProfile();
  // Loads the profile named by the editor group's caption into the controls.
  void LoadEditedProfile();
  // The INI text of the profile being edited.
  std::string EditedText() const;

  // Event handlers.
  void addprofilClick();
  void killprofilClick();
  void profilChange();
  void pFormatClick();

  // Controls, for the page and for tests.
  QComboBox* profil = nullptr;
  QLineEdit* newprofil = nullptr;
  QPushButton* addprofil = nullptr;
  QPushButton* killprofil = nullptr;
  QGroupBox* GPA = nullptr;
  QLineEdit* titre = nullptr;
  QLineEdit* projet = nullptr;
  QPushButton* pFormat = nullptr;
  QLineEdit* Hostname = nullptr;
  QLineEdit* port = nullptr;
  QLineEdit* login = nullptr;
  QLineEdit* password = nullptr;
  QLineEdit* dir = nullptr;
  QGroupBox* GroupTheme = nullptr;
  QComboBox* theme = nullptr;
  QComboBox* restau = nullptr;
  QLineEdit* conditions = nullptr;
  QLineEdit* majeure = nullptr;
  QLineEdit* mineure = nullptr;
  QLineEdit* revision = nullptr;
  QCheckBox* officielle = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  // The new-profile text: the project's section, then its conditions.
  std::string NewProfileText();

  TProfileProject& project_;
  std::unique_ptr<TIniFile32> ini_;
  std::vector<std::string> restoreNames_;
  std::string edited_;
};

// The modal profile manager of the open project. On OK the name list and the
// profile being edited are stored; on cancel only what was saved while
// switching between profiles stays.
void ManageProfiles(TProfileProject& project, QWidget* parent = nullptr);
