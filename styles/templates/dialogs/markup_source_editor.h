#pragma once
// The markup source editor ("Editeur mode source"): a piece of topic markup
// handed in by a caller is edited and handed back.
#include <string>

class QWidget;

// True and the edited text on "Ok"; false and an empty text otherwise.
// `tableButton` enables the editor's "Tableau" button.
// Stand-in: a plain text box with "Ok" and "Annuler"; the template editor's
// editing surface, its completion box, its "Tableau" button and the object
// insertion into it are not built yet.
bool EditMarkupSource(QWidget* owner, const std::string& text, std::string& result, bool tableButton);
