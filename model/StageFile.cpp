// The stage file: reading with the upgrades of older versions, writing, the stage palette file,
// the threaded load and the recovery of a file that a broken save left without its trailer.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/Log.h"
#include "app/MsgBox.h"
#include "app/Paths.h"
#include "app/TextFormat.h"
#include "model/Palette.h"
#include "model/RefChecks.h"
#include "model/SaveTemp.h"
#include "model/Stage.h"

namespace {

// The load worker gives up as soon as it is asked to end, so that stopping it never has to
// terminate a thread in the middle of the heap.
thread_local bool t_bLoadWorker = false;
constexpr int32_t QUIT_CHECK_CELLS = 4096;

bool QuitRequested() {
  MSG msg;
  return t_bLoadWorker && PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

StageLoadHookFn g_pfnLoadHook = nullptr;
// Whether a load gives the cells whose records its file repeats one record (see cRepeatedCells).
bool g_bShareRepeats = true;
StageLoadHookFn g_pfnRereadHook = nullptr;
// Written and read on the main thread only: it stands for the whole life of the worker.
int32_t g_nStageReads = 0;

class cStageReadScope {
 public:
  cStageReadScope() { ++g_nStageReads; }
  ~cStageReadScope() { --g_nStageReads; }
  cStageReadScope(const cStageReadScope&) = delete;
  cStageReadScope& operator=(const cStageReadScope&) = delete;
};

unsigned __stdcall LoadRoutine(void* pArg) {
  MSG msg;
  PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // a queue for the quit request
  if (g_pfnLoadHook) g_pfnLoadHook();
  t_bLoadWorker = true;
  cEdStage* pStage = static_cast<cEdStage*>(pArg);
  if (pStage->Load(pStage->m_strLoadPath.c_str())) pStage->m_bLoadOk = 1;
  t_bLoadWorker = false;
  return 0;
}

void CheckRefs(cEdBlock& e) { e.ValidateItemRef(); }
void CheckRefs(cEdChara& e) { e.ClampItemRefs(); }
void CheckRefs(cEdItem& e) { e.ClampItemRefs(); }

// The record of a cell that no pair names, validated as the stage's validation would do it (a
// default record has no palette source, so the palettes do not matter to it).
template <class T>
T EmptyCell(bool bRefs) {
  T empty;
  empty.Validate();
  if (bRefs) CheckRefs(empty);
  return empty;
}

// The bytes of a cell's record that carry its position: the position pair, and a character's
// item link after it.
template <class T>
constexpr size_t CELL_TAIL_BYTES = 4;
template <>
constexpr size_t CELL_TAIL_BYTES<cEdChara> = 8;

// The records of a layer that its file repeats. What a record reads as follows from its bytes
// alone (the palettes and settings read before the cells stay as they are meanwhile), so a cell
// whose bytes are those of a record read before, its position aside, reads as that record: it
// shares that record, as the cells of a fill share theirs, and its bytes are not parsed again. A
// stage is mostly areas of one record or of a few taking turns (a fill tiles its brush), and its
// file holds a record per cell: without this every cell of a filled area would take a record of
// its own, and the time of parsing it.
//
// A cell is compared first with the record read last, whose bytes still lie in the reader's
// window: the cells of a one-cell fill find it there. Else it is looked for by its head, the bytes
// every record has before its position (its fields and its strings): among the keys of that slot,
// records kept whatever their size, and among the records read lately whose bytes still lie in the
// window and in the row of the cell, told apart by all their bytes. A record found there becomes a
// key, so that the cells of a brush wider than one cell (A B A B along a row), and the runs that
// other cells break (the rows of a fill around a wall), find it again whatever comes between.
// Records are looked for by head within areas only, where a fill's cells lie. Records that only
// single cells hold are never copied, and never shared: in a stage of different records a cell
// costs a comparison or two that end at their first different byte, and once many cells in a row
// repeated nothing only every few cells look, fewer after a row or so of them, and fewer still by
// head, until one repeats again.
template <class T>
class cRepeatedCells {
 public:
  explicit cRepeatedCells(int32_t nPitch)
      : m_nPitch(nPitch),
        m_nPrefix(4 + cStageGrid<T>::EmptyRecord().Layout(g_nFileVersion).m_nFieldBytes),
        m_nStrings(cStageGrid<T>::EmptyRecord().Layout(g_nFileVersion).m_vString.size()) {}
  ~cRepeatedCells() {
    if (m_pKeyBytes) VirtualFree(m_pKeyBytes, 0, MEM_RELEASE);
    if (m_pKey) VirtualFree(m_pKey, 0, MEM_RELEASE);
  }
  cRepeatedCells(const cRepeatedCells&) = delete;
  cRepeatedCells& operator=(const cRepeatedCells&) = delete;

  // What the cell ahead, nAt, does: PASS (it is read, and nothing else), NOTE (its record is read
  // and noted, for the look of the cell after it) or LOOK (Take, and a record read is noted).
  // After many cells in a row that repeated nothing only every few cells look, and after a row or
  // so of them fewer still: a run is found some cells late, and those take records of their own,
  // while a stage of different records pays next to nothing for the looking. A look costs a good
  // part of reading a small record; a cell that passes costs a count.
  enum eTurn { PASS, NOTE, LOOK };
  eTurn Turn(int32_t nAt) {
    if (m_nSkip > 1) {
      --m_nSkip;
      return PASS;
    }
    if (!m_nSkip) return LOOK;
    m_nSkip = 0;
    m_nLastAt = nAt;
    return NOTE;
  }
  // The cell that holds the record read before whose bytes the record ahead of the reader, for
  // cell nAt, has, or -1; on a match the reader has moved past those bytes. Kept apart from the
  // loop that reads the cells, which mostly does not call it.
  __attribute__((noinline)) int32_t Take(cDataReader& in, int32_t nAt) {
    m_nAheadSlot = NO_SLOT;
    // A record is looked for by its head only within an area: for the cell next to the one read
    // before, the first cell read of a row, or after a cell that repeated a record. A fill's
    // cells lie so; cells placed apart that happen to repeat a record far back would each cost
    // the grid more as a shared cell of a page of their own than their parsing costs.
    const bool bArea = nAt == m_nLastAt + 1 || m_bLastFound || !SameRow(nAt, m_nLastAt);
    m_nLastAt = nAt;
    m_bLastFound = false;
    if (m_Last.nBytes && SameAsLast(in)) {
      if (!m_Last.bKept) Keep(in, m_Last);
      m_Last.bKept = true;
      return Found(Taken(in, m_Last.nCell));
    }
    if (bArea && HeadTurn()) {
      const int32_t nCell = TakeBySlot(in, nAt);
      if (nCell >= 0) return Found(nCell);
      if (m_nHeadMisses < MISSES_MAX) ++m_nHeadMisses;
    }
    if (m_nMisses < FAR_MISSES) ++m_nMisses;
    if (m_nMisses >= MISSES_MAX) m_nSkip = (m_nMisses < FAR_MISSES ? LOOK_EVERY : LOOK_EVERY_FAR) - 1;
    return -1;
  }
  // The record just read from nStart, whose position began at nTailPos, into cell nCell.
  void Note(const cDataReader& in, size_t nStart, size_t nTailPos, int32_t nCell) {
    const uint32_t nSlot = m_nAheadSlot;
    m_nAheadSlot = NO_SLOT;
    const size_t nBytes = in.Position() - nStart;
    m_Last = cLast();
    if (nBytes > UINT32_MAX || nTailPos < nStart || nTailPos - nStart + CELL_TAIL_BYTES<T> > nBytes) return;
    m_Last =
        cLast{nStart, static_cast<uint32_t>(nBytes), static_cast<uint32_t>(nTailPos - nStart), nCell, false, nSlot};
    if (nSlot != NO_SLOT) See(m_Last);
  }
  // The cells the keys name may no longer hold what was read for them.
  void Forget() {
    m_Last = cLast();
    for (size_t i = 0; m_pKey && i < SLOTS * WAYS; ++i) {
      m_pKey[i].nBytes = 0;
      m_pSeen[i].nBytes = 0;
    }
    m_nKeys = 0;
    m_nMisses = 0;
    m_nSkip = 0;
    m_nHeadMisses = 0;
    m_bLastFound = false;
  }

 private:
  static constexpr size_t SLOTS = 256, WAYS = 4;
  static constexpr uint32_t NO_SLOT = UINT32_MAX;
  // Looks in a row that found nothing, after which only every LOOK_EVERY-th cell looks; after
  // FAR_MISSES of them (some 500 cells) only every LOOK_EVERY_FAR-th.
  static constexpr uint32_t MISSES_MAX = 32, LOOK_EVERY = 8;
  static constexpr uint32_t FAR_MISSES = 96, LOOK_EVERY_FAR = 64;
  // The rows above a cell where a record read lately counts for it.
  static constexpr uint32_t NEAR_ROWS = 4;
  // After MISSES_MAX looks by head that found nothing only every HEAD_LOOK_EVERY-th look is one,
  // or every HEAD_LOOK_EVERY_FAR-th of the fewer looks: either way one cell in 128.
  static constexpr uint32_t HEAD_LOOK_EVERY = 16, HEAD_LOOK_EVERY_FAR = LOOK_EVERY * HEAD_LOOK_EVERY / LOOK_EVERY_FAR;
  static_assert((HEAD_LOOK_EVERY & (HEAD_LOOK_EVERY - 1)) == 0 &&
                    (HEAD_LOOK_EVERY_FAR & (HEAD_LOOK_EVERY_FAR - 1)) == 0,
                "a look by head is told by a mask");
  // The bytes the keys may take from the system at most: a record of any size is kept, but not
  // more of them than that. They are taken in steps of KEY_COMMIT_STEP, a key's room in steps of
  // KEY_ALIGN.
  static constexpr size_t KEY_BYTES_MAX = 64u << 20;
  static constexpr size_t KEY_COMMIT_STEP = 64u << 10, KEY_ALIGN = 64;
  // A head longer than this (strings far beyond what a string may hold) is not looked for.
  static constexpr size_t HEAD_BYTES_MAX = 1u << 20;
  struct cKey {
    uint8_t* pBytes;  // nCap bytes of m_pKeyBytes
    uint32_t nCap;
    uint32_t nBytes;  // 0: none
    uint32_t nTail;   // where its position lies in its bytes
    int32_t nCell;    // the cell that holds the record read from them
  };
  // A record read lately, by where its bytes lie in the file (a data file is below 4 GiB).
  struct cSeen {
    uint32_t nPos;
    uint32_t nBytes;  // 0: none
    uint32_t nTail;
    int32_t nCell;
  };
  struct cLast {
    size_t nPos = 0;  // where its bytes lie in the file
    uint32_t nBytes = 0;
    uint32_t nTail = 0;
    int32_t nCell = -1;
    bool bKept = false;  // a key has its bytes
    uint32_t nSlot = NO_SLOT;  // the slot of its head, when it was looked for
  };

  // The cell of a key or of a record read lately of the head's slot whose bytes the record ahead
  // has, or -1; on a match the reader has moved past those bytes. A record read lately counts only
  // in the rows just above cell nAt and in its own: a brush repeats its cells along the rows it
  // fills and a few rows down, and further apart an equal record is one that cells placed apart
  // happen to hold. Once the looks by head are few they fall on the same columns of every row,
  // where a brush of a width they do not divide rarely repeats a cell in the same row: a row
  // above holds it.
  int32_t TakeBySlot(cDataReader& in, int32_t nAt) {
    const size_t nHead = HeadAhead(in);
    if (!nHead || !Tables()) return -1;
    m_nAheadSlot = Slot(in.Peek(nHead), nHead);
    for (size_t w = 0; m_nKeys && w < WAYS; ++w) {
      const cKey& key = m_pKey[m_nAheadSlot * WAYS + w];
      if (!key.nBytes || !Same(in, key.pBytes, key.nBytes, key.nTail)) continue;
      m_Last = cLast{in.Position(), key.nBytes, key.nTail, key.nCell, true, m_nAheadSlot};
      return Taken(in, key.nCell);
    }
    for (size_t w = 0; w < WAYS; ++w) {
      cSeen& seen = m_pSeen[m_nAheadSlot * WAYS + w];
      if (!seen.nBytes || !NearAbove(seen.nCell, nAt) || !SameAsBehind(in, seen.nPos, seen.nBytes, seen.nTail))
        continue;
      m_Last = cLast{seen.nPos, seen.nBytes, seen.nTail, seen.nCell, false, m_nAheadSlot};
      seen.nBytes = 0;
      Keep(in, m_Last);
      m_Last.bKept = true;
      return Taken(in, m_Last.nCell);
    }
    return -1;
  }
  // The bytes of the record ahead before its position: its field section, its string count and
  // its strings; 0 when they cannot be told. Only read ahead, never taken.
  size_t HeadAhead(cDataReader& in) const {
    size_t n = m_nPrefix + 4;
    const uint8_t* p = in.Peek(n);
    if (!p) return 0;
    int32_t m = 0;
    memcpy(&m, p + m_nPrefix, 4);
    if (m < 0 || static_cast<size_t>(m) > m_nStrings) return 0;
    for (int32_t i = 0; i < m; ++i) {
      p = in.Peek(n + 4);
      if (!p) return 0;
      int32_t nLen = 0;
      memcpy(&nLen, p + n, 4);
      if (nLen < 1 || static_cast<size_t>(nLen) > HEAD_BYTES_MAX) return 0;
      n += 4 + (nLen > 1 ? static_cast<size_t>(nLen) : 0);
      if (n > HEAD_BYTES_MAX) return 0;
    }
    return in.Peek(n) ? n : 0;
  }
  static bool Same(cDataReader& in, const uint8_t* k, size_t nBytes, size_t nTail) {
    const uint8_t* p = in.Peek(nBytes);
    const size_t nAfter = nTail + CELL_TAIL_BYTES<T>;
    return p && SameBytes(p, k, nTail) && SameBytes(p + nAfter, k + nAfter, nBytes - nAfter);
  }
  // Records of a layer mostly differ within their first few words: the C library's comparison
  // takes longer to start than this takes to find the difference.
  static bool SameBytes(const uint8_t* p, const uint8_t* k, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t a, b;
      memcpy(&a, p + i, 8);
      memcpy(&b, k + i, 8);
      if (a != b) return false;
    }
    for (; i < n; ++i)
      if (p[i] != k[i]) return false;
    return true;
  }
  bool SameAsLast(cDataReader& in) { return SameAsBehind(in, m_Last.nPos, m_Last.nBytes, m_Last.nTail); }
  // A record read before lies behind the reader, in its window unless the window moved on after
  // it; reading on moves the window, so then its bytes are copied first.
  bool SameAsBehind(cDataReader& in, size_t nPos, size_t nBytes, size_t nTail) {
    const uint8_t* k = in.Since(nPos);
    if (!k) return false;
    if (in.Buffered() < nBytes) {
      m_vMoved.assign(k, k + nBytes);
      k = m_vMoved.data();
    }
    return Same(in, k, nBytes, nTail);
  }
  // The looks by head that found nothing many times in a row are made again only every few
  // times: in a stage of different records they cost more than the comparison with the record
  // before, and a brush's area is found a few looks late.
  bool HeadTurn() {
    if (m_nHeadMisses < MISSES_MAX) return true;
    ++m_nHeadPassed;
    return (m_nHeadPassed & ((m_nMisses < FAR_MISSES ? HEAD_LOOK_EVERY : HEAD_LOOK_EVERY_FAR) - 1)) == 0;
  }
  bool SameRow(int32_t nA, int32_t nB) const {
    return static_cast<uint32_t>(nA ^ nB) < static_cast<uint32_t>(m_nPitch);
  }
  // Cell nA lies before cell nB, in its row or in one of the NEAR_ROWS rows above.
  bool NearAbove(int32_t nA, int32_t nB) const {
    return nA < nB && static_cast<uint32_t>(nB / m_nPitch - nA / m_nPitch) <= NEAR_ROWS;
  }
  int32_t Found(int32_t nCell) {
    m_nMisses = 0;
    m_nHeadMisses = 0;
    m_bLastFound = true;
    return nCell;
  }
  // The bytes just matched are the record's now: they stay in the window longest.
  int32_t Taken(cDataReader& in, int32_t nCell) {
    m_Last.nPos = in.Position();
    in.Take(m_Last.nBytes);
    return nCell;
  }
  // The keys and the records read lately, SLOTS x WAYS each, taken from the system at the first
  // look by head; false when the system has no room for them.
  bool Tables() {
    if (m_pKey) return true;
    void* p = VirtualAlloc(nullptr, SLOTS * WAYS * (sizeof(cKey) + sizeof(cSeen)), MEM_RESERVE | MEM_COMMIT,
                           PAGE_READWRITE);
    if (!p) return false;
    m_pKey = static_cast<cKey*>(p);
    m_pSeen = reinterpret_cast<cSeen*>(m_pKey + SLOTS * WAYS);
    return true;
  }
  // A record just read that was looked for by its head: it takes a free way of its slot among the
  // records read lately, else the way taken longest ago.
  void See(const cLast& rec) {
    if (rec.nBytes < m_nPrefix || rec.nPos > UINT32_MAX) return;
    cSeen* pSlot = m_pSeen + rec.nSlot * WAYS;
    size_t w = 0;
    while (w < WAYS && pSlot[w].nBytes) ++w;
    if (w == WAYS) w = m_aNextSeen[rec.nSlot]++ % WAYS;
    pSlot[w] = cSeen{static_cast<uint32_t>(rec.nPos), rec.nBytes, rec.nTail, rec.nCell};
  }
  // A record read before, which the record ahead repeats, becomes a key: in a free way of its
  // slot, else in the way taken longest ago. Its bytes lie behind the reader or were copied aside
  // by SameAsBehind.
  void Keep(cDataReader& in, const cLast& rec) {
    if (rec.nBytes < m_nPrefix || rec.nTail > rec.nBytes || !Tables()) return;
    const uint8_t* p = in.Since(rec.nPos);
    if (!p) p = m_vMoved.data();
    const size_t nSlot = rec.nSlot != NO_SLOT ? rec.nSlot : Slot(p, rec.nTail);
    size_t w = 0;
    while (w < WAYS && m_pKey[nSlot * WAYS + w].nBytes) ++w;
    if (w == WAYS) w = m_aNextWay[nSlot]++ % WAYS;
    cKey& key = m_pKey[nSlot * WAYS + w];
    if (!Room(key, rec.nBytes)) return;
    if (!key.nBytes) ++m_nKeys;
    key.nBytes = rec.nBytes;
    key.nTail = rec.nTail;
    key.nCell = rec.nCell;
    memcpy(key.pBytes, p, rec.nBytes);
  }
  // A key's room for nBytes: its own when it has as much, else the next of the keys' bytes. A
  // stage of many records that repeat now and then makes and replaces keys by the thousand, and a
  // call to the system for each cost it more than the parsing that the keys saved. False (the key
  // as it was) when the keys would take too much or the system has no more.
  bool Room(cKey& key, size_t nBytes) {
    if (key.nCap >= nBytes) return true;
    const size_t nCap = (nBytes + KEY_ALIGN - 1) / KEY_ALIGN * KEY_ALIGN;
    if (nCap > KEY_BYTES_MAX - m_nKeyBytes) return false;
    if (!m_pKeyBytes) {
      m_pKeyBytes = static_cast<uint8_t*>(VirtualAlloc(nullptr, KEY_BYTES_MAX, MEM_RESERVE, PAGE_READWRITE));
      if (!m_pKeyBytes) return false;
    }
    const size_t nEnd = m_nKeyBytes + nCap;
    if (nEnd > m_nCommitted) {
      const size_t nCommit = std::min((nEnd - m_nCommitted + KEY_COMMIT_STEP - 1) / KEY_COMMIT_STEP * KEY_COMMIT_STEP,
                                      KEY_BYTES_MAX - m_nCommitted);
      if (!VirtualAlloc(m_pKeyBytes + m_nCommitted, nCommit, MEM_COMMIT, PAGE_READWRITE)) return false;
      m_nCommitted += nCommit;
    }
    key.pBytes = m_pKeyBytes + m_nKeyBytes;
    key.nCap = static_cast<uint32_t>(nCap);
    m_nKeyBytes = nEnd;
    return true;
  }
  // The slot of a record by its head, the nHead bytes before its position.
  static uint32_t Slot(const uint8_t* p, size_t nHead) {
    uint64_t h = nHead;
    size_t i = 0;
    for (; i + 8 <= nHead; i += 8) {
      uint64_t w;
      memcpy(&w, p + i, 8);
      h = (h ^ w) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
    for (; i < nHead; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return static_cast<uint32_t>((h ^ (h >> 32)) & (SLOTS - 1));
  }

  const int32_t m_nPitch;   // the cells of a row in the grid, a power of two
  const size_t m_nPrefix;   // the field count and the field section
  const size_t m_nStrings;  // the strings a record of the file's version holds at most
  cLast m_Last;
  uint32_t m_nAheadSlot = NO_SLOT;  // the slot of the record ahead, when it was looked for
  int32_t m_nLastAt = -1;           // the cell read before (-1: none, a row of its own)
  bool m_bLastFound = false;        // it repeated a record
  // The keys and their bytes, and the records read lately, taken from the system once a record is
  // looked for by its head and given back when the layer is read, so that they leave nothing
  // behind in the heap.
  cKey* m_pKey = nullptr;
  cSeen* m_pSeen = nullptr;
  size_t m_nKeys = 0;
  uint8_t* m_pKeyBytes = nullptr;  // KEY_BYTES_MAX reserved, m_nCommitted of them taken
  size_t m_nKeyBytes = 0;          // given to keys
  size_t m_nCommitted = 0;
  uint8_t m_aNextWay[SLOTS] = {};   // per slot, the key's way to take next when all are taken
  uint8_t m_aNextSeen[SLOTS] = {};  // the same for the records read lately
  uint32_t m_nMisses = 0;  // looks in a row that found nothing, up to FAR_MISSES
  uint32_t m_nSkip = 0;    // cells before the next look: the last of them is noted, the others pass
  uint32_t m_nHeadMisses = 0;  // looks by head in a row that found nothing, up to MISSES_MAX
  uint32_t m_nHeadPassed = 0;
  std::vector<uint8_t> m_vMoved;  // a record read before, when the window moved on from it
};

// Reads the pairs of one layer into the cells they name; the grid comes with its nCells cells
// empty. Only the cells the file names get records, made as the file reaches them (writers store
// them in ascending order, so the records lie in the order they are read and later walked); cells
// whose records the file repeats share one (cRepeatedCells). A cell outside the grid or in the
// padding beyond the width is a damaged file: no writer stores one.
// Without a grid the pairs are only read through, each into one record used again, to find what a
// read into the grid would find wrong: a record whose bytes were read before would find nothing
// new, and is passed over.
//
// With bRefs each cell also has its palette references checked as soon as it is read, which the
// stage's validation would do next: the palettes are complete and keep their sizes to the end.
template <class T>
int ReadLayer(cDataReader& in, cStageGrid<T>* pGrid, size_t nCells, int32_t nWidth, int32_t nPitch, bool bRefs) {
  const T empty = EmptyCell<T>(bRefs);
  // A record read starts as the empty cell; the grid's own empty record usually is that already.
  const bool bPlainEmpty = empty.SameFields(cStageGrid<T>::EmptyRecord());
  T scratch;
  std::unique_ptr<cRepeatedCells<T>> pRepeats(new cRepeatedCells<T>(nPitch));
  std::unique_ptr<typename cStageGrid<T>::cShareScope> pShare(pGrid ? new typename cStageGrid<T>::cShareScope(*pGrid)
                                                                    : nullptr);
  int32_t n = 0;
  if (!in.ReadCount(n, 4 + MIN_RECORD_BYTES)) return 0;
  // The grid takes room for the records the layer names (at most one per cell), not the next step
  // of its growing chunks.
  if (pGrid) pGrid->ReserveFirst(std::min(static_cast<size_t>(n), nCells));
  for (int32_t i = 0; i < n; ++i) {
    int32_t nIndex = 0;
    if (!in.ReadInt(nIndex)) return 0;
    if (IsOutside(nIndex, nCells) || (nIndex & (nPitch - 1)) >= nWidth) {
      ReportAndErrorLog("err stage cell index %d outside %d x %d", nIndex, nWidth,
                        static_cast<int32_t>(nCells / static_cast<size_t>(nPitch)));
      return in.Fail();
    }
    // A cell named again (a damaged file) is read over whatever it held, which the keys' cells
    // may have shared; what it reads as then may depend on what it held.
    const bool bAgain = pGrid && pGrid->Holds(nIndex);
    if (bAgain) pRepeats->Forget();
    const auto nTurn = g_bShareRepeats ? pRepeats->Turn(nIndex) : cRepeatedCells<T>::PASS;
    const int32_t nSame = nTurn == cRepeatedCells<T>::LOOK ? pRepeats->Take(in, nIndex) : -1;
    if (nSame >= 0) {
      if (pGrid) pGrid->ShareCell(nIndex, nSame);
    } else {
      const size_t nStart = in.Position();
      size_t nTail = 0;
      if (!pGrid) {
        if (!scratch.ReadCell(in, &nTail)) return 0;
      } else {
        T& cell = pGrid->Unwatched(nIndex);
        if (!bPlainEmpty) cell = empty;
        if (!cell.ReadCell(in, &nTail)) return 0;
        if (bRefs) CheckRefs(cell);
      }
      if (!bAgain && nTurn != cRepeatedCells<T>::PASS) pRepeats->Note(in, nStart, nTail, nIndex);
    }
    // Both readings end at a request to quit: a worker that does not would be killed mid-record.
    if (i % QUIT_CHECK_CELLS == QUIT_CHECK_CELLS - 1 && QuitRequested()) return in.Fail();
  }
  return 1;
}

template <class T>
void ResetEntry0(cChkVector<T>& v) {
  if (!v.empty()) v.data()[0] = T();
}

// Runs a step on a kept thread, or at once on this thread when bHere is set or when no thread can
// be had. Finish waits for the thread and throws here what the step threw there (running out of
// memory), as if it had run here; the destructor only waits.
class cSideThread {
 public:
  template <class F>
  cSideThread(bool bHere, F fn) {
    if (!bHere && m_Thread.Start([this, fn] {
          try {
            fn();
          } catch (...) {
            m_pError = std::current_exception();
          }
        }))
      return;
    fn();
  }
  ~cSideThread() { Join(); }
  cSideThread(const cSideThread&) = delete;
  cSideThread& operator=(const cSideThread&) = delete;

  void Finish() {
    Join();
    if (m_pError) std::rethrow_exception(m_pError);
  }

 private:
  void Join() { m_Thread.Wait(); }
  std::exception_ptr m_pError;
  cKeptThread m_Thread;
};

}  // namespace

StageLoadHookFn SetStageLoadHook(StageLoadHookFn pfn) {
  StageLoadHookFn pPrev = g_pfnLoadHook;
  g_pfnLoadHook = pfn;
  return pPrev;
}

bool SetStageShareRepeats(bool bShare) {
  const bool bPrev = g_bShareRepeats;
  g_bShareRepeats = bShare;
  return bPrev;
}

bool StageBeingRead() { return g_nStageReads > 0; }

StageLoadHookFn SetStageRereadHook(StageLoadHookFn pfn) {
  StageLoadHookFn pPrev = g_pfnRereadHook;
  g_pfnRereadHook = pfn;
  return pPrev;
}

// ---------------------------------------------------------------------------------------------
// Reading

int cEdStage::Read(cDataReader& in) {
  // A damaged file leaves this stage as it was, yet the process should not hold two stages of many
  // megabytes, nor keep the heap that the first one's records took beside the second's. So the
  // file is first read through without keeping its cells, which finds everything that can be wrong
  // with it; only then are this stage's cells freed and the file read again into a stage of its
  // own, whose records take the memory just freed.
  const size_t nStart = in.Position();
  {
    std::unique_ptr<cEdStage> pCheck(new cEdStage);
    pCheck->CopySettings(*this);
    cStagePalScope scope(pCheck->OwnPalettes());
    if (!pCheck->ReadBody(in, false)) return 0;
  }
  if (!in.Seek(nStart)) return 0;
  m_vBlockGrid.clear();
  m_vCharaGrid.clear();
  m_vItemGrid.clear();
  // Whatever else the second reading replaces goes now too, not after it, so that the new stage
  // takes its room in the heap instead of fresh memory beside it. A failed reading makes this a
  // new stage, which has its own.
  cChkVector<cEdBlock>().swap(m_vPalBlock);
  cChkVector<cEdChara>().swap(m_vPalChara);
  cChkVector<cEdItem>().swap(m_vPalItem);
  cChkVector<cEdBackground>().swap(m_vBackground);
  cChkVector<cEdVarName>().swap(m_vVarName);
  if (g_pfnRereadHook) g_pfnRereadHook();
  std::unique_ptr<cEdStage> pRead;
  int bOk = 0;
  try {
    pRead.reset(new cEdStage);
    pRead->CopySettings(*this);
    cStagePalScope scope(pRead->OwnPalettes());
    bOk = pRead->ReadBody(in, true);
  } catch (const std::bad_alloc&) {
  }
  if (!bOk) {
    // The file changed between the two readings, memory ran out or the program is ending: the
    // cells are gone, and the stage becomes a new one rather than a stage with settings and no
    // cells. The window must not take it for the stage of the file it had open.
    pRead.reset();
    Reset();
    m_bDroppedOnRead = 1;
    ReportAndErrorLog("err the stage file changed while it was read, memory ran out or the program is ending");
    return 0;
  }
  Swap(*pRead);
  // The chunks that the stage read over left, beyond what the new one took, go back to the system.
  pRead.reset();
  cStageGrid<cEdBlock>::ReleaseSpare();
  cStageGrid<cEdChara>::ReleaseSpare();
  cStageGrid<cEdItem>::ReleaseSpare();
  return 1;
}

void cEdStage::CopySettings(const cEdStage& src) {
  CopyFields(src);
  m_vRankItems = src.m_vRankItems;
  for (int i = 0; i < STAGE_AUTO_VANISH_COUNT; ++i) m_AutoVanish[i] = src.m_AutoVanish[i];
  m_nWheelDir = src.m_nWheelDir;
}

void cEdStage::Swap(cEdStage& o) {
  CopySettings(o);
  m_vPalBlock.swap(o.m_vPalBlock);
  m_vPalChara.swap(o.m_vPalChara);
  m_vPalItem.swap(o.m_vPalItem);
  m_vBlockGrid.swap(o.m_vBlockGrid);
  m_vCharaGrid.swap(o.m_vCharaGrid);
  m_vItemGrid.swap(o.m_vItemGrid);
  m_vBackground.swap(o.m_vBackground);
  m_vVarName.swap(o.m_vVarName);
}

int cEdStage::ReadBody(cDataReader& in, bool bCells) {
  if (!cDataRecord::Read(in) || !ReadValueVector(in, m_vRankItems)) return 0;
  for (cEdAutoVanish& av : m_AutoVanish)
    if (!av.Read(in)) return 0;
  if (!ReadRecords(in, m_vPalBlock) || !ReadRecords(in, m_vPalChara) || !ReadRecords(in, m_vPalItem)) return 0;
  ResetEntry0(m_vPalBlock);
  ResetEntry0(m_vPalChara);
  ResetEntry0(m_vPalItem);
  if (m_nWidth < 1 || m_nWidth > STAGE_SIZE_MAX || m_nHeight < 1 || m_nHeight > STAGE_SIZE_MAX) {
    ReportAndErrorLog("err stage size %d x %d", m_nWidth, m_nHeight);
    return in.Fail();
  }
  m_vBlockGrid.clear();
  m_vCharaGrid.clear();
  m_vItemGrid.clear();
  if (bCells && !Resize(m_nWidth, m_nHeight, 0, 0, true)) return in.Fail();
  if (!bCells) SetDims(m_nWidth, m_nHeight);
  // The validation gives a palette of fewer than two entries a second one; palettes that have it
  // already keep their sizes, so the cells' references can be checked as the cells are read.
  const bool bRefs = m_vPalBlock.size() >= 2 && m_vPalChara.size() >= 2 && m_vPalItem.size() >= 2;
  if (!ReadCells(in, bCells, bRefs) || !ReadRecords(in, m_vBackground) || !ReadRecords(in, m_vVarName)) return 0;
  int32_t nTrailer = 0;
  if (g_nFileVersion >= 173 && !in.ReadInt(nTrailer)) return 0;
  // The reading that keeps the cells comes after one that found the file whole; a request to end
  // was seen by that one, or is left for the caller.
  if (!bCells) return QuitRequested() ? in.Fail() : 1;
  if (g_nFileVersion < 778) Upgrade();
  ValidateAfterRead(bRefs);
  return 1;
}

int cEdStage::ReadCells(cDataReader& in, bool bCells, bool bRefs) {
  const size_t nCells = static_cast<size_t>(m_nPitch) * static_cast<size_t>(m_nHeight);
  return ReadLayer(in, bCells ? &m_vBlockGrid : nullptr, nCells, m_nWidth, m_nPitch, bRefs) &&
         ReadLayer(in, bCells ? &m_vCharaGrid : nullptr, nCells, m_nWidth, m_nPitch, bRefs) &&
         ReadLayer(in, bCells ? &m_vItemGrid : nullptr, nCells, m_nWidth, m_nPitch, bRefs);
}

void cEdStage::Upgrade() {
  const int32_t v = g_nFileVersion;
  if (v < 155) {
    m_nHeroFlyCharaW = m_nHeroWalkCharaW;
    m_nHeroFlyCharaH = m_nHeroWalkCharaH;
    m_nEnemyFlyCharaW = m_nEnemyWalkCharaW;
    m_nEnemyFlyCharaH = m_nEnemyWalkCharaH;
    m_nHeroWalkCharaPos = m_nHeroFlyCharaPos = m_nEnemyWalkCharaPos = m_nEnemyFlyCharaPos = 0;
  }
  if (v < 166) m_bBgmLoop = 1;
  if (v < 181) {
    m_vRankItems.resize(5, 0);
    m_vRankItems.data()[3] = 0;
    m_vRankItems.data()[4] = 0;
  }
  if (v < 183) m_bStatusWindow = 1;
  if (v < 184) m_bSkipClearWait = 0;
  if (v < 199) m_bBgmKeep = 0;
  if (v < 200) {
    m_nHeroWalkBlockW = 16, m_nHeroWalkBlockH = 24, m_nHeroFlyBlockW = 16, m_nHeroFlyBlockH = 16;
    m_nHeroWalkBlockPos = 1, m_nHeroFlyBlockPos = 0;
    m_nShowBlockRange = 0, m_nBlockRangeColor = 5;
    m_nEnemyWalkBlockW = 16, m_nEnemyWalkBlockH = 30, m_nEnemyFlyBlockW = 16, m_nEnemyFlyBlockH = 30;
    m_nEnemyWalkBlockPos = 1, m_nEnemyFlyBlockPos = 1;
  }
  if (v < 208) m_nWheelDir = 0;
  if (v < 225) m_bShowReady = 0;
  if (v < 754) m_vVarName.resize(STAGE_VAR_COUNT);
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// The cells' part of the stage's validation (the palettes are validated before).
void ValidateCell(cEdBlock& e) { e.Validate(), e.ValidateItemRef(); }
void ValidateCell(cEdChara& e) { e.Validate(), e.ClampItemRefs(); }
void ValidateCell(cEdItem& e) { e.Validate(), e.ClampItemRefs(); }

enum { PASS_VALIDATE = 1, PASS_APPLY = 2, PASS_WRITE = 4 };

// The items of a stage of fewer cells are prepared on the calling thread: handing them to another
// costs more than it saves on a small stage.
constexpr size_t THREAD_CELLS = size_t(1) << 17;

struct cLayerShape {
  int32_t nWidth, nHeight, nShift;
};

// The position pair of a written cell, and a character's item link after it, at p.
template <class T>
void PutCellTail(uint8_t* p, const T& c) {
  memcpy(p, &c.m_nX, 2);
  memcpy(p + 2, &c.m_nY, 2);
}
void PutCellTail(uint8_t* p, const cEdChara& c) {
  PutCellTail<cEdChara>(p, c);
  memcpy(p + 4, &c.m_nItemLink, 4);
}

// Records compare their doubles (a move's turn rate) as numbers, so 0 and -0 compare equal with
// different bytes: a record that holds a move is always encoded on its own.
bool HoldsMove(const cChkVector<cEdFlow>& vFlow);
bool HoldsMove(const cChkVector<cEdCommand>& vCommand) {
  for (const cEdCommand& cmd : vCommand)
    if (cmd.m_pMove || HoldsMove(cmd.m_vFlow)) return true;
  return false;
}
bool HoldsMove(const cChkVector<cEdFlow>& vFlow) {
  for (const cEdFlow& flow : vFlow)
    if (HoldsMove(flow.m_vCommand)) return true;
  return false;
}
bool BytesFollowEquality(const cEdBlock&) { return true; }
bool BytesFollowEquality(const cEdChara& c) { return !HoldsMove(c.m_vFlow); }
bool BytesFollowEquality(const cEdItem& c) { return !HoldsMove(c.m_vCommand); }

// Turns the cells of a layer into bytes, each validated since its last change, straight into the
// file's writer. A stage is mostly areas of one record: a cell whose record is the one written
// before it (cells that share a record), or equals it in every stored field, string and container,
// takes that record's bytes with its own position (and item link) put in, so such an area is
// encoded once. The bytes are taken from where the last record went in the writer's piece, as long
// as they are still there whole; else the cell is encoded again.
template <class T>
class cCellEncoder {
 public:
  void Write(cDataWriter& out, T& c, int32_t nIndex) {
    out.WriteInt(nIndex);
    // The same record has the same bytes whatever it holds; cells of different graphics are
    // different records: most neighbours are told apart here, without comparing every field.
    if (m_pSame && out.Piece() == m_nPiece && out.Room() >= m_nBytes &&
        (m_pSame == &c || (m_pLast && m_pLast->m_nGraphic == c.m_nGraphic && m_pLast->SameFields(c)))) {
      uint8_t* p = out.Claim(m_nBytes);
      CopyBytes(p, m_pBytes, m_nBytes);
      PutCellTail(p + m_nTail, c);
      m_pBytes = p;
      if (m_pSame != &c) m_pLast = &c;
      m_pSame = &c;
      return;
    }
    const uint32_t nPiece = out.Piece();
    uint8_t* pStart = out.End();
    c.WriteBase(out, m_Layout);
    const size_t nTail = static_cast<size_t>(out.End() - pStart);
    c.WriteAfterBase(out);
    // A record that reached into a new piece is not kept: its bytes do not lie in one place.
    m_pSame = out.Piece() == nPiece ? &c : nullptr;
    m_pLast = m_pSame && BytesFollowEquality(c) ? &c : nullptr;
    m_pBytes = pStart;
    m_nBytes = static_cast<size_t>(out.End() - pStart);
    m_nTail = nTail;
    m_nPiece = nPiece;
  }

 private:
  const cFieldLayout& m_Layout = cStageGrid<T>::EmptyRecord().Layout(g_nDataVersion);
  const T* m_pSame = nullptr;  // the record written last, when its bytes lie in one piece; records
                               // stay where they are during a save
  const T* m_pLast = nullptr;  // the same, when records equal to it have its bytes too
  const uint8_t* m_pBytes = nullptr;  // its bytes in the writer
  size_t m_nBytes = 0;
  size_t m_nTail = 0;     // where the position pair lies in its bytes
  uint32_t m_nPiece = 0;  // the writer's piece that holds them
};

// Whether a placed record takes inheritance.
template <class T>
bool Inherits(const T& c) {
  return c.m_nGraphic != 0 && c.m_nInheritNo != 0 && c.m_nInheritPal != 0;
}

// The records that cells of a layer share (a fill's) get the steps of PASS_VALIDATE | PASS_APPLY
// below once each, before the pass, instead of once per cell, and tell what their cells take of
// the file: at least this many bytes. Only cells inside the width and height hold records (a fill
// and an undo write only those, and a load refuses a file that names another), so every cell that
// shares a placed record is written with it.
template <class T>
uint64_t PrepareShared(cStageGrid<T>& v, cDataWriter& scratch) {
  const cFieldLayout& layout = cStageGrid<T>::EmptyRecord().Layout(g_nDataVersion);
  uint64_t nBytes = 0;
  v.ForEachSharedRecord([&](T& c, size_t nCells) {
    ValidateCell(c);
    if (Inherits(c)) {
      c.ApplyInherit();
      if (c.m_nGraphic != 0) c.Validate();
    }
    if (c.m_nGraphic == 0) return;
    scratch.Rewind();
    c.WriteBase(scratch, layout);
    c.WriteAfterBase(scratch);
    nBytes += static_cast<uint64_t>(nCells) * (4 + scratch.Size());
  });
  return nBytes;
}

// One pass over the cells [iBegin, iEnd) of a layer that hold records, in index order, which is
// row-major order, so that a grid of many megabytes is walked once instead of once per step: with
// PASS_VALIDATE each such cell, in the padding too, gets the stage's validation (the other cells
// read as the empty record, which is valid); a cell inside the width and height then, when placed,
// takes its inheritance (PASS_APPLY), fn sees it, and a cell that inheritance changed is validated
// again as the write of a single record would do it. With PASS_WRITE a cell still placed has its
// index and record written. Returns the cells that are placed after their inheritance. The steps
// of one cell read nothing of the other cells of its layer, so doing them cell by cell is doing
// them layer by layer. A record that cells share keeps being shared: PrepareShared did its
// validation and inheritance before, and each of its cells puts its own position (and item link)
// into it just before it is written.
template <class T, class F>
int32_t CellPass(cCellEncoder<T>* pEnc, cDataWriter* pOut, cStageGrid<T>& v, size_t iBegin, size_t iEnd, int nSteps,
                 cLayerShape shape, F fn) {
  const int32_t nShift = shape.nShift;
  const size_t nPitchMask = (static_cast<size_t>(1) << nShift) - 1;
  int32_t nCount = 0;
  v.ForEachCellRecord(iBegin, iEnd, [&](int32_t nIndex, T& c, uint32_t nShare) {
    const size_t i = static_cast<size_t>(nIndex);
    if (nSteps & PASS_VALIDATE && !nShare) ValidateCell(c);
    const int32_t x = static_cast<int32_t>(i & nPitchMask), y = static_cast<int32_t>(i >> nShift);
    if (x >= shape.nWidth || y >= shape.nHeight) return;
    const bool bInherit = nSteps & PASS_APPLY && !nShare && Inherits(c);
    if (bInherit) c.ApplyInherit();
    fn(c, nIndex);
    if (c.m_nGraphic == 0) return;
    ++nCount;
    if (bInherit) c.Validate();
    if (!(nSteps & PASS_WRITE)) return;
    c.m_nX = static_cast<int16_t>(x);
    c.m_nY = static_cast<int16_t>(y);
    pEnc->Write(*pOut, c, nIndex);
  });
  return nCount;
}

// The step of a pass that does nothing more to a cell.
const auto NoStep = [](auto&, int32_t) {};

}  // namespace

void cEdStage::Write(cDataWriter& out) {
  cStagePalScope scope(OwnPalettes());
  // The cells' part of the validation comes with the cells (WriteCells): it reads nothing that the
  // settings and palettes written before them change.
  ValidateSettingsAndPalettes();
  cDataRecord::Write(out);
  SaveValueVector(out, m_vRankItems);
  for (cEdAutoVanish& av : m_AutoVanish) av.Write(out);
  SaveRecords(out, m_vPalBlock);
  SaveRecords(out, m_vPalChara);
  SaveRecords(out, m_vPalItem);
  WriteCells(out);
  SaveRecords(out, m_vBackground);
  SaveRecords(out, m_vVarName);
  out.WriteInt(STAGE_TRAILER);
}

// The cells are written layer by layer, each cell validated, given its inheritance and counted in
// the pass that writes it, so that a grid of many megabytes is walked once; a layer's count goes
// before its cells and is filled in once they are written. A carrying character's item link is the
// position of its item among the item pairs, which count the cells inside the width and height that
// hold an item: the items are prepared before the characters are written, on a large stage on a
// kept thread while this thread writes the blocks (the two share nothing that one of them changes:
// each changes only its own cells, and the palettes, the database and the other settings they read
// stay as they are), and written after the characters in a second pass. Inheritance held on this
// thread would not be held on another, so then everything is done here, as it is on a small stage.
void cEdStage::WriteCells(cDataWriter& out) {
  const int PREPARE = PASS_VALIDATE | PASS_APPLY;
  // A stage whose shared records alone take more than a file may hold is refused before anything
  // of its cells is written.
  {
    cDataWriter scratch;
    const uint64_t nShared =
        PrepareShared(m_vBlockGrid, scratch) + PrepareShared(m_vCharaGrid, scratch) + PrepareShared(m_vItemGrid, scratch);
    if (out.Size() + nShared > DATA_FILE_MAX) {
      ErrorLogF("err the stage's cells take more than %u bytes", DATA_FILE_MAX);
      out.Fail();
      return;
    }
  }
  const cLayerShape shape = {m_nWidth, m_nHeight, m_nShift};
  const bool bHere = IsInheritHeld() || m_vItemGrid.size() < THREAD_CELLS;
  // A bit per cell that holds a placed item inside the stage, set as the items are prepared.
  std::vector<uint64_t> vItemHere((std::max(m_vCharaGrid.size(), m_vItemGrid.size()) + 63) / 64);
  int32_t nItems = 0;
  {
    cSideThread itemPass(bHere, [&] {
      nItems = CellPass<cEdItem>(nullptr, nullptr, m_vItemGrid, 0, m_vItemGrid.size(), PREPARE, shape,
                                 [&vItemHere](const cEdItem& it, int32_t i) {
                                   if (it.m_nGraphic != 0) vItemHere[static_cast<size_t>(i) >> 6] |= uint64_t(1) << (i & 63);
                                 });
    });
    const size_t nBlockCount = out.ReserveInt();
    cCellEncoder<cEdBlock> blocks;
    out.FillInt(nBlockCount, CellPass(&blocks, &out, m_vBlockGrid, 0, m_vBlockGrid.size(), PREPARE | PASS_WRITE,
                                      shape, NoStep));
    itemPass.Finish();
  }
  // nItemsBefore counts the items of the cells before nCounted; a character's link is the count of
  // the items before its cell.
  int32_t nItemsBefore = 0;
  size_t nCounted = 0;
  auto linkStep = [&](cEdChara& c, int32_t nIndex) {
    const size_t i = static_cast<size_t>(nIndex);
    for (; nCounted < i && (nCounted & 63); ++nCounted) nItemsBefore += (vItemHere[nCounted >> 6] >> (nCounted & 63)) & 1;
    for (; nCounted + 64 <= i; nCounted += 64) nItemsBefore += __builtin_popcountll(vItemHere[nCounted >> 6]);
    for (; nCounted < i; ++nCounted) nItemsBefore += (vItemHere[nCounted >> 6] >> (nCounted & 63)) & 1;
    const bool bItemHere = (vItemHere[i >> 6] >> (i & 63) & 1) != 0;
    c.m_nItemLink = c.m_nControl == 1 && c.m_bHoldItem != 0 && bItemHere ? nItemsBefore : -1;
  };
  const size_t nCharaCount = out.ReserveInt();
  cCellEncoder<cEdChara> charas;
  out.FillInt(nCharaCount,
              CellPass(&charas, &out, m_vCharaGrid, 0, m_vCharaGrid.size(), PREPARE | PASS_WRITE, shape, linkStep));
  out.WriteInt(nItems);
  cCellEncoder<cEdItem> items;
  CellPass(&items, &out, m_vItemGrid, 0, m_vItemGrid.size(), PASS_WRITE, shape, NoStep);
}

// ---------------------------------------------------------------------------------------------
// The stage palette file

int cEdStage::SavePalettes(const char* pszPath) {
  cStagePalScope scope(OwnPalettes());
  return SavePaletteFile(pszPath, m_vPalBlock, m_vPalChara, m_vPalItem);
}

int cEdStage::LoadPalettes(const char* pszPath) {
  {
    cStagePalScope scope(OwnPalettes());
    if (!LoadPaletteFile(pszPath, m_vPalBlock, m_vPalChara, m_vPalItem)) return 0;
  }
  RefreshBlockCells();
  RefreshCharaCells();
  RefreshItemCells();
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Threaded load and recovery

int cEdStage::LoadThreaded(const char* pszPath) {
  FormatStr(m_strLoadPath, "%s", pszPath ? pszPath : "");
  Recover(m_strLoadPath.c_str());
  m_bLoadOk = 0;
  m_bDroppedOnRead = 0;
  // A worker that had to be ended cannot put back the palettes it pointed at.
  const cStagePalettes prev = SetStagePalettes(OwnPalettes());
  SetStagePalettes(prev);
  int bEnded = 0;
  {
    cStageReadScope reading;
    bEnded = StageLoadThread.RunAndWait(LoadRoutine, this);
  }
  SetStagePalettes(prev);
  MSG msg;
  if (!bEnded && PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return 0;
  if (!m_bLoadOk) {
    ErrorBox("ステージファイル %s の読み込みに失敗しました！", m_strLoadPath.c_str());
    return 0;
  }
  return 1;
}

namespace {

// The file's data version and its last four bytes; false when it cannot be read that far.
bool ReadVersionAndTail(const char* pszPath, int32_t& nVersion, int32_t& nTail) {
  HANDLE h = CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD nRead = 0;
  LARGE_INTEGER size, pos;
  bool bOk = ReadFile(h, &nVersion, 4, &nRead, nullptr) && nRead == 4 && GetFileSizeEx(h, &size);
  if (bOk) {
    pos.QuadPart = size.QuadPart - 4;
    bOk = SetFilePointerEx(h, pos, nullptr, FILE_BEGIN) && ReadFile(h, &nTail, 4, &nRead, nullptr) && nRead == 4;
  }
  CloseHandle(h);
  return bOk;
}

// A version that carries the trailer, and the trailer behind at least the version.
bool IsWholeStageFile(const char* pszPath) {
  WIN32_FILE_ATTRIBUTE_DATA fa;
  if (!GetFileAttributesExA(pszPath, GetFileExInfoStandard, &fa)) return false;
  if (fa.nFileSizeHigh == 0 && fa.nFileSizeLow < 8) return false;
  int32_t nVersion = 0, nTail = 0;
  return ReadVersionAndTail(pszPath, nVersion, nTail) && nVersion >= 174 && nTail == STAGE_TRAILER;
}

// A version that carries the trailer, without it: what a save cut short leaves. False also for a
// file that cannot be read, which proves nothing.
bool IsCutStageFile(const char* pszPath) {
  int32_t nVersion = 0, nTail = 0;
  return ReadVersionAndTail(pszPath, nVersion, nTail) && nVersion >= 174 && nTail != STAGE_TRAILER;
}

// Whether a file opens for reading now: one that another program holds without sharing does not,
// and what it holds cannot be told until the hold ends.
bool OpensForReading(const std::string& strPath) {
  HANDLE h = CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

// The names a restore works with. Stage paths are kept relative, beginning with ".\".
struct cRestorePaths {
  std::string strBackup, strTarget, strAside;
};

bool RestorePathsOf(const char* pszPath, cRestorePaths& paths) {
  char szName[MAX_PATH];
  if (strlen(pszPath) >= sizeof szName) return false;
  strcpy(szName, pszPath);
  GetFileName(szName);
  paths.strBackup = std::string(STAGE_BACKUP_FOLDER) + szName;
  paths.strTarget = strncmp(pszPath, ".\\", 2) == 0 ? pszPath + 2 : pszPath;
  paths.strAside = paths.strTarget + ".broken";
  return true;
}

// Whether the backup may take the stage file's place. A stage opened from the work folder has its
// own file there, no backup. A backup cut short (a full disk, a killed copy) is no better than the
// broken file: only a whole stage file, with its trailer, takes its place.
bool UsableBackup(const char* pszPath, const cRestorePaths& paths) {
  if (!IsFile(paths.strBackup) || MatchFiles(paths.strTarget.c_str(), paths.strBackup.c_str()) == FILES_SAME) {
    ReportLog("no backup %s of the broken stage file %s", paths.strBackup.c_str(), pszPath);
    return false;
  }
  if (!OpensForReading(paths.strBackup)) {
    ReportLog("the backup %s of the broken stage file %s cannot be read now", paths.strBackup.c_str(), pszPath);
    return false;
  }
  if (!IsWholeStageFile(paths.strBackup.c_str())) {
    ErrorBox("破損ファイル %s を復旧できませんでした！\nバックアップ %s が完全ではありません。", pszPath,
             paths.strBackup.c_str());
    return false;
  }
  return true;
}

// Moves a file onto a free name. Across volumes it is copied whole under a temporary name first,
// so the name never holds part of a file, and a kill on the way leaves the source to move again.
bool MoveWhole(const std::string& strFrom, const std::string& strTo) {
  if (MoveFileExA(strFrom.c_str(), strTo.c_str(), 0)) return true;
  if (GetLastError() != ERROR_NOT_SAME_DEVICE || !CopyFileWhole(strFrom.c_str(), strTo.c_str())) return false;
  if (!DeleteFileA(strFrom.c_str())) ReportLog("the moved file %s stays", strFrom.c_str());
  return true;
}

// The second move of a restore: the backup into the stage file's empty place, then the broken file
// goes. A backup that cannot go there puts the broken file back, so the next open starts over.
void MoveBackupIn(const char* pszPath, const cRestorePaths& paths) {
  if (!MoveWhole(paths.strBackup, paths.strTarget)) {
    ReportAndErrorLog("err the backup %s could not replace %s", paths.strBackup.c_str(), paths.strTarget.c_str());
    MoveFileExA(paths.strAside.c_str(), paths.strTarget.c_str(), 0);
    return;
  }
  if (!DeleteFileA(paths.strAside.c_str())) ErrorBox("%s", "破損ファイルの削除に失敗しました！");
  std::string strMsg;
  FormatStr(strMsg, "破損ファイル %s を復旧しました！\n※ただし、前回の更新内容が保存されていない可能性があります…", pszPath);
  MsgBoxActive(strMsg.c_str(), "ファイルの復旧", MB_OK);
}

// Puts the backup in the broken file's place. The broken file is only set aside until the backup
// is there, so a failure on the way leaves the broken file where it was.
void RestoreBackup(const char* pszPath) {
  cRestorePaths paths;
  if (!RestorePathsOf(pszPath, paths) || !UsableBackup(pszPath, paths)) return;
  if (!MoveFileExA(paths.strTarget.c_str(), paths.strAside.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    ErrorBox("%s", "破損ファイルの削除に失敗しました！");
    return;
  }
  MoveBackupIn(pszPath, paths);
}

// A restore cut between its two moves left no stage file, the broken one set aside and the whole
// backup still in the work folder: the second move is made now. Only that state, read from the
// files themselves, is finished; a file that cannot be read leaves everything as it is.
void FinishRestore(const char* pszPath) {
  cRestorePaths paths;
  if (!RestorePathsOf(pszPath, paths) || !NothingAt(paths.strTarget) || !IsCutStageFile(paths.strAside.c_str()))
    return;
  if (!UsableBackup(pszPath, paths)) return;
  MoveBackupIn(pszPath, paths);
}

}  // namespace

int cEdStage::Recover(const char* pszPath) {
  if (!pszPath || !*pszPath) return 1;
  if (IsCutStageFile(pszPath))
    RestoreBackup(pszPath);
  else
    FinishRestore(pszPath);
  return 1;
}
