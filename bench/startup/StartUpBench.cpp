// Start-up time of the editor, from starting its process in a sample project to its stage window
// being shown and the editor answering it, against a trivial dialog program from its start to its
// dialog being shown and answering: both end at their first window up and waiting for the author
// (the editor still makes its palette windows after the stage window appears). The two take turns
// in this process, so both meet the same machine, and which one goes first changes from pair to
// pair; the medians of each order are compared on their own.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchProject.h"
#include "bench/WindowStart.h"

namespace {

// A program's start takes one of two levels some 40 ms apart from run to run, whichever program
// goes first; eleven runs of each order keep a median from being decided by a few of them.
constexpr int RUNS = 11;
// The stage window is a dialog whose title begins with the program's name.
const char* const STAGE_CAPTION = "Kordane4";

}  // namespace

int main() {
  const std::string strDir = MakeBenchProject("startup_bench");
  if (strDir.empty()) {
    printf("the sample project could not be made\n");
    return 1;
  }
  const std::string strEditor = HostPath(EDITOR_EXE_PATH), strTrivial = HostPath(TRIVIAL_EXE_PATH);
  // The program started first in a pair meets a colder machine than the second.
  std::vector<double> vEditor, vTrivial, vHalf[2][2], vShown[2][2];  // [editor first?][editor, trivial]
  bool bOk = true;
  for (int r = 0; r < 2 * RUNS && bOk; ++r) {
    const bool bEditorFirst = r % 2 == 1;
    cStartTimes tTrivial, tEditor;
    if (bEditorFirst) {
      tEditor = TimeToReadyWindow(strEditor, strDir, STAGE_CAPTION);
      tTrivial = TimeToReadyWindow(strTrivial, strDir, nullptr);
    } else {
      tTrivial = TimeToReadyWindow(strTrivial, strDir, nullptr);
      tEditor = TimeToReadyWindow(strEditor, strDir, STAGE_CAPTION);
    }
    bOk = tTrivial.tReady >= 0 && tEditor.tReady >= 0;
    vTrivial.push_back(tTrivial.tReady);
    vEditor.push_back(tEditor.tReady);
    vHalf[bEditorFirst][0].push_back(tEditor.tReady);
    vHalf[bEditorFirst][1].push_back(tTrivial.tReady);
    vShown[bEditorFirst][0].push_back(tEditor.tShown);
    vShown[bEditorFirst][1].push_back(tTrivial.tShown);
  }
  RemoveFolder(strDir);
  if (!bOk) {
    printf("a program did not show its window or did not answer (editor %.3f s, trivial dialog %.3f s)\n",
           vEditor.back(), vTrivial.back());
    return 1;
  }
  // Each order is judged on its own: a start that only meets the goal when the other program has
  // warmed the machine for it does not meet it.
  for (int k = 0; k < 2; ++k) {
    const double dE = Median(vHalf[k][0]), dT = Median(vHalf[k][1]);
    const char* const pszOrder = k ? "editor first" : "trivial dialog program first";
    printf("%s (medians of %d): editor's stage window shown %.0f ms, answering %.0f ms; trivial dialog program "
           "shown %.0f ms, answering %.0f ms\n",
           pszOrder, static_cast<int>(vHalf[k][0].size()), Median(vShown[k][0]) * 1e3, dE * 1e3,
           Median(vShown[k][1]) * 1e3, dT * 1e3);
    printf("target start-up / trivial dialog program, %s: %.2f (goal <= 3.00) %s\n", pszOrder, dE / dT,
           dE / dT <= 3.0 ? "met" : "missed");
  }
  printf("(both orders pooled, medians of %d: editor %.0f ms, trivial dialog program %.0f ms, ratio %.2f)\n",
         static_cast<int>(vEditor.size()), Median(vEditor) * 1e3, Median(vTrivial) * 1e3,
         Median(vEditor) / Median(vTrivial));
  return 0;
}
