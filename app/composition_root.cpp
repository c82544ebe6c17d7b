#include "app/composition_root.h"

#include <QFileDialog>

#include "mainwindow/main_form_services.h"
#include "project/dialogs/project_dialogs.h"
#include "project/object/project_questions.h"
#include "services/text/qtext.h"
#include "services/toolbox/script_paths.h"

void WireLayers() {
  WireEngine();
  // The dialogs that answer the project object's questions to the author.
  static TProjectDialogs projectDialogs;
  SetProjectQuestions(&projectDialogs);
  // The open dialog for the media files that web outputs carry.
  SetMediaFileDialog([](const std::string& folder, const std::string& name) {
    const QString chosen = QFileDialog::getOpenFileName(
        MainFormControls().Form, QStringLiteral("Choisir un fichier"), AnsiToQString(folder + name),
        QStringLiteral("Flash (*.swf);;Avi (*.avi);;MP3 (*.mp3);;Tous (*.*)"));
    return chosen.isEmpty() ? std::string() : QStringToAnsi(chosen);
  });
}

void UnwireLayers() {
  SetProjectQuestions(nullptr);
  SetMediaFileDialog(nullptr);
  UnwireEngine();
}
