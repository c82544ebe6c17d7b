#pragma once
// The assistant that translates the titles of the table of contents.
//
// Stand-in: nothing is shown and nothing changes.

void ShowTocTranslation();
