// The gallery's page of the edit, buttons, progress bar, tabs, label,
// tooltip, menu and skinned dialogs; the number of failed probes.
#pragma once

#include <string>

int RunControlsPage(const std::string& strFolder);
