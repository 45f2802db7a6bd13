// CObject with run-time class information and dynamic creation by class name.
#pragma once

#include "afx/types.h"

// Gives classes a static record with name, size, factory and base link, and a virtual method that
// returns the record of the object's real class. The DECLARE macros go in the class body and the
// matching IMPLEMENT macros in one source file, where a static registrar also links the record
// into the list used for look-up by name.
class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  // Null for classes set up with IMPLEMENT_DYNAMIC; CreateObject then returns null.
  CObject* (*m_pfnCreateObject)();
  // Null in CObject's record, which ends the walk in IsDerivedFrom.
  const CRuntimeClass* m_pBaseClass;

  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  bool IsDerivedFrom(const CRuntimeClass* pBase) const;

  // Every class declared with DECLARE_DYNAMIC is listed, for creation by name.
  static const CRuntimeClass* FromName(const char* lpszClassName);
  struct Registrar {
    explicit Registrar(CRuntimeClass* pClass);
  };
  // Written by the Registrar, so the records cannot be const.
  CRuntimeClass* m_pNextClass;
};

class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  // Also true for the object's own class, since the walk starts there.
  bool IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
  }

  static CRuntimeClass classCObject;

 protected:
  CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)       \
 public:                                  \
  static CRuntimeClass class##class_name; \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                        \
  CRuntimeClass class_name::class##class_name = {#class_name, int(sizeof(class_name)), pfnNew, \
                                                 RUNTIME_CLASS(base_class_name), nullptr};     \
  static CRuntimeClass::Registrar _afx_register_##class_name(&class_name::class##class_name);  \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

// Needs a default constructor; the caller owns the new object.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)         \
  CObject* class_name::CreateObject() { return new class_name; } \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)
