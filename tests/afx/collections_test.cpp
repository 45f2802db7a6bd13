/*
 * Exercises the array, list and map classes with a few small values. Each test edits one container
 * step by step, so later expectations depend on the earlier edits.
 */
#include "afx/collections.h"

#include <gtest/gtest.h>

TEST(CArray, AddInsertRemove_KeepOrder) {
  CDWordArray a;
  a.Add(1);
  a.Add(3);
  a.InsertAt(1, 2);
  // Index 5 lies past the three elements 1, 2, 3: the array grows to six, with zeros at 3 and 4.
  a.SetAtGrow(5, 9);
  ASSERT_EQ(6, a.GetSize());
  EXPECT_EQ(2u, a[1]);
  EXPECT_EQ(0u, a[4]);
  a.RemoveAt(0, 2);
  EXPECT_EQ(3u, a[0]);
  EXPECT_EQ(3, a.GetUpperBound());
}

TEST(CList, PositionWalk_ForwardAndBackAfterRemoval) {
  CStringList l;
  l.AddTail("b");
  l.AddHead("a");
  POSITION posC = l.AddTail("c");
  l.InsertBefore(posC, "bb");
  // Leaves a, bb, c, which reads "abbc" forwards and "cbba" backwards.
  l.RemoveAt(l.Find("b"));
  std::string forward;
  for (POSITION p = l.GetHeadPosition(); p;) forward += l.GetNext(p).str();
  EXPECT_EQ("abbc", forward);
  std::string back;
  for (POSITION p = l.GetTailPosition(); p;) back += l.GetPrev(p).str();
  EXPECT_EQ("cbba", back);
  EXPECT_EQ(CString("a"), l.RemoveHead());
  EXPECT_EQ(2, l.GetCount());
}

TEST(CMap, LookupSetRemove) {
  CMap<int, int, CString, const CString&> m;
  m.SetAt(7, "seven");
  CString v;
  EXPECT_TRUE(m.Lookup(7, v));
  EXPECT_EQ(CString("seven"), v);
  EXPECT_FALSE(m.Lookup(8, v));
  EXPECT_TRUE(m.RemoveKey(7));
  EXPECT_TRUE(m.IsEmpty());
}
