// The growable arrays and lists under their MFC names, on the standard containers.
#pragma once

#include "afx/cstring.h"
#include "afx/types.h"

#include <list>
#include <map>
#include <vector>

// A std::vector behind int indexes. The index methods don't check their range, so i must lie in
// 0..GetUpperBound() unless the method grows the array. Growing can move the elements, which ends
// the life of pointers from GetData, references and iterators.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  int GetSize() const { return int(m_data.size()); }
  int GetCount() const { return GetSize(); }
  // -1 for an empty array, so a loop from 0 up to and including this value runs zero times.
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_data.empty(); }
  // A negative size counts as 0. Added elements are value-initialised, so numbers and pointers
  // start at zero.
  void SetSize(int nNewSize) { m_data.resize(nNewSize > 0 ? size_t(nNewSize) : 0); }
  void RemoveAll() { m_data.clear(); }

  const TYPE& GetAt(int i) const { return m_data[size_t(i)]; }
  TYPE& ElementAt(int i) { return m_data[size_t(i)]; }
  void SetAt(int i, ARG_TYPE v) { m_data[size_t(i)] = v; }
  TYPE& operator[](int i) { return m_data[size_t(i)]; }
  const TYPE& operator[](int i) const { return m_data[size_t(i)]; }
  TYPE* GetData() { return m_data.data(); }
  const TYPE* GetData() const { return m_data.data(); }

  int Add(ARG_TYPE v) {
    m_data.push_back(v);
    return GetSize() - 1;
  }
  // Fills any gap with default elements: with 2 elements, SetAtGrow(5, v) makes the size 6 and
  // leaves 2 to 4 at their defaults. An index inside the array just overwrites.
  void SetAtGrow(int i, ARG_TYPE v) {
    if (i >= GetSize()) SetSize(i + 1);
    m_data[size_t(i)] = v;
  }
  // An index past the end first grows the array up to it: with 2 elements, InsertAt(4, v) gives 5,
  // with 2 and 3 at their defaults. Otherwise the elements from i on move up by nCount.
  void InsertAt(int i, ARG_TYPE v, int nCount = 1) {
    if (i > GetSize()) SetSize(i);
    m_data.insert(m_data.begin() + i, size_t(nCount), v);
  }
  // The whole range i to i + nCount must lie inside the array; later elements move down, so their
  // indexes change.
  void RemoveAt(int i, int nCount = 1) {
    m_data.erase(m_data.begin() + i, m_data.begin() + i + nCount);
  }
  // Returns the index of the first element appended, which is the size before the call.
  int Append(const CArray& src) {
    int old = GetSize();
    m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    return old;
  }
  void Copy(const CArray& src) { m_data = src.m_data; }

  typename std::vector<TYPE>::iterator begin() { return m_data.begin(); }
  typename std::vector<TYPE>::iterator end() { return m_data.end(); }
  typename std::vector<TYPE>::const_iterator begin() const { return m_data.begin(); }
  typename std::vector<TYPE>::const_iterator end() const { return m_data.end(); }

 private:
  std::vector<TYPE> m_data;
};

using CStringArray = CArray<CString, const CString&>;
using CDWordArray = CArray<DWORD, DWORD>;
using CUIntArray = CArray<UINT, UINT>;
using CWordArray = CArray<WORD, WORD>;
using CByteArray = CArray<BYTE, BYTE>;
using CPtrArray = CArray<void*, void*>;

// A list with MFC's POSITION walk. A POSITION stays valid until its element is removed.
struct AfxPositionTag {};
// An opaque handle to a list node, null at the end of a walk. It doesn't record which list it came
// from, so it must go back to that list.
typedef AfxPositionTag* POSITION;

