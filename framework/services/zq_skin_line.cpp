/*
 * Splits one skin list line at its first six commas and fills the record from the pieces; a FALSE
 * result can leave the record partly filled.
 */
#include "framework/services/zq_skin_line.h"

#include "framework/services/zq_text_utils.h"

#include <cstring>
#include <string>

BOOL ZQParseSkinLine(const char* pszLine, ZQSkinLine* pLine, const ZQTimeStamp* pNow) {
  if (!pszLine || !pLine) return FALSE;
  pLine->periods.RemoveAll();
  std::string fields[7];
  const char* p = pszLine;
  for (int i = 0; i < 6; ++i) {
    const char* comma = std::strchr(p, ',');
    if (!comma) return FALSE;
    fields[i].assign(p, size_t(comma - p));
    p = comma + 1;
  }
  fields[6] = p;
  pLine->nFlag = ZQAtol(fields[0].c_str());
  ZQCopyText(pLine->szIdentify, sizeof pLine->szIdentify, fields[1].c_str());
  ZQCopyText(pLine->szSkinId, sizeof pLine->szSkinId, fields[2].c_str());
  ZQCopyText(pLine->szPackName, sizeof pLine->szPackName, fields[4].c_str());
  ZQCopyText(pLine->szVersion, sizeof pLine->szVersion, fields[5].c_str());
  // Other bits are dropped: 15 becomes 11.
  pLine->nPathFlags = ZQAtol(fields[6].c_str()) & ZQ_SKIN_PATH_MASK;
  // The skin id names a folder under the skin folder, and nothing else.
  if (!ZQIsPlainFolderName(pLine->szSkinId)) return FALSE;
  // Separators must be set before Add. An empty list afterwards makes FindCurrent give FALSE and
  // AllExpired TRUE.
  pLine->periods.SetRangeSeparator('-');
  pLine->periods.SetTimeSeparator('&');
  pLine->periods.Add(fields[3].c_str(), 0, TRUE, pNow);
  return TRUE;
}
