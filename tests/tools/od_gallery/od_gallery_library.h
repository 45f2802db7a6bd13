// The gallery's page of the list boxes, buttons with a drop-down menu,
// progress bars, tabs, label and edits; the number of failed probes.
#pragma once

#include <string>

int RunLibraryPage(const std::string& strFolder);