// A doubly linked list that allocates each node separately, so adding or removing others never
// moves an element. The list owns its nodes, and copying is disabled because two lists would
// delete the same ones.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
  struct Node : AfxPositionTag {
    explicit Node(ARG_TYPE v) : value(v) {}
    TYPE value;
    Node* prev = nullptr;
    Node* next = nullptr;
  };

 public:
  CList() = default;
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  ~CList() { RemoveAll(); }

  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }
  // Needs a non-empty list, as do GetTail, RemoveHead and RemoveTail: the node pointer isn't
  // tested.
  TYPE& GetHead() { return m_pHead->value; }
  TYPE& GetTail() { return m_pTail->value; }
  POSITION GetHeadPosition() const { return m_pHead; }
  POSITION GetTailPosition() const { return m_pTail; }
  // Returns the element at pos and moves pos to the one after it, or to null after the last, so
  // test pos before each call. To remove the returned element during a walk, keep a copy of pos
  // from before the call.
  TYPE& GetNext(POSITION& pos) {
    Node* n = static_cast<Node*>(pos);
    pos = n->next;
    return n->value;
  }
  TYPE& GetPrev(POSITION& pos) {
    Node* n = static_cast<Node*>(pos);
    pos = n->prev;
    return n->value;
  }
  TYPE& GetAt(POSITION pos) { return static_cast<Node*>(pos)->value; }
  void SetAt(POSITION pos, ARG_TYPE v) { static_cast<Node*>(pos)->value = v; }

  POSITION AddTail(ARG_TYPE v) { return InsertAfter(m_pTail, v); }
  POSITION AddHead(ARG_TYPE v) { return InsertBefore(m_pHead, v); }
  // When AddTail starts an empty list, pos is null and the new node becomes both head and tail.
  POSITION InsertAfter(POSITION pos, ARG_TYPE v) {
    Node* at = static_cast<Node*>(pos);
    Node* n = new Node(v);
    n->prev = at;
    n->next = at ? at->next : nullptr;
    if (at)
      at->next = n;
    else
      m_pHead = n;
    if (n->next)
      n->next->prev = n;
    else
      m_pTail = n;
    ++m_nCount;
    return n;
  }
  // A null pos appends, which is how AddHead works on an empty list. Before the head there is no
  // previous node to insert after, so LinkHead does the linking.
  POSITION InsertBefore(POSITION pos, ARG_TYPE v) {
    Node* at = static_cast<Node*>(pos);
    if (!at) return AddTail(v);
    return at->prev ? InsertAfter(at->prev, v) : LinkHead(new Node(v));
  }
  TYPE RemoveHead() {
    // Copied out first, because RemoveAt deletes the node that holds the value.
    TYPE v = m_pHead->value;
    RemoveAt(m_pHead);
    return v;
  }
  TYPE RemoveTail() {
    TYPE v = m_pTail->value;
    RemoveAt(m_pTail);
    return v;
  }
  // The neighbours, or the head and tail at the ends, are joined before the node is deleted; pos
  // is invalid afterwards.
  void RemoveAt(POSITION pos) {
    Node* n = static_cast<Node*>(pos);
    if (n->prev)
      n->prev->next = n->next;
    else
      m_pHead = n->next;
    if (n->next)
      n->next->prev = n->prev;
    else
      m_pTail = n->prev;
    delete n;
    --m_nCount;
  }
  void RemoveAll() {
    while (m_pHead) RemoveAt(m_pHead);
  }
  // A linear search with ==, starting behind startAfter, so passing the last hit finds the next
  // match. Null means no match.
  POSITION Find(ARG_TYPE v, POSITION startAfter = nullptr) const {
    Node* n = startAfter ? static_cast<Node*>(startAfter)->next : m_pHead;
    for (; n; n = n->next) {
      if (n->value == v) return n;
    }
    return nullptr;
  }

 private:
  POSITION LinkHead(Node* n) {
    n->next = m_pHead;
    if (m_pHead)
      m_pHead->prev = n;
    else
      m_pTail = n;
    m_pHead = n;
    ++m_nCount;
    return n;
  }
  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  int m_nCount = 0;
};

using CPtrList = CList<void*, void*>;
using CStringList = CList<CString, const CString&>;

// Built on std::map: KEY needs operator<, and iteration runs in key order.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
 public:
  int GetCount() const { return int(m_map.size()); }
  bool IsEmpty() const { return m_map.empty(); }
  // On a miss rValue keeps its old content, so a default can be put there beforehand.
  bool Lookup(ARG_KEY key, VALUE& rValue) const {
    auto it = m_map.find(key);
    if (it == m_map.end()) return false;
    rValue = it->second;
    return true;
  }
  // Inserts a default value when the key is missing; use Lookup to test for a key without adding
  // it.
  VALUE& operator[](ARG_KEY key) { return m_map[key]; }
  void SetAt(ARG_KEY key, ARG_VALUE v) { m_map[key] = v; }
  bool RemoveKey(ARG_KEY key) { return m_map.erase(key) != 0; }
  void RemoveAll() { m_map.clear(); }
  typename std::map<KEY, VALUE>::const_iterator begin() const { return m_map.begin(); }
  typename std::map<KEY, VALUE>::const_iterator end() const { return m_map.end(); }

 private:
  std::map<KEY, VALUE> m_map;
};
