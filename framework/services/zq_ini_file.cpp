/*
 * Loads an ini text, plain or enciphered, into sections and keys in memory and answers look-ups
 * from there. LoadFile reads the bytes, LoadBuffer deciphers and splits them into lines, and
 * ParseLine files each line under the current section. If the file's form differs from the one
 * asked for, the object remembers this and Clear, also run by the destructor and by the next load,
 * writes the text back in the wanted form. Look-ups, parsing and rewriting hold m_lock.
 */
#include "framework/services/zq_ini_file.h"

#include "framework/services/zq_block_cipher.h"
#include "framework/services/zq_file_io.h"
#include "framework/services/zq_text_utils.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

// The rewrite's text grows in steps of this many bytes.
constexpr size_t kRewriteStep = 10240;

DWORD LoadMark(const BYTE* p) {
  return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// n bytes and a NUL in a new allocation; null without memory.
std::unique_ptr<char[]> CopyText(const char* p, size_t n) {
  std::unique_ptr<char[]> text(new (std::nothrow) char[n + 1]);
  if (!text) return nullptr;
  if (n) std::memcpy(text.get(), p, n);
  text[n] = '\0';
  return text;
}

// The text between p and end without the spaces around it.
struct Span {
  const char* p;
  size_t n;
};
Span TrimSpaces(const char* p, const char* end) {
  while (p < end && *p == ' ') ++p;
  while (end > p && end[-1] == ' ') --end;
  return Span{p, size_t(end - p)};
}

bool AppendText(CZQNothrowList<char>* pText, const char* psz) {
  return pText->Append(psz, std::strlen(psz));
}

BOOL KeyCipher(CZQBlockCipher* pCipher, const char* pszKey) {
  const size_t n = std::strlen(pszKey);
  // SetKey takes the length in bits as an int, so the byte count times eight must fit.
  if (n > size_t(INT_MAX / 8)) return FALSE;
  return pCipher->SetKey(pszKey, int(n) * 8);
}

}  // namespace

CZQIniFile::CZQIniFile() = default;

CZQIniFile::~CZQIniFile() { Clear(); }

BOOL CZQIniFile::LoadFile(const char* pszPath, BOOL bStoreEnciphered, const char* pszKey,
                          BOOL bCreate) {
  if (!pszPath || !*pszPath || std::strlen(pszPath) >= MAX_PATH) return FALSE;
  CZQNothrowList<BYTE> bytes;
  // Four bytes are kept free below INT_MAX for the terminator that LoadBuffer adds.
  if (!ZQReadWholeFile(pszPath, bCreate, &bytes) || bytes.size() > size_t(INT_MAX - 4)) {
    // Whatever was loaded before is gone, as with a load that fails later.
    m_bLoaded = FALSE;
    Clear();
    return FALSE;
  }
  // LoadBuffer empties m_szPath through Clear, so the path can only be stored after it succeeds.
  // Without a path Rewrite does nothing.
  if (!LoadBuffer(bytes.data(), int(bytes.size()), bStoreEnciphered, pszKey)) return FALSE;
  std::lock_guard<std::mutex> guard(m_lock);
  std::memcpy(m_szPath, pszPath, std::strlen(pszPath) + 1);
  return TRUE;
}

