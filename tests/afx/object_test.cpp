/*
 * Checks the runtime class information that the DYNAMIC and DYNCREATE macros give a class: kind
 * tests that follow the chain of bases, and objects made from a class name.
 */
#include "afx/object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
 public:
  int radius = 3;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)
}  // namespace

TEST(CObject, IsKindOf_FollowsBaseClasses) {
  CCircle c;
  EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(c.IsKindOf(RUNTIME_CLASS(CObject)));
  CShape s;
  EXPECT_FALSE(s.IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_STREQ("CCircle", c.GetRuntimeClass()->m_lpszClassName);
}

TEST(CObject, CreateObject_ByClassName) {
  const CRuntimeClass* rc = CRuntimeClass::FromName("CCircle");
  ASSERT_NE(nullptr, rc);
  // The caller owns what CreateObject returns, so the unique_ptr takes it over at once.
  std::unique_ptr<CObject> obj(rc->CreateObject());
  ASSERT_NE(nullptr, obj);
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CCircle)));
  // The 3 comes from the member initializer, which shows that the constructor ran.
  EXPECT_EQ(3, static_cast<CCircle*>(obj.get())->radius);
  // A class without DECLARE_DYNCREATE cannot be created.
  EXPECT_EQ(nullptr, CRuntimeClass::FromName("CShape")->CreateObject());
  EXPECT_EQ(nullptr, CRuntimeClass::FromName("CNoSuchClass"));
}
