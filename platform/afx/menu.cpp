/*
 * Defines CMenu's run-time class record and lists it for look-up by name.
 */
#include "afx/menu.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)
