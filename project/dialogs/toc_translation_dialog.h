#pragma once
// The assistant that translates the titles of the table of contents.
//
// Declared here with the least its caller needs: the assistant does not exist
// yet, so showing it changes nothing. It will list the project's titles beside
// their translations in the active language and write the title table back.

void ShowTocTranslation();
