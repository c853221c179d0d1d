// Runs every put-back history of the database's save (tests/model/PutBackHistories.h) in a
// folder of its own and prints what the starts made of them: how many loaded which set with and
// without a box, and, where a start refused, what its advice followed to the letter gave.
// Arguments: -v prints every history with its outcome; a number N runs every Nth history only,
// and @K begins with the Kth (so that several runs can share the histories).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "model/PutBackHistories.h"

using namespace putback;

int main(int argc, char** argv) {
  bool bVerbose = false;
  size_t nEvery = 1;
  size_t nFirst = 0;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-v") == 0)
      bVerbose = true;
    else if (argv[i][0] == '@')
      nFirst = static_cast<size_t>(atoi(argv[i] + 1));
    else if (atoi(argv[i]) > 0)
      nEvery = static_cast<size_t>(atoi(argv[i]));
  }
  char szTemp[MAX_PATH];
  GetTempPathA(MAX_PATH, szTemp);
  const std::string strDir = std::string(szTemp) + "RecoveryBench" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(strDir.c_str(), nullptr);
  SetCurrentDirectoryA(strDir.c_str());

  const DWORD nStart = GetTickCount();
  cSweep sweep;
  const std::vector<cHistory> vAll = sweep.All();
  std::map<std::string, int> mCounts;
  int nRun = 0;
  for (size_t k = nFirst; k < vAll.size(); k += nEvery) {
    const cHistory& h = vAll[k];
    const cResult r = sweep.Run(h);
    ++nRun;
    std::string strKey;
    if (r.nStart == START_REFUSED) {
      static const char* const ADVICE[] = {"no advice", "as they are", "move .~new in", "move .~old in", "from backup"};
      strKey = std::string("refused, ") + ADVICE[r.nAdvice] + ", followed: " +
               (r.bAfterLoads ? HeldName(r.nHeld) : "refused again");
    } else {
      strKey = std::string(r.nStart == START_SILENT ? "loaded without a box: " : "loaded after a warning: ") +
               HeldName(r.nHeld);
      if (r.nHeld == HELD_MIX && r.nStart == START_SILENT && !r.bCutFilesReplaced) strKey += " (cut save's files intact)";
    }
    if (r.bDestroyed) strKey += " (bytes destroyed)";
    ++mCounts[strKey];
    if (bVerbose) {
      std::string strBox = r.strBox.substr(0, r.strBox.find('\n', r.strBox.find('\n') + 1));
      for (char& ch : strBox)
        if (ch == '\n') ch = '|';
      printf("%s => %s%s\n", h.Name().c_str(), strKey.c_str(), bVerbose && !strBox.empty() ? (" [" + strBox + "]").c_str() : "");
    }
  }
  printf("%d histories (%u ms)\n", nRun, static_cast<unsigned>(GetTickCount() - nStart));
  for (const auto& c : mCounts) printf("%6d  %s\n", c.second, c.first.c_str());
  EmptyFolder(strDir);
  SetCurrentDirectoryA(szTemp);
  RemoveDirectoryA(strDir.c_str());
  return 0;
}
