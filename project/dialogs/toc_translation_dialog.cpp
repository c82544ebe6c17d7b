/*
 * Shows nothing and changes nothing when the translation of the table-of-contents titles is asked
 * for.
 */
#include "project/dialogs/toc_translation_dialog.h"

void ShowTocTranslation() {}
