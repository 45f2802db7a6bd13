// The two records the chat control reads from the program's memory: the
// column record (each column's field size and header text) and the own-row
// record (the same shape, the user's own texts). Little-endian words:
//   0        total length L, this word included
//   4        column count n (2 to 5)
//   8        n field sizes
//   8 + 4n   the fields, each text zero-terminated and zero-filled
#pragma once

#include "afx/types.h"
#include "outside/zqcontrols/zq_control_dispids.h"

#include <string>
#include <vector>

struct ZQLaunchArgs;

enum class ZQChatColumnKind { UserName, NickName, Level, Score, WatchTarget };

// Header texts of the fixed columns (string ids of the resource library).
constexpr UINT ZQ_IDS_CHAT_USER_NAME = 29923;
constexpr UINT ZQ_IDS_CHAT_NICKNAME = 29924;
constexpr UINT ZQ_IDS_CHAT_WATCH_TARGET = 29927;

struct ZQChatColumn {
  ZQChatColumnKind kind;
  int nFieldSize;
  UINT nHeaderId;          // the header text's string id
  std::string strOwnText;  // this user's text in the column
};

// The columns present: user name and nickname always; level when a level
// header id is given; score when a score header id is given; watch target when
// a watch-target text is given.
std::vector<ZQChatColumn> ZQChatColumns(const ZQLaunchArgs& args, UINT nLevelHeaderId,
                                        UINT nScoreHeaderId, const char* pszWatchTarget);

// Writes the record with the given texts (one per column) into pBuffer,
// zero-filled first. Each text keeps at most its field less one byte, cut back
// to the end of its last whole character so that no double-byte character is
// split. The length L; 0 when the counts disagree or the record would not fit.
int ZQWriteChatRecord(const std::vector<ZQChatColumn>& columns,
                      const std::vector<std::string>& texts, BYTE* pBuffer, size_t cbBuffer);
