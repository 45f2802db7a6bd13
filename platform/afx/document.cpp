#include "afx/document.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
