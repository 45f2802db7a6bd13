// An ini text held in memory: parsed once into sections and keys, answered from
// memory under the object's own lock. A file may be stored enciphered (a marker
// then RC6); when the stored form differs from the asked one, clearing or
// destroying the object writes the file again in the asked form. Memory is
// taken without exceptions: running out of it fails the load or the rewrite.
#pragma once

#include "afx/types.h"
#include "framework/services/zq_nothrow_list.h"

#include <cstddef>
#include <memory>
#include <mutex>

// The first four bytes of an enciphered ini file.
constexpr DWORD ZQ_INI_CIPHER_MARK = 0xED02BE01u;
// A line this long or longer makes the load fail.
constexpr int ZQ_INI_MAX_LINE = 8191;

class CZQIniFile {
 public:
  CZQIniFile();
  virtual ~CZQIniFile();
  CZQIniFile(const CZQIniFile&) = delete;
  CZQIniFile& operator=(const CZQIniFile&) = delete;

  // operations
  // Reads the file whole and parses it (LoadBuffer); the path is remembered on
  // success. pszKey null: the build's key. bCreate: a missing file is made empty.
  BOOL LoadFile(const char* pszPath, BOOL bStoreEnciphered = FALSE, const char* pszKey = nullptr,
                BOOL bCreate = FALSE);
  // Parses a copy of the bytes; a text loaded this way is never written back.
  BOOL LoadBuffer(const void* pData, int nLength, BOOL bStoreEnciphered = FALSE,
                  const char* pszKey = nullptr);
  // The value cut to nSize - 1 bytes; a missing key gives the default (its
  // length), or with no default leaves the buffer alone and gives 0. A null
  // section is the nameless one before the first header.
  int GetString(const char* pszSection, const char* pszKey, const char* pszDefault, char* pszBuffer,
                int nSize);
  // Key names of a section, each ended by a NUL, the list by a second NUL;
  // returns the bytes written.
  int GetSectionKeys(const char* pszSection, char* pszBuffer, int nSize);
  // Writes the file back when its stored form must change, then empties the object.
  void Clear();

  // attributes
  BOOL IsLoaded() const { return m_bLoaded; }
  BOOL NeedsRewrite() const { return m_bRewriteNeeded; }
  const char* GetPath() const { return m_szPath; }

  // The file image of nText bytes of text in the stored form: the marker and
  // the enciphered text, or the text as it is. FALSE when the key cannot be
  // used or memory is short.
  static BOOL MakeFileImage(const char* pText, size_t nText, BOOL bEnciphered, const char* pszKey,
                            CZQNothrowList<BYTE>* pImage);

 private:
  // A zero-terminated text in an allocation of its own.
  using Text = std::unique_ptr<char[]>;
  struct Key {
    Text pszName;
    Text pszValue;
  };
  struct Section {
    bool bNamed = false;
    Text pszName;
    CZQNothrowList<std::unique_ptr<Key>> keys;
  };

  // FALSE when there was no memory for what the line holds.
  BOOL ParseLine(char* pszLine, Section** ppCurrent);
  Section* FindSection(const char* pszName) const;
  Section* AddSection(bool bNamed, const char* pName, size_t nName);
  void Rewrite();
  BOOL BuildText(CZQNothrowList<char>* pText) const;
  void DropKey();

  BOOL m_bRewriteNeeded = FALSE;
  std::mutex m_lock;
  CZQNothrowList<std::unique_ptr<Section>> m_sections;
  char m_szPath[MAX_PATH] = {};
  BOOL m_bStoreEnciphered = FALSE;
  Text m_pszKey;  // the caller's key text, or the build's
  size_t m_nKeyLength = 0;
  BOOL m_bLoaded = FALSE;
};
