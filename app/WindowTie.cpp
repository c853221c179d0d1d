/*
 * Keeps the ties in one process-wide vector under a reader/writer lock: tying and untying take it
 * exclusively, lookups share it. Tying and untying also update the window property, but lookups
 * read only the vector.
 */
#include "app/WindowTie.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

struct cTie {
  HWND hWnd;
  // The name is kept as a pointer, so its text must outlive the tie.
  const char* pszName;
  void* p;
};
std::vector<cTie> s_vTies;
SRWLOCK s_TieLock = SRWLOCK_INIT;  // windows of other threads tie and untie too

class cTieWrite {
 public:
  cTieWrite() { AcquireSRWLockExclusive(&s_TieLock); }
  ~cTieWrite() { ReleaseSRWLockExclusive(&s_TieLock); }
  cTieWrite(const cTieWrite&) = delete;
  cTieWrite& operator=(const cTieWrite&) = delete;
};

bool Same(const cTie& t, HWND hWnd, const char* pszName) {
  return t.hWnd == hWnd && (t.pszName == pszName || strcmp(t.pszName, pszName) == 0);
}

}  // namespace

void TieToWindow(HWND hWnd, const char* pszName, void* p) {
  SetPropA(hWnd, pszName, p);
  cTieWrite lock;
  for (cTie& t : s_vTies)
    if (Same(t, hWnd, pszName)) {
      t.p = p;
      return;
    }
  s_vTies.push_back({hWnd, pszName, p});
}

void* TiedToWindow(HWND hWnd, const char* pszName) {
  AcquireSRWLockShared(&s_TieLock);
  void* p = nullptr;
  for (const cTie& t : s_vTies)
    if (Same(t, hWnd, pszName)) {
      p = t.p;
      break;
    }
  ReleaseSRWLockShared(&s_TieLock);
  return p;
}

void UntieFromWindow(HWND hWnd, const char* pszName) {
  RemovePropA(hWnd, pszName);
  cTieWrite lock;
  for (size_t i = 0; i < s_vTies.size(); ++i)
    if (Same(s_vTies[i], hWnd, pszName)) {
      // TieToWindow replaces a matching entry instead of adding another, so erasing one is enough;
      // the object itself is not freed.
      s_vTies.erase(s_vTies.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}