BOOL CZQIniFile::LoadBuffer(const void* pData, int nLength, BOOL bStoreEnciphered,
                            const char* pszKey) {
  // Not loaded any more, so this Clear never rewrites the previous file.
  m_bLoaded = FALSE;
  Clear();
  m_bRewriteNeeded = FALSE;
  if (nLength < 0 || nLength > INT_MAX - 4 || (nLength > 0 && !pData)) return FALSE;

  // Four spare bytes end an unterminated last line.
  std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size_t(nLength) + 4]);
  if (!block) return FALSE;
  if (nLength) std::memcpy(block.get(), pData, size_t(nLength));
  std::memset(block.get() + nLength, 0, 4);
  BYTE* body = block.get();
  int n = nLength;
  const bool bEnciphered = n >= 4 && LoadMark(body) == ZQ_INI_CIPHER_MARK;
  if (bEnciphered) {
    body += 4;
    n -= 4;
  }
  const char* pszKeyText = pszKey ? pszKey : ZQDefaultIniKey();
  m_nKeyLength = std::strlen(pszKeyText);
  // The object keeps its own copy, because Rewrite needs the key later, when the caller's string
  // may be gone.
  m_pszKey = CopyText(pszKeyText, m_nKeyLength);
  if (!m_pszKey) return FALSE;
  if (bEnciphered) {
    CZQBlockCipher cipher;
    // A key shorter than four characters has no whole word and fails the load here.
    if (!KeyCipher(&cipher, m_pszKey.get())) return FALSE;
    cipher.Decrypt(body, n);
  }
  m_bStoreEnciphered = bStoreEnciphered;
  // Lines are handled as C strings, so a NUL inside the text would hide what follows it. A wrong
  // key can also show up this way, and the load fails before any rewrite is scheduled.
  if (std::memchr(body, 0, size_t(n))) return FALSE;
  // A plain file loaded with bStoreEnciphered set gives false against true, so it is rewritten
  // enciphered; when both agree the file is left alone.
  m_bRewriteNeeded = bEnciphered != (bStoreEnciphered != FALSE);

  // Taken only now, since Clear above locks the same mutex, which cannot be locked twice by one
  // thread.
  std::lock_guard<std::mutex> guard(m_lock);
  m_bLoaded = TRUE;
  char* p = reinterpret_cast<char*>(body);
  char* const end = p + n;
  Section* current = nullptr;
  while (p < end) {
    char* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    // One overlong line fails the whole load. With m_bLoaded off, the next Clear does not write
    // the shortened text over the file.
    if (q - p >= ZQ_INI_MAX_LINE) {
      m_bLoaded = FALSE;
      return FALSE;
    }
    *q = '\0';
    if (!ParseLine(p, &current)) {
      // Out of memory: nothing of this text stays, and nothing is written back.
      m_sections.clear();
      m_bLoaded = FALSE;
      m_bRewriteNeeded = FALSE;
      return FALSE;
    }
    // For CR LF this leaves an empty line between the two characters, which ParseLine skips.
    p = q + 1;
  }
  return TRUE;
}

CZQIniFile::Section* CZQIniFile::AddSection(bool bNamed, const char* pName, size_t nName) {
  std::unique_ptr<Section> section(new (std::nothrow) Section);
  if (!section) return nullptr;
  section->bNamed = bNamed;
  if (bNamed && !(section->pszName = CopyText(pName, nName))) return nullptr;
  // The list owns the section through a pointer, so this address stays valid when the list grows.
  Section* added = section.get();
  if (!m_sections.PushBack(std::move(section))) return nullptr;
  return added;
}

