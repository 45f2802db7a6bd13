// The help dialog's scroll bar: the framework asks for it through
// IZQHelpScrollBar, since the owner-draw library sits above the framework.
// The program installs this maker at start-up.
#pragma once

// The help dialog's picture gets the owner-draw CODScrollBarCtrl.
void ZQInstallHelpScrollBar();
