#include "framework/services/zq_ini_file.h"

#include "framework/services/zq_block_cipher.h"
#include "framework/services/zq_file_io.h"
#include "framework/services/zq_text_utils.h"

#include <climits>
#include <cstring>

namespace {

DWORD LoadMark(const BYTE* p) {
  return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// The text between p and end without the spaces around it.
std::string TrimSpaces(const char* p, const char* end) {
  while (p < end && *p == ' ') ++p;
  while (end > p && end[-1] == ' ') --end;
  return std::string(p, size_t(end - p));
}

BOOL KeyCipher(CZQBlockCipher* pCipher, const std::string& strKey) {
  if (strKey.size() > size_t(INT_MAX / 8)) return FALSE;
  return pCipher->SetKey(strKey.data(), int(strKey.size()) * 8);
}

}  // namespace

CZQIniFile::CZQIniFile() = default;

CZQIniFile::~CZQIniFile() { Clear(); }

BOOL CZQIniFile::LoadFile(const char* pszPath, BOOL bStoreEnciphered, const char* pszKey,
                          BOOL bCreate) {
  if (!pszPath || !*pszPath || std::strlen(pszPath) >= MAX_PATH) return FALSE;
  std::vector<BYTE> bytes;
  if (!ZQReadWholeFile(pszPath, bCreate, &bytes) || bytes.size() > size_t(INT_MAX - 4))
    return FALSE;
  if (!LoadBuffer(bytes.data(), int(bytes.size()), bStoreEnciphered, pszKey)) return FALSE;
  std::lock_guard<std::mutex> guard(m_lock);
  m_strPath = pszPath;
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
  std::vector<BYTE> block(size_t(nLength) + 4, 0);
  if (nLength) std::memcpy(block.data(), pData, size_t(nLength));
  BYTE* body = block.data();
  int n = nLength;
  const bool bEnciphered = n >= 4 && LoadMark(body) == ZQ_INI_CIPHER_MARK;
  if (bEnciphered) {
    body += 4;
    n -= 4;
  }
  m_bRewriteNeeded = bEnciphered != (bStoreEnciphered != FALSE);
  m_strKey = pszKey ? pszKey : ZQDefaultIniKey();
  if (bEnciphered) {
    CZQBlockCipher cipher;
    if (!KeyCipher(&cipher, m_strKey)) {
      m_bRewriteNeeded = FALSE;
      return FALSE;
    }
    cipher.Decrypt(body, n);
  }
  m_bStoreEnciphered = bStoreEnciphered;
  if (std::memchr(body, 0, size_t(n))) {
    m_bRewriteNeeded = FALSE;
    return FALSE;
  }

  std::lock_guard<std::mutex> guard(m_lock);
  m_bLoaded = TRUE;
  char* p = reinterpret_cast<char*>(body);
  char* const end = p + n;
  Section* current = nullptr;
  while (p < end) {
    char* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    if (q - p >= ZQ_INI_MAX_LINE) {
      m_bLoaded = FALSE;
      return FALSE;
    }
    *q = '\0';
    ParseLine(p, &current);
    p = q + 1;
  }
  return TRUE;
}

void CZQIniFile::ParseLine(char* pszLine, Section** ppCurrent) {
  char* p = pszLine;
  while (*p == ' ' || *p == '\r' || *p == '\n') ++p;
  if (!*p || *p == ';') return;
  if (*p == '[') {
    const char* close = std::strchr(p + 1, ']');
    if (!close) return;
    std::string name = TrimSpaces(p + 1, close);
    if (name.empty()) return;
    Section* found = FindSection(name.c_str());
    if (!found) {
      m_sections.push_back(std::make_unique<Section>());
      found = m_sections.back().get();
      found->bNamed = true;
      found->strName = name;
    }
    *ppCurrent = found;
    return;
  }
  const char* eq = std::strchr(p, '=');
  if (!eq) return;
  const char* valueEnd = std::strchr(eq + 1, ';');
  if (!valueEnd) valueEnd = eq + 1 + std::strlen(eq + 1);
  std::string key = TrimSpaces(p, eq);
  std::string value = TrimSpaces(eq + 1, valueEnd);
  if (key.empty() || value.empty()) return;

  Section* section = *ppCurrent;
  if (!section) {
    section = FindSection(nullptr);
    if (!section) {
      m_sections.push_back(std::make_unique<Section>());
      section = m_sections.back().get();
    }
  }
  for (auto& k : section->keys) {
    if (ZQEqualNoCase(k->strName.c_str(), key.c_str())) {
      k->strValue = value;
      return;
    }
  }
  section->keys.push_back(std::make_unique<Key>(Key{key, value}));
}

CZQIniFile::Section* CZQIniFile::FindSection(const char* pszName) const {
  for (const auto& s : m_sections) {
    if (!pszName) {
      if (!s->bNamed) return s.get();
    } else if (s->bNamed && ZQEqualNoCase(s->strName.c_str(), pszName)) {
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
      if (ZQEqualNoCase(k->strName.c_str(), pszKey))
        return int(ZQCopyText(pszBuffer, size_t(nSize), k->strValue.c_str()));
    }
  }
  if (!pszDefault) return 0;
  return int(ZQCopyText(pszBuffer, size_t(nSize), pszDefault));
}

int CZQIniFile::GetSectionKeys(const char* pszSection, char* pszBuffer, int nSize) {
  if (!pszBuffer || nSize < 2) return 0;
  std::lock_guard<std::mutex> guard(m_lock);
  const Section* section = FindSection(pszSection);
  if (!section || section->keys.empty()) return 0;
  int pos = 0;
  for (const auto& k : section->keys) {
    const int remaining = nSize - pos;
    const size_t len = k->strName.size();
    if (remaining <= 2 || len + 2 > size_t(remaining)) {
      // No room for this name: close the list here.
      pszBuffer[pos++] = '\0';
      if (remaining >= 2) pszBuffer[pos++] = '\0';
      return pos;
    }
    std::memcpy(pszBuffer + pos, k->strName.c_str(), len + 1);
    pos += int(len) + 1;
  }
  pszBuffer[pos++] = '\0';
  return pos;
}

std::string CZQIniFile::BuildText() const {
  std::string text;
  text.reserve(10240);
  for (const auto& s : m_sections) {
    if (s->bNamed) text += "\r\n[" + s->strName + "]\r\n";
    for (const auto& k : s->keys) text += k->strName + "=" + k->strValue + "\r\n";
  }
  return text;
}

BOOL CZQIniFile::MakeFileImage(const std::string& strText, BOOL bEnciphered, const char* pszKey,
                               std::vector<BYTE>* pImage) {
  if (!pImage) return FALSE;
  pImage->clear();
  if (strText.size() > size_t(INT_MAX - 4)) return FALSE;
  if (!bEnciphered) {
    pImage->assign(strText.begin(), strText.end());
    return TRUE;
  }
  CZQBlockCipher cipher;
  if (!KeyCipher(&cipher, pszKey ? pszKey : ZQDefaultIniKey())) return FALSE;
  pImage->resize(4 + strText.size());
  const DWORD mark = ZQ_INI_CIPHER_MARK;
  for (int i = 0; i < 4; ++i) (*pImage)[size_t(i)] = BYTE(mark >> (8 * i));
  std::memcpy(pImage->data() + 4, strText.data(), strText.size());
  cipher.Encrypt(pImage->data() + 4, int(strText.size()));
  return TRUE;
}

void CZQIniFile::Rewrite() {
  std::lock_guard<std::mutex> guard(m_lock);
  // Text given as bytes has no file to go back to.
  if (m_strPath.empty()) return;
  std::vector<BYTE> image;
  if (!MakeFileImage(BuildText(), m_bStoreEnciphered, m_strKey.c_str(), &image)) return;
  ZQReplaceFileContents(m_strPath.c_str(), image.data(), image.size());
}

void CZQIniFile::Clear() {
  if (m_bRewriteNeeded && m_bLoaded) Rewrite();
  m_bRewriteNeeded = FALSE;
  std::lock_guard<std::mutex> guard(m_lock);
  m_sections.clear();
  std::fill(m_strKey.begin(), m_strKey.end(), '\0');
  m_strKey.clear();
  m_bLoaded = FALSE;
  m_strPath.clear();
}
