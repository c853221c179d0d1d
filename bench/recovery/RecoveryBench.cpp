// Runs every put-back history of the database's save (tests/model/PutBackHistories.h) in a
// folder of its own and prints what the starts made of them: how many loaded which set with and
// without a box, and, where a start refused, what its advice followed to the letter gave.
// Arguments: -o runs the one-change states (tests/model/OneChangeStates.h) instead; -v prints
// every history or state with its outcome; a number N runs every Nth only, and @K begins with the
// Kth (so that several runs can share them).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "model/OneChangeStates.h"
#include "model/PutBackHistories.h"

using namespace putback;

namespace {

// bPutBack: a mix loaded without a box tells whether the tool's files took the place of the cut
// save's own.
std::string OutcomeKey(const cResult& r, bool bPutBack) {
  std::string strKey;
  if (r.nStart == START_REFUSED) {
    static const char* const ADVICE[] = {"no advice", "as they are", "move .~new in", "move .~old in", "from backup"};
    strKey = std::string("refused, ") + ADVICE[r.nAdvice] + ", followed: " +
             (r.bAfterLoads ? HeldName(r.nHeld) : "refused again");
  } else {
    strKey = std::string(r.nStart == START_SILENT ? "loaded without a box: " : "loaded after a warning: ") +
             HeldName(r.nHeld);
    if (bPutBack && r.nHeld == HELD_MIX && r.nStart == START_SILENT && !r.bCutFilesReplaced) strKey += " (cut save's files intact)";
  }
  if (r.bDestroyed) strKey += " (bytes destroyed)";
  return strKey;
}

struct cTally {
  bool bVerbose = false;
  bool bPutBack = true;
  std::map<std::string, int> mCounts;
  int nRun = 0;

  void Add(const std::string& strName, const cResult& r) {
    const std::string strKey = OutcomeKey(r, bPutBack);
    ++nRun;
    ++mCounts[strKey];
    if (!bVerbose) return;
    // The box's first two lines.
    std::string strBox = r.strBox.substr(0, r.strBox.find('\n', r.strBox.find('\n') + 1));
    for (char& ch : strBox)
      if (ch == '\n') ch = '|';
    printf("%s => %s%s\n", strName.c_str(), strKey.c_str(), strBox.empty() ? "" : (" [" + strBox + "]").c_str());
  }
};

// Runs every nEvery-th of v from nFirst on, by its name and its outcome.
template <class SWEEP, class ITEM>
void RunEach(SWEEP& sweep, const std::vector<ITEM>& v, size_t nFirst, size_t nEvery, cTally& tally, const char* pszWhat) {
  const DWORD nStart = GetTickCount();
  for (size_t k = nFirst; k < v.size(); k += nEvery) tally.Add(v[k].Name(), sweep.Run(v[k]));
  printf("%d %s (%u ms)\n", tally.nRun, pszWhat, static_cast<unsigned>(GetTickCount() - nStart));
  for (const auto& c : tally.mCounts) printf("%6d  %s\n", c.second, c.first.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  cTally tally;
  bool bOneChange = false;
  size_t nEvery = 1;
  size_t nFirst = 0;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-v") == 0)
      tally.bVerbose = true;
    else if (strcmp(argv[i], "-o") == 0)
      bOneChange = true;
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

  if (bOneChange) {
    onechange::cStates states;
    tally.bPutBack = false;
    RunEach(states, states.All(), nFirst, nEvery, tally, "one-change states");
  } else {
    cSweep sweep;
    RunEach(sweep, sweep.All(), nFirst, nEvery, tally, "histories");
  }
  EmptyFolder(strDir);
  SetCurrentDirectoryA(szTemp);
  RemoveDirectoryA(strDir.c_str());
  return 0;
}
