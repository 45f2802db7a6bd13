// A list whose storage is allocated without exceptions: running out of memory
// is a result its caller checks. Elements are default-constructible and move
// without throwing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

template <class T>
class CZQNothrowList {
 public:
  CZQNothrowList() = default;
  CZQNothrowList(const CZQNothrowList&) = delete;
  CZQNothrowList& operator=(const CZQNothrowList&) = delete;

  size_t size() const { return m_nSize; }
  size_t capacity() const { return m_nCapacity; }
  bool empty() const { return m_nSize == 0; }
  T* data() { return m_p.get(); }
  const T* data() const { return m_p.get(); }
  T& operator[](size_t i) { return m_p[i]; }
  const T& operator[](size_t i) const { return m_p[i]; }
  T* begin() { return m_p.get(); }
  T* end() { return m_p.get() + m_nSize; }
  const T* begin() const { return m_p.get(); }
  const T* end() const { return m_p.get() + m_nSize; }

  // Room for nCapacity elements; false, and the list as it was, without memory.
  bool Reserve(size_t nCapacity) {
    if (nCapacity <= m_nCapacity) return true;
    if (nCapacity > kMaxCapacity) return false;
    std::unique_ptr<T[]> p(new (std::nothrow) T[nCapacity]);
    if (!p) return false;
    for (size_t i = 0; i < m_nSize; ++i) p[i] = std::move(m_p[i]);
    m_p = std::move(p);
    m_nCapacity = nCapacity;
    return true;
  }
  // Appends, doubling the storage when it is full; false without memory.
  bool PushBack(T value) {
    if (m_nSize == m_nCapacity && !Reserve(m_nCapacity ? m_nCapacity * 2 : kFirstCapacity))
      return false;
    m_p[m_nSize++] = std::move(value);
    return true;
  }
  // Appends copies of n elements, growing the storage as PushBack does; false,
  // and the list as it was, without memory.
  bool Append(const T* p, size_t n) {
    if (n > kMaxCapacity - m_nSize) return false;
    if (m_nSize + n > m_nCapacity) {
      size_t nCapacity = m_nCapacity ? m_nCapacity : kFirstCapacity;
      while (nCapacity < m_nSize + n)
        nCapacity = nCapacity > kMaxCapacity / 2 ? kMaxCapacity : nCapacity * 2;
      if (!Reserve(nCapacity)) return false;
    }
    for (size_t i = 0; i < n; ++i) m_p[m_nSize + i] = p[i];
    m_nSize += n;
    return true;
  }
  // n elements: the first ones kept, new ones default values; false, and the
  // list as it was, without memory.
  bool Resize(size_t n) {
    if (!Reserve(n)) return false;
    for (size_t i = std::min(n, m_nSize); i < std::max(n, m_nSize); ++i) m_p[i] = T();
    m_nSize = n;
    return true;
  }
  // Puts the element first; the storage must have room (Reserve).
  bool PushFront(T value) {
    if (m_nSize == m_nCapacity) return false;
    for (size_t i = m_nSize; i > 0; --i) m_p[i] = std::move(m_p[i - 1]);
    m_p[0] = std::move(value);
    ++m_nSize;
    return true;
  }
  // Drops the elements and keeps the storage.
  void clear() {
    for (size_t i = 0; i < m_nSize; ++i) m_p[i] = T();
    m_nSize = 0;
  }

 private:
  static constexpr size_t kFirstCapacity = 8;
  static constexpr size_t kMaxCapacity = size_t(-1) / 2 / sizeof(T);

  std::unique_ptr<T[]> m_p;
  size_t m_nSize = 0;
  size_t m_nCapacity = 0;
};