// FALSE means only that memory ran out; comments and malformed lines are skipped with TRUE. The
// line is cut in place, so it must be writable.
BOOL CZQIniFile::ParseLine(char* pszLine, Section** ppCurrent) {
  char* p = pszLine;
  while (*p == ' ' || *p == '\r' || *p == '\n') ++p;
  if (!*p || *p == ';') return TRUE;
  if (*p == '[') {
    char* close = std::strchr(p + 1, ']');
    // A header without its closing bracket is ignored and the previous section stays current, so
    // the keys below it land there.
    if (!close) return TRUE;
    const Span name = TrimSpaces(p + 1, close);
    if (name.n == 0) return TRUE;
    const_cast<char*>(name.p)[name.n] = '\0';  // the line is ours to cut
    // A repeated header continues the earlier section instead of starting a second one.
    Section* found = FindSection(name.p);
    if (!found && !(found = AddSection(true, name.p, name.n))) return FALSE;
    *ppCurrent = found;
    return TRUE;
  }
  const char* eq = std::strchr(p, '=');
  if (!eq) return TRUE;
  // "a = 1 ; note" gives the key "a" and the value "1"; a value therefore cannot contain a
  // semicolon.
  const char* valueEnd = std::strchr(eq + 1, ';');
  if (!valueEnd) valueEnd = eq + 1 + std::strlen(eq + 1);
  const Span key = TrimSpaces(p, eq);
  const Span value = TrimSpaces(eq + 1, valueEnd);
  // "a=" is skipped as well, so a value read earlier for a stays in place.
  if (key.n == 0 || value.n == 0) return TRUE;
  // Both spans found: each can end where it ends.
  const_cast<char*>(key.p)[key.n] = '\0';
  const_cast<char*>(value.p)[value.n] = '\0';

  Section* section = *ppCurrent;
  // Keys above the first header share one unnamed section. The current pointer stays null until a
  // header comes, so later such keys find it through the look-up.
  if (!section && !(section = FindSection(nullptr)) && !(section = AddSection(false, nullptr, 0)))
    return FALSE;
  // Copied before the search, so a failed allocation leaves an existing value untouched.
  Text pszValue = CopyText(value.p, value.n);
  if (!pszValue) return FALSE;
  for (auto& k : section->keys) {
    if (ZQEqualNoCase(k->pszName.get(), key.p)) {
      // The last of several equal keys wins, but keeps the position of the first.
      k->pszValue = std::move(pszValue);
      return TRUE;
    }
  }
  std::unique_ptr<Key> added(new (std::nothrow) Key);
  if (!added || !(added->pszName = CopyText(key.p, key.n))) return FALSE;
  added->pszValue = std::move(pszValue);
  return section->keys.PushBack(std::move(added));
}

// A null name finds the unnamed section, which no given name can match. Callers must hold m_lock.
CZQIniFile::Section* CZQIniFile::FindSection(const char* pszName) const {
  for (const auto& s : m_sections) {
    if (!pszName) {
      if (!s->bNamed) return s.get();
    } else if (s->bNamed && ZQEqualNoCase(s->pszName.get(), pszName)) {
      return s.get();
    }
  }
  return nullptr;
}

int CZQIniFile::GetString(const char* pszSection, const char* pszKey, const char* pszDefault,
                          char* pszBuffer, int nSize) {
  if (!pszBuffer || nSize <= 0 || !pszKey) return 0;
  std::lock_guard<std::mutex> guard(m_lock);
  if (const Section* section = FindSection(pszSection)) {
    for (const auto& k : section->keys) {
      if (ZQEqualNoCase(k->pszName.get(), pszKey))
        return int(ZQCopyText(pszBuffer, size_t(nSize), k->pszValue.get()));
    }
  }
  // Without a default the caller's buffer is left as it was.
  if (!pszDefault) return 0;
  return int(ZQCopyText(pszBuffer, size_t(nSize), pszDefault));
}

// Fills the buffer with the names, each ended by a NUL, plus one more NUL to close the list. Keys
// "a" and "bc" take 6 bytes, and that count is returned. A missing or empty section returns 0 and
// writes nothing.
int CZQIniFile::GetSectionKeys(const char* pszSection, char* pszBuffer, int nSize) {
  if (!pszBuffer || nSize < 2) return 0;
  std::lock_guard<std::mutex> guard(m_lock);
  const Section* section = FindSection(pszSection);
  if (!section || section->keys.empty()) return 0;
  int pos = 0;
  for (const auto& k : section->keys) {
    const int remaining = nSize - pos;
    const size_t len = std::strlen(k->pszName.get());
    // A name needs its own NUL and must leave room for the closing one. With nSize 5, "a" fits,
    // "bc" would need 4 of the 3 bytes left, so the list closes and 4 is returned.
    if (remaining <= 2 || len + 2 > size_t(remaining)) {
      // No room for this name: close the list here.
      pszBuffer[pos++] = '\0';
      // When the last name left a single byte, the one NUL above is enough to close the list.
      if (remaining >= 2) pszBuffer[pos++] = '\0';
      return pos;
    }
    std::memcpy(pszBuffer + pos, k->pszName.get(), len + 1);
    pos += int(len) + 1;
  }
  pszBuffer[pos++] = '\0';
  return pos;
}

