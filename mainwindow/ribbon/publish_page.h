#pragma once
// TePublier: the ribbon page of the "Pu&blier" tab. It publishes the open
// project in one output format with one click, optionally under a publishing
// profile chosen in its profile box, opens the results and their folders, and
// reaches the profile manager.
//
// Choosing a profile in the box only selects it: the profile is made active
// for one publication (or FTP upload) and always deactivated afterwards, also
// when the publication fails, so that the project's own settings are never
// left replaced by a profile's.
#include <string>
#include <vector>

#include "mainwindow/ribbon/page_commands.h"
#include "mainwindow/ribbon/ribbon_page.h"

class QCheckBox;
class QComboBox;
class QMenu;

// What the publish page needs of the main window and the project.
class TPublishPageHost : public TPageCommands {
 public:
  // The project's profile names, in the project's order.
  virtual std::vector<std::string> ProfileNames() = 0;
  // Makes the profile `name` active; an empty name deactivates the active one.
  virtual void ActivateProfile(const std::string& name) = 0;
  // Publishes the project: output -1 asks through the output-type dialog,
  // 0 WinHelp, 1 web site, 2 HTML Help, 3 RTF, 4 PDF.
  virtual void PublishProject(int output) = 0;
  // Before a publication: ends the preview process of an earlier one.
  virtual void BeforePublication() = 0;
  // After a publication: reloads the current topic, sets the output kind back
  // to WinHelp and hides the topic title strip.
  virtual void AfterPublication() = 0;
  // The project folder (ending in "/"), the active language's two-letter
  // code when it is not the project's first language (else empty), and
  // whether the project builds 32-bit WinHelp.
  virtual std::string ProjectFolder() = 0;
  virtual std::string LanguageCode() = 0;
  virtual bool WinHelp32() = 0;
  // Opens a folder in the desktop's file manager.
  virtual void OpenFolder(const std::string& path) = 0;
  // Opens the output of a view kind (0 WinHelp, 1 web site, 2 HTML Help, 3 PDF, 4 Word RTF).
  virtual void ViewOutput(int kind) = 0;
  virtual bool DebugMode() = 0;
  // Sets the project's debug flag; cleared, the compile log view closes.
  virtual void SetDebugMode(bool on) = 0;
  // Runs the profile manager (modal).
  virtual void ManageProfiles() = 0;
};

class TePublier : public TeCustomForm {
 public:
  explicit TePublier(TPublishPageHost& host, QWidget* parent = nullptr);

  // The text of the box's first entry: no profile.
  static const char* const kNoProfile;
  // The output types of PublishAs.
  enum { AskOutput = -1, OutputHlp = 0, OutputHtml = 1, OutputChm = 2, OutputRtf = 3, OutputPdf = 4 };

  // Publishes with the profile of the profile box, active for this
  // publication only; the box is back on "(defaut)" afterwards. An error of
  // the publication reaches the caller after the profile is deactivated.
  void PublishAs(int output);
  // The profile chosen in the box ("" for "(defaut)").
  std::string ChosenProfile() const;
  // Refills the profile box from the project's list, "(defaut)" first.
  void FillProfiles();
  // The output folder of a folder-menu item (tag 0 Hlp, 1 Html, 2 HTML Help,
  // 3 Pdf, 4 Word RTF): project folder + language prefix + profile prefix +
  // the output's folder. The profile is the chosen one; nothing is activated.
  std::string OutputFolderOf(int tag) const;

  // The two pop-up menus of "Afficher l'aide générée" and of the output folders.
  QMenu* ViewMenu() const { return viewMenu_; }
  QMenu* FolderMenu() const { return folderMenu_; }
  QComboBox* Profiles() const { return profils_; }

  std::string HelpPage() const override { return "/html/publier.htm"; }

 private:
  void Guarded(const std::function<void()>& action);
  // Runs `action` with the chosen profile active, and none afterwards.
  void WithChosenProfile(const std::function<void()>& action);
  void Ftp();
  QMenu* MakeOutputMenu(const char* name, const std::function<void(int)>& chosen);

  TPublishPageHost& host_;
  QComboBox* profils_ = nullptr;
  QCheckBox* ckdebug_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* folderMenu_ = nullptr;
};
