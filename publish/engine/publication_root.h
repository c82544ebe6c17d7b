#pragma once
// The folder under which the running publication writes: the project folder,
// or, while one language or profile of the project is published, the
// sub-folder of that language or profile. It ends with '/'.
//
// The project object sets it to the project folder when a project opens (and
// empties it when the project closes); the publication driver moves it to a
// language or profile sub-folder for that run and puts the project folder
// back when the run ends. Until those exist it holds what was last set: empty
// while no project is open.
#include <string>
#include <string_view>

std::string PublicationRoot();
void SetPublicationRoot(std::string_view folder);
