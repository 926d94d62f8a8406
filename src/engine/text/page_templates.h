// The template library in the program folder, and the small default set the program brings.
#pragma once
#include <string>

// ExeDir + "htm/": the templates (the dialogs open there).
std::string PageLibraryFolder(const std::string& exeDir);
// ExeDir + "htm/images/": the images that templates refer to as "images/...".
std::string PageImagesFolder(const std::string& exeDir);

// Puts the default templates, their images and a contents icon into the library, each only
// where no file of that name stands: the user's own files are never touched. Failures are
// silent (a read-only program folder still starts).
void InstallPageTemplates(const std::string& exeDir);
