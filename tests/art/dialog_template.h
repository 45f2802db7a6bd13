// Reads an extended dialog template (DLGTEMPLATEEX) out of a module's resources.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct DialogItem {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  int id = 0;
  std::string cls;        // "Button", "Edit", "Static", "ComboBox", ... or the class text
  std::wstring text;      // empty for an ordinal title
  int titleOrdinal = -1;  // an ICON control's icon id
};

struct DialogTemplate {
  bool ok = false;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::wstring caption;
  WORD pointSize = 0;
  std::wstring face;
  std::vector<DialogItem> items;

  const DialogItem* Find(int id) const {
    for (const DialogItem& i : items)
      if (i.id == id) return &i;
    return nullptr;
  }
  const DialogItem* FindText(const std::wstring& t) const {
    for (const DialogItem& i : items)
      if (i.text == t) return &i;
    return nullptr;
  }
};

// A UTF-8 text (a u8"" literal: plain literals are code page 936) as UTF-16.
inline std::wstring Wide(const char* utf8) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring w(size_t(n > 0 ? n - 1 : 0), L'\0');
  if (n > 1) ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &w[0], n);
  return w;
}

inline DialogTemplate ReadDialogTemplate(HMODULE hModule, int id) {
  DialogTemplate t;
  HRSRC r = ::FindResourceExA(hModule, MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(id),
                              MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
  if (!r) return t;
  const uint8_t* base = static_cast<const uint8_t*>(::LockResource(::LoadResource(hModule, r)));
  const size_t size = ::SizeofResource(hModule, r);
  size_t at = 0;
  auto word = [&]() {
    WORD v = 0;
    if (at + 2 <= size) std::memcpy(&v, base + at, 2);
    at += 2;
    return v;
  };
  auto dword = [&]() {
    DWORD v = 0;
    if (at + 4 <= size) std::memcpy(&v, base + at, 4);
    at += 4;
    return v;
  };
  auto wstr = [&]() {
    std::wstring s;
    for (WORD c = word(); c && at <= size; c = word()) s += wchar_t(c);
    return s;
  };
  // sz_Or_Ord: nothing, an ordinal, or a text.
  auto szOrOrd = [&](int* ordinal, std::wstring* text) {
    const WORD first = word();
    if (first == 0) return;
    if (first == 0xFFFF) {
      const WORD o = word();
      if (ordinal) *ordinal = o;
      return;
    }
    std::wstring s(1, wchar_t(first));
    s += wstr();
    if (text) *text = s;
  };
  if (word() != 1 || word() != 0xFFFF) return t;
  dword();  // help id
  t.exStyle = dword();
  t.style = dword();
  const WORD count = word();
  t.x = short(word());
  t.y = short(word());
  t.cx = short(word());
  t.cy = short(word());
  szOrOrd(nullptr, nullptr);  // menu
  szOrOrd(nullptr, nullptr);  // class
  t.caption = wstr();
  if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
    t.pointSize = word();
    word();   // weight
    at += 2;  // italic, character set
    t.face = wstr();
  }
  for (WORD i = 0; i < count; ++i) {
    at = (at + 3) & ~size_t(3);
    DialogItem item;
    dword();  // help id
    item.exStyle = dword();
    item.style = dword();
    item.x = short(word());
    item.y = short(word());
    item.cx = short(word());
    item.cy = short(word());
    item.id = int(dword());
    int clsOrdinal = -1;
    std::wstring clsText;
    szOrOrd(&clsOrdinal, &clsText);
    static const char* kClasses[] = {"Button",  "Edit",      "Static",
                                     "ListBox", "ScrollBar", "ComboBox"};
    if (clsOrdinal >= 0x80 && clsOrdinal <= 0x85) {
      item.cls = kClasses[clsOrdinal - 0x80];
    } else {
      // A class given by name ("BUTTON" from a CONTROL statement) reads as the ordinal does.
      for (wchar_t c : clsText) item.cls += char(c);
      for (const char* k : kClasses)
        if (_stricmp(k, item.cls.c_str()) == 0) item.cls = k;
    }
    szOrOrd(&item.titleOrdinal, &item.text);
    at += word();  // creation data
    if (at > size) return t;
    t.items.push_back(item);
  }
  t.ok = true;
  return t;
}