// Writes only what was parsed, so comments and skipped lines are not in the result. The unnamed
// section has no header and must come first to be read back as such; it does, because ParseLine
// creates it only before any header.
BOOL CZQIniFile::BuildText(CZQNothrowList<char>* pText) const {
  if (!pText->Reserve(kRewriteStep)) return FALSE;
  for (const auto& s : m_sections) {
    if (s->bNamed && !(AppendText(pText, "\r\n[") && AppendText(pText, s->pszName.get()) &&
                       AppendText(pText, "]\r\n")))
      return FALSE;
    for (const auto& k : s->keys) {
      if (!AppendText(pText, k->pszName.get()) || !AppendText(pText, "=") ||
          !AppendText(pText, k->pszValue.get()) || !AppendText(pText, "\r\n"))
        return FALSE;
    }
  }
  return TRUE;
}

BOOL CZQIniFile::MakeFileImage(const char* pText, size_t nText, BOOL bEnciphered,
                               const char* pszKey, CZQNothrowList<BYTE>* pImage) {
  if (!pImage || (nText && !pText)) return FALSE;
  pImage->clear();
  // Leaves room for the four mark bytes within an int length.
  if (nText > size_t(INT_MAX - 4)) return FALSE;
  const BYTE* pBytes = reinterpret_cast<const BYTE*>(pText);
  if (!bEnciphered) return pImage->Append(pBytes, nText);
  CZQBlockCipher cipher;
  if (!KeyCipher(&cipher, pszKey ? pszKey : ZQDefaultIniKey())) return FALSE;
  BYTE mark[4];
  // Low byte first, the order in which LoadMark reads it.
  for (int i = 0; i < 4; ++i) mark[i] = BYTE(ZQ_INI_CIPHER_MARK >> (8 * i));
  if (!pImage->Append(mark, sizeof mark) || !pImage->Append(pBytes, nText)) {
    pImage->clear();
    return FALSE;
  }
  // The mark stays plain, since LoadBuffer must recognise it before it deciphers the rest.
  cipher.Encrypt(pImage->data() + 4, int(nText));
  return TRUE;
}

void CZQIniFile::Rewrite() {
  std::lock_guard<std::mutex> guard(m_lock);
  // Text given as bytes has no file to go back to.
  if (!m_szPath[0]) return;
  CZQNothrowList<char> text;
  CZQNothrowList<BYTE> image;
  if (!BuildText(&text) ||
      !MakeFileImage(text.data(), text.size(), m_bStoreEnciphered, m_pszKey.get(), &image))
    return;
  // The result is not passed on: if the replacement fails, the old file stays in its old form.
  ZQReplaceFileContents(m_szPath, image.data(), image.size());
}

void CZQIniFile::DropKey() {
  if (m_pszKey) std::memset(m_pszKey.get(), 0, m_nKeyLength);
  m_pszKey.reset();
  m_nKeyLength = 0;
}

void CZQIniFile::Clear() {
  // Must come first, while sections, key and path still exist, and before the guard below, because
  // Rewrite takes the same lock.
  if (m_bRewriteNeeded && m_bLoaded) Rewrite();
  // Reset so that a second Clear, such as the destructor's, does not write again.
  m_bRewriteNeeded = FALSE;
  std::lock_guard<std::mutex> guard(m_lock);
  m_sections.clear();
  DropKey();
  m_bLoaded = FALSE;
  m_szPath[0] = '\0';
}
