// The clocks the benchmarks read: seconds from the performance counter, and the CPU time of this
// process.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

inline double Now() {
  static LARGE_INTEGER s_Freq;
  if (!s_Freq.QuadPart) QueryPerformanceFrequency(&s_Freq);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(s_Freq.QuadPart);
}

// Seconds of CPU this process has used on all its threads, user and kernel mode, as the system's
// process times count it. Under Wine those come in ticks of 10 ms, coarser than a raw write of a
// few megabytes.
inline double ProcessTimesNow() {
  FILETIME c, e, k, u;
  if (!GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u)) return 0;
  auto secs = [](const FILETIME& f) {
    return static_cast<double>((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime) * 1e-7;
  };
  return secs(k) + secs(u);
}

// Under Wine this process is a Linux process, whose kernel keeps the run time of each thread in
// nanoseconds, user and kernel mode together: the first figure of /proc/<pid>/task/<tid>/schedstat.
// The Wine server opens the files that a Windows program opens, so /proc/self there is the server;
// a path that is only looked up (GetFileAttributes) is looked up by this process itself, where
// /proc/self/task/<n> exists only for its own threads, its Linux pid among them. The folder of this
// process's threads, "" when not under Wine or when /proc cannot be read.
inline const std::string& LinuxTaskFolder() {
  static std::string* s_p = nullptr;
  if (s_p) return *s_p;
  s_p = new std::string;
  HMODULE hNt = GetModuleHandleA("ntdll.dll");
  if (!hNt || !GetProcAddress(hNt, "wine_get_version")) return *s_p;
  for (const char* pszProc : {"Z:\\proc\\", "\\\\?\\unix\\proc\\"}) {
    const std::string strProc = pszProc;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((strProc + "*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE) continue;
    do {
      if (fd.cFileName[0] < '1' || fd.cFileName[0] > '9') continue;
      if (GetFileAttributesA((strProc + "self\\task\\" + fd.cFileName).c_str()) != INVALID_FILE_ATTRIBUTES) {
        *s_p = strProc + fd.cFileName + "\\task\\";
        break;
      }
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    if (!s_p->empty()) break;
  }
  return *s_p;
}

// The kernel's run time of this process's threads; false when it cannot be read. A thread that has
// ended is no longer there: its time up to the last reading that saw it stays counted, what it ran
// after that reading is lost (see CpuSeconds).
struct cLinuxThreads {
  std::map<std::string, uint64_t> mLast;  // ns of each thread at the last reading
  uint64_t nEndedNs = 0;
};

inline cLinuxThreads& LinuxThreads() {
  static cLinuxThreads* s_p = new cLinuxThreads;
  return *s_p;
}

inline bool LinuxThreadsCpu(double& dSecs) {
  const std::string& strDir = LinuxTaskFolder();
  if (strDir.empty()) return false;
  WIN32_FIND_DATAA fd;
  HANDLE hFind = FindFirstFileA((strDir + "*").c_str(), &fd);
  if (hFind == INVALID_HANDLE_VALUE) return false;
  std::map<std::string, uint64_t> mNow;
  do {
    if (fd.cFileName[0] < '1' || fd.cFileName[0] > '9') continue;
    HANDLE h = CreateFileA((strDir + fd.cFileName + "\\schedstat").c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) continue;  // a thread that has just ended
    char sz[128];
    DWORD n = 0;
    if (ReadFile(h, sz, sizeof sz - 1, &n, nullptr) && n > 0) {
      sz[n] = 0;
      mNow[fd.cFileName] = strtoull(sz, nullptr, 10);
    }
    CloseHandle(h);
  } while (FindNextFileA(hFind, &fd));
  FindClose(hFind);
  if (mNow.empty()) return false;
  cLinuxThreads& t = LinuxThreads();
  for (const auto& kv : t.mLast)
    if (!mNow.count(kv.first)) t.nEndedNs += kv.second;
  uint64_t nNs = t.nEndedNs;
  for (const auto& kv : mNow) nNs += kv.second;
  t.mLast.swap(mNow);
  dSecs = static_cast<double>(nNs) * 1e-9;
  return true;
}

// A reading of the CPU this process has used, on all its threads, in user and kernel mode, in
// seconds: to the nanosecond from the kernel's counts under Wine (else the same as dTicks), and from
// the system's process times.
struct cCpuClock {
  double dPrecise, dTicks;
};

inline cCpuClock CpuNow() {
  cCpuClock c;
  c.dTicks = ProcessTimesNow();
  if (!LinuxThreadsCpu(c.dPrecise)) c.dPrecise = c.dTicks;
  return c;
}

// The CPU used between two readings. The kernel's counts miss a thread that started and ended
// between them (the stage load's worker); the process times count it, to within their ticks (two
// of them: user and kernel time are each cut to a tick). When they are ahead by more than that,
// they are the figure.
inline double CpuSeconds(const cCpuClock& from, const cCpuClock& to) {
  const double dPrecise = to.dPrecise - from.dPrecise, dTicks = to.dTicks - from.dTicks;
  return dTicks > dPrecise + 0.02 ? dTicks : dPrecise;
}
