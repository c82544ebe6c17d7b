#pragma once
// The main window's side of the insert and publish pages: it gives each page
// its commands and the project's data, and registers the pages with the
// ribbon's page factories.
class TMainForm;
class TRibbon;

void InstallInsertAndPublishPages(TMainForm& form, TRibbon& ribbon);
