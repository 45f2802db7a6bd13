/*
 * Chooses the chat columns for this user and packs one text per column into the flat record the
 * chat control reads. ZQChatColumns fixes the order and the field sizes; ZQWriteChatRecord then
 * takes those same columns once with the headers and once with the user's own texts, so both
 * records share one layout.
 */
#include "framework/controls/zq_chat_records.h"

#include "framework/services/zq_launch_args.h"
#include "framework/services/zq_text_utils.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kNameField = 20;
constexpr int kLevelField = 16;
constexpr int kScoreField = 16;
constexpr int kWatchField = 20;

std::string FieldText(const char* p, size_t cbField) { return std::string(p, strnlen(p, cbField)); }

void PutWord(BYTE* p, int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = BYTE(uint32_t(v) >> (8 * i));
}

}  // namespace

std::vector<ZQChatColumn> ZQChatColumns(const ZQLaunchArgs& args, UINT nLevelHeaderId,
                                        UINT nScoreHeaderId, const char* pszWatchTarget) {
  std::vector<ZQChatColumn> columns;
  columns.push_back({ZQChatColumnKind::UserName, kNameField, ZQ_IDS_CHAT_USER_NAME,
                     FieldText(args.szUserName, sizeof args.szUserName)});
  columns.push_back({ZQChatColumnKind::NickName, kNameField, ZQ_IDS_CHAT_NICKNAME,
                     FieldText(args.szNickName, sizeof args.szNickName)});
  if (nLevelHeaderId)
    columns.push_back({ZQChatColumnKind::Level, kLevelField, nLevelHeaderId,
                       FieldText(args.szLevel, sizeof args.szLevel)});
  if (nScoreHeaderId) {
    // Room enough for the longest value, -2147483648, which takes 11 characters and a zero.
    char sz[16];
    std::snprintf(sz, sizeof sz, "%d", int(args.nScore));
    columns.push_back({ZQChatColumnKind::Score, kScoreField, nScoreHeaderId, sz});
  }
  if (pszWatchTarget)
    columns.push_back(
        {ZQChatColumnKind::WatchTarget, kWatchField, ZQ_IDS_CHAT_WATCH_TARGET, pszWatchTarget});
  return columns;
}

int ZQWriteChatRecord(const std::vector<ZQChatColumn>& columns,
                      const std::vector<std::string>& texts, BYTE* pBuffer, size_t cbBuffer) {
  int n = int(columns.size());
  if (!pBuffer || n < ZQCHAT_MIN_COLUMNS || n > ZQCHAT_MAX_COLUMNS ||
      texts.size() != columns.size())
    return 0;
  // The two fixed columns alone give 8 + 8 + 40 = 56 bytes; all five give 8 + 20 + 92 = 120.
  size_t cbTotal = 8 + 4 * size_t(n);
  for (const ZQChatColumn& c : columns) cbTotal += size_t(c.nFieldSize);
  if (cbTotal > cbBuffer) return 0;
  // Clears the whole buffer, so a long text from an earlier record leaves nothing behind a shorter
  // one.
  std::memset(pBuffer, 0, cbBuffer);
  PutWord(pBuffer, int32_t(cbTotal));
  PutWord(pBuffer + 4, n);
  size_t off = 8 + 4 * size_t(n);
  for (int i = 0; i < n; ++i) {
    size_t cbField = size_t(columns[size_t(i)].nFieldSize);
    PutWord(pBuffer + 8 + 4 * size_t(i), int32_t(cbField));
    // At most the field less its zero, never half a double-byte character.
    const std::string& s = texts[size_t(i)];
    // The zero that ends the text comes from the memset. Field sizes must be at least 1, or
    // cbField - 1 would wrap.
    std::memcpy(pBuffer + off, s.data(), ZQMbcsPrefixLength(s.c_str(), cbField - 1));
    off += cbField;
  }
  return int(cbTotal);
}
