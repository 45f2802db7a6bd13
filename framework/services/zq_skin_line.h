// One package line of the skin list: seven comma-separated fields
// "flag,identity,skin id,period,package name,version,path flags".
#pragma once

#include "framework/services/zq_period_list.h"

#include "afx/types.h"

struct ZQSkinLine {
  int nFlag;            // 0 switches the line off
  char szIdentify[32];  // compared with the skin identity, ignoring case
  char szSkinId[32];    // the package's folder name
  char szPackName[32];  // sent to the lobby for a download
  char szVersion[32];   // four dotted numbers
  int nPathFlags;       // 0x1, 0x2 and 0x8 only
  CZQTimePeriodList periods;
};

// Path flag bits a line may carry.
constexpr int ZQ_SKIN_PATH_MASK = 0xB;

// Parses the line; its period goes into the line's own (emptied) list unless it
// does not parse or has ended, which leaves the list empty but the line good.
// FALSE when a field is missing, or the skin id is not a single folder name, so
// that downloaded data cannot point paths elsewhere. pNow: for tests.
BOOL ZQParseSkinLine(const char* pszLine, ZQSkinLine* pLine, const ZQTimeStamp* pNow = nullptr);
