/*
 * Walks the class records: base links answer kind questions, and a list filled by registrars
 * during static initialization answers look-ups by name.
 */
#include "afx/object.h"

#include <cstring>

namespace {
// Kept inside a function so registrars in other source files find the head initialized whatever
// order they run in.
CRuntimeClass*& FirstClass() {
  static CRuntimeClass* first = nullptr;
  return first;
}
}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), nullptr, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBase) const {
  for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
    if (p == pBase) return true;
  }
  return false;
}

CRuntimeClass::Registrar::Registrar(CRuntimeClass* pClass) {
  pClass->m_pNextClass = FirstClass();
  FirstClass() = pClass;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName) {
  if (!lpszClassName) return nullptr;
  // The root has no registrar, so the list never holds it.
  if (std::strcmp(lpszClassName, "CObject") == 0) return &CObject::classCObject;
  for (CRuntimeClass* p = FirstClass(); p; p = p->m_pNextClass) {
    if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
  }
  return nullptr;
}
