// The stage file: reading with the upgrades of older versions, writing, the stage palette file,
// the threaded load and the recovery of a file that a broken save left without its trailer.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "app/Log.h"
#include "app/MsgBox.h"
#include "app/Paths.h"
#include "app/TextFormat.h"
#include "app/WindowList.h"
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

// The memory of a layer's look-up for repeated records (cRepeatedCells), taken in blocks and all
// given up with it. A small layer's comes from the system, which takes it back at once: the heap
// would keep it, as much again as a small stage's records take. A larger layer's comes from the
// heap, and its blocks are kept for the next layer's look-up, in this load or the next one, up to
// SPARE_BYTES_MAX in all: memory touched for the first time costs more than looking, several times
// over where the system maps pages slowly, and what the stage a load replaces frees is mostly
// chunks of records, which go back to the system, and small blocks, which the look-up's blocks do
// not fit in, so the heap would mostly hand the look-up fresh memory.
class cLookMemory {
 public:
  explicit cLookMemory(bool bSystem) : m_bSystem(bSystem) {}
  ~cLookMemory() {
    for (const cBlock& b : m_vBlock) {
      if (m_bSystem)
        VirtualFree(b.p, 0, MEM_RELEASE);
      else
        GiveBack(b);
    }
  }
  cLookMemory(const cLookMemory&) = delete;
  cLookMemory& operator=(const cLookMemory&) = delete;

  // Room for n objects of T, as it comes or zeroed; null when there is no memory for them.
  template <class U>
  U* Raw(size_t n) {
    return n > SIZE_MAX / sizeof(U) ? nullptr : static_cast<U*>(Take(n * sizeof(U), false));
  }
  template <class U>
  U* Zeroed(size_t n) {
    return n > SIZE_MAX / sizeof(U) ? nullptr : static_cast<U*>(Take(n * sizeof(U), true));
  }

 private:
  static constexpr size_t BLOCK_BYTES = 64u << 10;
  static constexpr size_t SPARE_BYTES_MAX = 32u << 20;
  struct cBlock {
    void* p;
    size_t nBytes;
  };
  // The heap's blocks that look-ups gave up, kept for the next ones. Stages are read on the load
  // worker and elsewhere, hence the lock.
  struct cSpare {
    std::mutex mx;
    std::vector<cBlock> v;
    size_t nBytes = 0;
  };
  static cSpare& Spare() {
    static cSpare* s_p = new cSpare;  // outlives every look-up
    return *s_p;
  }
  static void* TakeSpare(size_t nBytes) {
    cSpare& spare = Spare();
    std::lock_guard<std::mutex> lk(spare.mx);
    for (size_t i = spare.v.size(); i-- > 0;)
      if (spare.v[i].nBytes == nBytes) {
        void* p = spare.v[i].p;
        spare.v.erase(spare.v.begin() + static_cast<std::ptrdiff_t>(i));
        spare.nBytes -= nBytes;
        return p;
      }
    return nullptr;
  }
  static void GiveBack(const cBlock& b) {
    cSpare& spare = Spare();
    try {
      std::lock_guard<std::mutex> lk(spare.mx);
      if (b.nBytes <= SPARE_BYTES_MAX - spare.nBytes) {
        spare.v.push_back(b);
        spare.nBytes += b.nBytes;
        return;
      }
    } catch (const std::bad_alloc&) {
    }
    ::operator delete(b.p, std::nothrow);
  }
  void* Take(size_t nBytes, bool bZero) {
    nBytes = (nBytes + 15) & ~size_t(15);
    if (nBytes > m_nLeft) {
      const size_t nBlock = std::max(nBytes, BLOCK_BYTES);
      void* p = nullptr;
      try {
        m_vBlock.reserve(m_vBlock.size() + 1);
      } catch (const std::bad_alloc&) {
        return nullptr;
      }
      if (m_bSystem) {
        p = VirtualAlloc(nullptr, nBlock, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);  // zeroed
      } else {
        p = TakeSpare(nBlock);
        if (!p) p = ::operator new(nBlock, std::nothrow);
      }
      if (!p) return nullptr;
      m_vBlock.push_back(cBlock{p, nBlock});
      m_pNext = static_cast<uint8_t*>(p);
      m_nLeft = nBlock;
    }
    void* p = m_pNext;
    m_pNext += nBytes;
    m_nLeft -= nBytes;
    if (bZero && !m_bSystem) memset(p, 0, nBytes);
    return p;
  }

  const bool m_bSystem;
  std::vector<cBlock> m_vBlock;
  uint8_t* m_pNext = nullptr;
  size_t m_nLeft = 0;
};

// The records of a layer that its file repeats. What a record reads as follows from its bytes
// alone (the palettes and settings read before the cells stay as they are meanwhile), so a cell
// whose bytes are those of a record read before, its position aside, reads as that record: it
// shares that record, as the cells of a fill share theirs, and its bytes are not parsed again. A
// stage is mostly areas of one record or of a few taking turns (a fill tiles its brush, and a
// brush copied from the stage keeps its empty cells), and its file holds a record per cell:
// without this every cell of a filled area would take a record of its own, and the time of
// parsing it.
//
// Every cell is looked up by what its record holds, wherever the records before it lie. The
// layer's records read so far take an entry each, one per different record. A record's length is
// not known before it is read, but its head is (the bytes every record has before its position:
// its fields and its strings), and a parse reads no further than its record's own bytes, so no
// record's bytes begin with another whole record's: a record ahead whose bytes equal an entry's
// over that entry's length, its position aside, is the entry's record. So the entries are found
// through their heads, in a table of the heads read so far:
// - a head of at most CHAIN_MAX records keeps them in a chain, the one found last first, whose
//   length and hash of its bytes after the position the table holds: the bytes ahead of each
//   record's length are hashed and compared with its hash, and only a match is compared byte by
//   byte. Mostly a head has one record, looked at without leaving the table;
// - a head of more records (one enemy with many different flows) has them kept by their whole
//   bytes (the head's hash, the length and the hash after the position) in a table with a bitmap
//   in front of it, and keeps a chain of its lengths, one record each: the bytes ahead are hashed
//   for each length (the one found last first) and looked for. A head whose records have more
//   than LENGTHS lengths would cost hashing up to a parse's: the record is then read first and
//   looked for by its own length.
// No cell costs more than LENGTHS + 1 hashes and one parse, however many records are alike in
// head. A bitmap of the heads' hashes in front of the heads' table answers for most heads
// never read before.
//
// The bytes compared are those of the entry's record where the reader still holds them (it holds
// the record it reads whole, however large), else a copy kept since a record repeated it: a
// record is copied only once it repeats, so a stage of different records copies nothing. The
// first repeat of a record whose bytes the reader no longer holds, and that was never copied, is
// read on its own and copied: a record costs at most one record of its own more than the one its
// copies share, and only when its first two copies do not both lie within the reader's window. The
// copies take at most KEY_BYTES_MAX bytes; a record beyond them is compared only while the reader
// holds it. All of it lives in a cLookMemory that the layer gives up when it ends.
template <class T>
class cRepeatedCells {
 public:
  // What Take gives when the record ahead is to be read first and then given to TakeRead.
  static constexpr int32_t READ_FIRST = -2;

  // nRecords: the records the layer holds at most, each of which may take an entry.
  explicit cRepeatedCells(size_t nRecords)
      : m_nPrefix(4 + cStageGrid<T>::EmptyRecord().Layout(g_nFileVersion).m_nFieldBytes),
        m_nStrings(cStageGrid<T>::EmptyRecord().Layout(g_nFileVersion).m_vString.size()),
        m_nEntriesMax(std::min<size_t>(nRecords, ENTRIES_MAX)),
        m_Memory(nRecords <= SYSTEM_RECORDS_MAX) {}
  cRepeatedCells(const cRepeatedCells&) = delete;
  cRepeatedCells& operator=(const cRepeatedCells&) = delete;

  // The cell that holds the record read before whose bytes the record ahead has, or -1: then the
  // record is read and Note told of it; or READ_FIRST: then the record is read and TakeRead asked
  // before Note. On a match the reader has moved past those bytes.
  int32_t Take(cDataReader& in) {
    m_pFound = nullptr;
    m_nAheadHead = 0;
    m_nRenew = NONE;
    m_nHashed = 0;
    if (!Tables()) return -1;
    const size_t nHead = HeadAhead(in);
    if (!nHead) return -1;
    const uint64_t h = Hash(in.Peek(nHead), nHead);
    m_nAheadHead = nHead;
    m_nAheadHash = h;
    if (!(m_pFilter[FilterBit(h) >> 3] >> (FilterBit(h) & 7) & 1)) return -1;
    return TakeByHead(in, nHead, h);
  }
  // After Take gave READ_FIRST and the record was read from nStart, its position beginning at
  // nTailPos (the reader holds its bytes still: cDataReader::KeepFrom): the cell that holds the
  // record read before whose bytes it has, or -1.
  int32_t TakeRead(const cDataReader& in, size_t nStart, size_t nTailPos) {
    const size_t nHead = m_nAheadHead;
    size_t nBytes = 0;
    const uint8_t* p = RecordRead(in, nStart, nTailPos, nBytes);
    if (!p) return -1;
    const uint32_t nRest = RestOf(p, nHead, nBytes);
    const uint32_t k = FindWhole(in, p, m_nAheadHash, nHead, static_cast<uint32_t>(nBytes), nRest);
    if (k == NONE || k == m_nRenew) return -1;
    m_nAheadHead = 0;  // Note has nothing to do
    return Entry(k).nCell;
  }
  // After Take or TakeRead found a record: the grid's note of its sharing, kept with it, or null.
  typename cStageGrid<T>::cShareNote* FoundNote() { return m_pFound; }
  // The record just read from nStart, whose position began at nTailPos, into cell nCell: it takes
  // an entry, or renews the entry whose bytes the reader no longer held. The reader holds its
  // bytes still (cDataReader::KeepFrom).
  void Note(const cDataReader& in, size_t nStart, size_t nTailPos, int32_t nCell) {
    const size_t nHead = m_nAheadHead;
    size_t nBytes = 0;
    const uint8_t* p = RecordRead(in, nStart, nTailPos, nBytes);
    m_nAheadHead = 0;
    if (!p) return;
    const uint32_t nRest = RestOf(p, nHead, nBytes);
    if (m_nRenew != NONE) {
      cEntry& e = Entry(m_nRenew);
      if (e.nBytes == nBytes && e.nRest == nRest) {
        e.nCell = nCell;
        e.nAt = nStart;
        Keep(e, p);
        return;
      }
    }
    const uint64_t h = m_nAheadHash;
    if (m_nEntries >= m_nEntriesMax || !RoomForEntry() || !RoomForHead()) return;
    const uint32_t k = static_cast<uint32_t>(m_nEntries++);
    cEntry& e = Entry(k);
    e = cEntry{Tag(h), static_cast<uint32_t>(nHead), static_cast<uint32_t>(nBytes), nRest, nCell, nStart};
    cHead* pSlot = FindHead(Tag(h));
    if (!pSlot->nFirst) {
      *pSlot = cHead{Tag(h), static_cast<uint32_t>(nBytes), nRest, k + 1};
      ++m_nHeads;
      m_pFilter[FilterBit(h) >> 3] |= static_cast<uint8_t>(1u << (FilterBit(h) & 7));
      return;
    }
    if (!(pSlot->nBytes & MULTI)) {
      const uint32_t nFirst = pSlot->nFirst & FIRST_MASK;
      const size_t nCount = (pSlot->nFirst >> COUNT_SHIFT) + 1;
      if (nCount < CHAIN_MAX) {
        e.nNextHead = nFirst;
        *pSlot = cHead{Tag(h), static_cast<uint32_t>(nBytes), nRest, (k + 1) | static_cast<uint32_t>(nCount << COUNT_SHIFT)};
        return;
      }
      ToWhole(pSlot, k);
      return;
    }
    AddWhole(k);
    if (!(pSlot->nBytes & SEVERAL) && (pSlot->nBytes & ~FLAGS) == nBytes) return;
    // The head's chain of lengths gets the entry when no record of its length is among the lengths
    // its lookups hash (beyond them, a record is read first and found by its length anyway).
    size_t nLengths = 0;
    for (uint32_t j = pSlot->nFirst; j && nLengths < LENGTHS; j = Entry(j - 1).nNextHead, ++nLengths)
      if (Entry(j - 1).nBytes == nBytes) return;
    e.nNextHead = pSlot->nFirst;
    pSlot->nFirst = k + 1;
    pSlot->nBytes = static_cast<uint32_t>(nBytes) | MULTI | SEVERAL;
  }
  // The cells the entries name may no longer hold what was read for them.
  void Forget() {
    if (m_pHeads) {
      std::fill(m_pHeads, m_pHeads + m_nHeadMask + 1, cHead{});
      std::fill(m_pWhole, m_pWhole + m_nWholeMask + 1, cWhole{});
      m_nWhole = 0;
      std::fill(m_pFilter, m_pFilter + m_nFilterMask + 1, 0);
      std::fill(m_pBloom, m_pBloom + m_nBloomMask + 1, 0);
    }
    m_nEntries = 0;
    m_nHeads = 0;
    m_pFound = nullptr;
    m_nAheadHead = 0;
    m_nRenew = NONE;
  }

 private:
  static constexpr uint32_t NONE = UINT32_MAX;
  // The lengths of one head that a lookup hashes at most before it has the record read first.
  static constexpr size_t LENGTHS = 8;
  // The records of one head that its chain holds before they are kept by their whole bytes; while
  // a head has no more, its slot counts them above FIRST_MASK.
  static constexpr size_t CHAIN_MAX = 4;
  static constexpr uint32_t FIRST_MASK = (1u << 25) - 1, COUNT_SHIFT = 25;
  // The entries a layer takes at most: one per cell of the largest stage.
  static constexpr size_t ENTRIES_MAX = size_t(1) << 24;
  // The heads' bitmap's bytes (eight bits each) at most: far more different heads share bits.
  static constexpr size_t FILTER_BYTES_MAX = size_t(1) << 16;
  static constexpr size_t WHOLE_MAX = 2 * ENTRIES_MAX;
  static constexpr size_t BLOCK_SHIFT_MAX = 12;
  // A layer of at most this many records takes the look-up's memory from the system (cLookMemory).
  static constexpr size_t SYSTEM_RECORDS_MAX = 16384;
  // A record's length is below this (a data file is below 1 GiB); a head's table keeps its flags
  // above it.
  static constexpr uint32_t LENGTH_MAX = 1u << 30;
  // The head has more than CHAIN_MAX records: they are kept by their whole bytes.
  static constexpr uint32_t MULTI = 1u << 31;
  // Its records have more than one length: its chain of lengths is walked.
  static constexpr uint32_t SEVERAL = 1u << 30;
  static constexpr uint32_t FLAGS = MULTI | SEVERAL;
  // The bytes the copies of repeated records may take at most.
  static constexpr size_t KEY_BYTES_MAX = 64u << 20;
  // A head longer than this (strings far beyond what a string may hold) is not looked for.
  static constexpr size_t HEAD_BYTES_MAX = 1u << 20;
  // A copy of a repeated record: the grid's note of its sharing, then the record's bytes.
  struct cKept {
    typename cStageGrid<T>::cShareNote note;
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this + 1); }
  };
  // The chains and the tables name entries by their number, counted from 1; 0 ends a chain.
  struct cEntry {
    uint32_t nTag;    // the high half of its head's hash
    uint32_t nHead;   // where its position lies in its bytes
    uint32_t nBytes;  // its length
    uint32_t nRest;   // the hash of its bytes after its position
    int32_t nCell;       // the cell that holds the record read from them
    uint32_t nNextHead;  // the next record of its head's chain, or length with MULTI
    uint32_t bKept;      // whether pKept holds its copy
    union {
      size_t nAt;      // where its bytes lie in the file
      cKept* pKept;    // or its copy
    };
    cEntry(uint32_t tag, uint32_t head, uint32_t bytes, uint32_t rest, int32_t cell, size_t at)
        : nTag(tag), nHead(head), nBytes(bytes), nRest(rest), nCell(cell), nNextHead(0), bKept(0), nAt(at) {}
  };
  // A record in the whole records' table: the low half of its key, and its entry (0: an empty slot).
  struct cWhole {
    uint32_t nKey;
    uint32_t nEntry;
  };
  // A head read before: the length and the hash after the position of the first record of its
  // chain, and that record's entry (without MULTI, with the chain's records counted above
  // FIRST_MASK); with MULTI, the first length of its chain of lengths. nFirst 0 is an empty slot.
  struct cHead {
    uint32_t nTag;
    uint32_t nBytes;  // and MULTI, SEVERAL
    uint32_t nRest;
    uint32_t nFirst;
  };
  static uint32_t Tag(uint64_t h) { return static_cast<uint32_t>(h >> 32); }
  size_t FilterBit(uint64_t h) const { return static_cast<size_t>(h >> 32) & ((m_nFilterMask + 1) * 8 - 1); }
  // A whole record's key: its head's tag, its length and its rest's hash, mixed. The high half
  // places it in the table, the low half (never 0) tells most others in its way from it there.
  static uint64_t WholeKey(uint32_t nTag, size_t nBytes, uint32_t nRest) {
    uint64_t k = ((static_cast<uint64_t>(nTag) << 32) | nRest) ^ (static_cast<uint64_t>(nBytes) * 0xC2B2AE3D27D4EB4Full);
    k = (k ^ (k >> 33)) * 0x165667B19E3779F9ull;
    k = (k ^ (k >> 29)) * 0xD6E8FEB86659FD93ull;
    return (k ^ (k >> 32)) | 1;
  }
  // The word of the whole records' bitmap that a key sets three bits of.
  uint64_t& BloomWord(uint64_t nKey) { return m_pBloom[static_cast<size_t>(nKey >> 40) & m_nBloomMask]; }
  static uint64_t BloomBits(uint64_t nKey) {
    return (uint64_t(1) << (nKey & 63)) | (uint64_t(1) << (nKey >> 6 & 63)) | (uint64_t(1) << (nKey >> 12 & 63));
  }
  cEntry& Entry(uint32_t k) { return m_vBlock[k >> m_nBlockShift][k & ((1u << m_nBlockShift) - 1)]; }
  // The slot of the head whose hash has the tag in the table, or the empty slot where it would go.
  // Two heads with one tag share a slot as if they were one: their records are told apart by
  // their bytes.
  cHead* FindHead(uint32_t nTag) {
    for (size_t i = nTag;; ++i) {
      cHead* p = &m_pHeads[i & m_nHeadMask];
      if (!p->nFirst || p->nTag == nTag) return p;
    }
  }

  __attribute__((noinline)) int32_t TakeByHead(cDataReader& in, size_t nHead, uint64_t h) {
    cHead* pSlot = FindHead(Tag(h));
    if (!pSlot->nFirst) return -1;
    if (!(pSlot->nBytes & MULTI)) return TakeFromChain(in, nHead, pSlot);
    if (!(pSlot->nBytes & SEVERAL)) {
      // The head's records have one length.
      const uint32_t nBytes = pSlot->nBytes & ~FLAGS;
      const uint8_t* p = in.Peek(nBytes);
      if (!p) return -1;
      const uint32_t k = FindWhole(in, p, h, nHead, nBytes, RestOf(p, nHead, nBytes));
      return k == NONE || k == m_nRenew ? -1 : TakeFound(in, k);
    }
    // The lengths, the one found last first: a brush of records alike in head (one enemy with
    // different flows) gives its head a few, and a fill meets them in turn.
    size_t nLengths = 0;
    for (uint32_t* pLink = &pSlot->nFirst; *pLink; pLink = &Entry(*pLink - 1).nNextHead) {
      if (nLengths++ == LENGTHS) return READ_FIRST;
      const uint32_t j = *pLink;
      cEntry& r = Entry(j - 1);
      const uint32_t nBytes = r.nBytes;
      const uint8_t* p = in.Peek(nBytes);
      if (!p) continue;
      const uint32_t k = FindWhole(in, p, h, nHead, nBytes, RestOf(p, nHead, nBytes));
      if (k == NONE) continue;
      if (k == m_nRenew) return -1;  // read, and copied
      if (pLink != &pSlot->nFirst) {
        *pLink = r.nNextHead;
        r.nNextHead = pSlot->nFirst;
        pSlot->nFirst = j;
        pSlot->nBytes = nBytes | MULTI | SEVERAL;
      }
      return TakeFound(in, k);
    }
    return -1;
  }
  // The records of a head of at most CHAIN_MAX, the first one through the table alone.
  int32_t TakeFromChain(cDataReader& in, size_t nHead, cHead* pSlot) {
    const uint32_t nFirst = pSlot->nFirst & FIRST_MASK;
    const size_t nCount = (pSlot->nFirst >> COUNT_SHIFT) + 1;
    const uint8_t* p = in.Peek(pSlot->nBytes);
    if (p && RestOf(p, nHead, pSlot->nBytes) == pSlot->nRest) {
      const uint32_t k = Compare(in, p, nFirst - 1, nHead);
      if (k != NONE) return k == m_nRenew ? -1 : TakeFound(in, k);
    }
    uint32_t* pLink = &Entry(nFirst - 1).nNextHead;
    for (size_t c = 1; c < nCount && *pLink; ++c) {
      const uint32_t j = *pLink;
      cEntry& e = Entry(j - 1);
      const uint8_t* q = in.Peek(e.nBytes);
      if (q && RestOf(q, nHead, e.nBytes) == e.nRest) {
        const uint32_t k = Compare(in, q, j - 1, nHead);
        if (k == m_nRenew) return -1;
        if (k != NONE) {
          *pLink = e.nNextHead;
          e.nNextHead = nFirst;
          pSlot->nFirst = j | (pSlot->nFirst & ~FIRST_MASK);
          pSlot->nBytes = e.nBytes;
          pSlot->nRest = e.nRest;
          return TakeFound(in, k);
        }
      }
      pLink = &e.nNextHead;
    }
    return -1;
  }
  // The head of slot pSlot, whose chain is full, gets entry k too: its records are kept by their
  // whole bytes from now on, and its chain becomes the chain of their lengths.
  void ToWhole(cHead* pSlot, uint32_t k) {
    uint32_t aRecord[CHAIN_MAX + 1], aLength[CHAIN_MAX + 1];
    size_t n = 0, nLengths = 0;
    aRecord[n++] = k + 1;
    for (uint32_t j = pSlot->nFirst & FIRST_MASK; j && n <= CHAIN_MAX; j = Entry(j - 1).nNextHead) aRecord[n++] = j;
    for (size_t i = 0; i < n; ++i) {
      AddWhole(aRecord[i] - 1);
      size_t m = 0;
      while (m < nLengths && Entry(aLength[m] - 1).nBytes != Entry(aRecord[i] - 1).nBytes) ++m;
      if (m == nLengths) aLength[nLengths++] = aRecord[i];
    }
    for (size_t i = 0; i < nLengths; ++i) Entry(aLength[i] - 1).nNextHead = i + 1 < nLengths ? aLength[i + 1] : 0;
    pSlot->nFirst = aLength[0];
    pSlot->nBytes = Entry(aLength[0] - 1).nBytes | MULTI | (nLengths > 1 ? SEVERAL : 0);
  }
  // The bytes of the record just read from nStart, whose position began at nTailPos, and their
  // count: null when its head is not the one looked for ahead of it, or the reader holds them no
  // more (the record is then not noted).
  const uint8_t* RecordRead(const cDataReader& in, size_t nStart, size_t nTailPos, size_t& nBytes) const {
    const size_t nHead = m_nAheadHead;
    nBytes = in.Position() - nStart;
    if (!nHead || nTailPos - nStart != nHead || nBytes < nHead + CELL_TAIL_BYTES<T> || nBytes >= LENGTH_MAX) return nullptr;
    return in.Since(nStart);
  }
  int32_t TakeFound(cDataReader& in, uint32_t k) {
    const cEntry& e = Entry(k);
    in.Take(e.nBytes);
    return e.nCell;
  }
  // A head with more than CHAIN_MAX records has them kept by their whole bytes.
  void AddWhole(uint32_t k) {
    if (2 * (m_nWhole + 1) > m_nWholeMask + 1 && !GrowWhole()) return;
    const cEntry& e = Entry(k);
    const uint64_t nKey = WholeKey(e.nTag, e.nBytes, e.nRest);
    for (size_t i = static_cast<size_t>(nKey >> 32);; ++i) {
      cWhole& w = m_pWhole[i & m_nWholeMask];
      if (w.nEntry) continue;
      w = cWhole{static_cast<uint32_t>(nKey), k + 1};
      BloomWord(nKey) |= BloomBits(nKey);
      ++m_nWhole;
      return;
    }
  }
  // The entry of the record whose bytes p has (its head's hash h, its length and its rest's hash
  // given), or NONE, or m_nRenew (see Compare).
  uint32_t FindWhole(const cDataReader& in, const uint8_t* p, uint64_t h, size_t nHead, uint32_t nBytes, uint32_t nRest) {
    const uint64_t nKey = WholeKey(Tag(h), nBytes, nRest);
    if ((BloomWord(nKey) & BloomBits(nKey)) != BloomBits(nKey)) return NONE;
    for (size_t i = static_cast<size_t>(nKey >> 32);; ++i) {
      const cWhole& w = m_pWhole[i & m_nWholeMask];
      if (!w.nEntry) return NONE;
      if (w.nKey != static_cast<uint32_t>(nKey)) continue;
      const cEntry& e = Entry(w.nEntry - 1);
      if (e.nRest != nRest || e.nBytes != nBytes || e.nTag != Tag(h) || e.nHead != nHead) continue;
      const uint32_t k = Compare(in, p, w.nEntry - 1, nHead);
      if (k != NONE) return k;
    }
  }
  // Entry k when the bytes p of its length, whose head takes nHead, are its record's; else NONE.
  // An entry whose bytes the reader no longer holds and that has no copy is most likely the
  // record: it becomes m_nRenew, and the record is read and copied. On a match m_pFound is set.
  uint32_t Compare(const cDataReader& in, const uint8_t* p, uint32_t k, size_t nHead) {
    cEntry& e = Entry(k);
    if (e.nHead != nHead) return NONE;
    const uint8_t* q = e.bKept ? e.pKept->Bytes() : in.Since(e.nAt);
    if (!q) {
      m_nRenew = k;
      return k;
    }
    const size_t nAfter = nHead + CELL_TAIL_BYTES<T>;
    if (!SameBytes(p, q, nHead) || !SameBytes(p + nAfter, q + nAfter, e.nBytes - nAfter)) return NONE;
    if (!e.bKept) Keep(e, q);
    m_pFound = e.bKept ? &e.pKept->note : nullptr;
    return k;
  }
  // The hash of the bytes after the position of the record of nBytes at p. The lengths hashed for
  // the record ahead are remembered, so that Note and TakeRead hash none again.
  uint32_t RestOf(const uint8_t* p, size_t nHead, size_t nBytes) {
    for (size_t i = 0; i < m_nHashed; ++i)
      if (m_aHashed[i].nBytes == nBytes) return m_aHashed[i].nRest;
    const size_t nAfter = nHead + CELL_TAIL_BYTES<T>;
    const uint32_t nRest = static_cast<uint32_t>(Hash(p + nAfter, nBytes - nAfter));
    if (m_nHashed < LENGTHS + 1) m_aHashed[m_nHashed++] = cHashed{nBytes, nRest};
    return nRest;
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
  static uint64_t Word(const uint8_t* p) {
    uint64_t w;
    memcpy(&w, p, 8);
    return w;
  }
  static uint64_t Mix(uint64_t a, uint64_t w, uint64_t k) {
    a = (a ^ w) * k;
    return (a << 31) | (a >> 33);
  }
  // Four lanes, so that a head of a hundred bytes or two hashes in a few nanoseconds.
  static uint64_t Hash(const uint8_t* p, size_t n) {
    constexpr uint64_t K0 = 0x9E3779B97F4A7C15ull, K1 = 0xC2B2AE3D27D4EB4Full, K2 = 0x165667B19E3779F9ull,
                       K3 = 0xD6E8FEB86659FD93ull;
    uint64_t a = K0 ^ n, b = K1, c = K2, d = K3;
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
      a = Mix(a, Word(p + i), K0);
      b = Mix(b, Word(p + i + 8), K1);
      c = Mix(c, Word(p + i + 16), K2);
      d = Mix(d, Word(p + i + 24), K3);
    }
    for (; i + 8 <= n; i += 8) a = Mix(a, Word(p + i), K0);
    if (i < n) {
      uint64_t w = 0;
      memcpy(&w, p + i, n - i);
      b = Mix(b, w, K1);
    }
    uint64_t h = a + ((b << 17) | (b >> 47)) + ((c << 31) | (c >> 33)) + ((d << 47) | (d >> 17));
    h = (h ^ (h >> 33)) * K2;
    h = (h ^ (h >> 29)) * K3;
    return h ^ (h >> 32);
  }
  // Records of a layer mostly differ within their first few words: the C library's comparison
  // takes longer to start than this takes to find the difference.
  static bool SameBytes(const uint8_t* p, const uint8_t* k, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
      if (Word(p + i) != Word(k + i)) return false;
    for (; i < n; ++i)
      if (p[i] != k[i]) return false;
    return true;
  }
  // The heads' bitmap, eight bits per record the layer may hold (at most FILTER_BYTES_MAX bytes),
  // the whole records' bitmap, a word per eight records, and the two tables, which grow with what
  // they hold; made at the first look; false when there is no memory for them.
  bool Tables() {
    if (m_pHeads) return true;
    if (m_bNoTables) return false;
    size_t nFilter = 64;
    while (nFilter < m_nEntriesMax && nFilter < FILTER_BYTES_MAX) nFilter *= 2;
    m_pWhole = m_Memory.Zeroed<cWhole>(HEADS_FIRST);
    m_pFilter = m_Memory.Zeroed<uint8_t>(nFilter);
    size_t nWords = 64;
    while (nWords < m_nEntriesMax / 8) nWords *= 2;
    m_pBloom = m_Memory.Zeroed<uint64_t>(nWords);
    m_nBloomMask = nWords - 1;
    m_pHeads = m_pWhole && m_pFilter && m_pBloom ? m_Memory.Zeroed<cHead>(HEADS_FIRST) : nullptr;
    if (!m_pHeads) {
      m_bNoTables = true;
      return false;
    }
    m_nFilterMask = nFilter - 1;
    m_nHeadMask = HEADS_FIRST - 1;
    m_nWholeMask = HEADS_FIRST - 1;
    // A small layer's entries take a small block.
    while (m_nBlockShift < BLOCK_SHIFT_MAX && (size_t(1) << m_nBlockShift) < nFilter) ++m_nBlockShift;
    return true;
  }
  // The whole records' table is kept at most half full, doubled when it would be more; false when
  // there is no memory for it.
  bool GrowWhole() {
    const size_t nOld = m_nWholeMask + 1;
    if (nOld >= WHOLE_MAX) return false;
    cWhole* pNew = m_Memory.Zeroed<cWhole>(2 * nOld);
    if (!pNew) return false;
    cWhole* pOld = m_pWhole;
    m_pWhole = pNew;
    m_nWholeMask = 2 * nOld - 1;
    for (size_t i = 0; i < nOld; ++i) {
      if (!pOld[i].nEntry) continue;
      const cEntry& e = Entry(pOld[i].nEntry - 1);
      for (size_t j = static_cast<size_t>(WholeKey(e.nTag, e.nBytes, e.nRest) >> 32);; ++j)
        if (!m_pWhole[j & m_nWholeMask].nEntry) {
          m_pWhole[j & m_nWholeMask] = pOld[i];
          break;
        }
    }
    return true;
  }
  // Room for one more head: the table is kept at most half full, doubled when it would be more.
  bool RoomForHead() {
    const size_t nSlots = m_nHeadMask + 1;
    if (2 * (m_nHeads + 1) <= nSlots) return true;
    cHead* pNew = m_Memory.Zeroed<cHead>(2 * nSlots);
    if (!pNew) return false;
    cHead* pOld = m_pHeads;
    m_pHeads = pNew;
    m_nHeadMask = 2 * nSlots - 1;
    for (size_t i = 0; i < nSlots; ++i)
      if (pOld[i].nFirst) *FindHead(pOld[i].nTag) = pOld[i];
    return true;
  }
  // Room for one more entry: a block of them is taken when the last one is full.
  bool RoomForEntry() {
    if (m_nEntries < (m_vBlock.size() << m_nBlockShift)) return true;
    try {
      m_vBlock.reserve(m_vBlock.size() + 1);
    } catch (const std::bad_alloc&) {
      return false;
    }
    cEntry* p = m_Memory.Raw<cEntry>(size_t(1) << m_nBlockShift);
    if (!p) return false;
    m_vBlock.push_back(p);
    return true;
  }
  // The entry's record, whose bytes p are, is kept as a copy, unless the copies would take too
  // much or there is no memory for it.
  void Keep(cEntry& e, const uint8_t* p) {
    const size_t nBytes = e.nBytes;
    if (nBytes > KEY_BYTES_MAX - m_nKeyBytes) return;
    void* pRoom = m_Memory.Raw<uint8_t>(sizeof(cKept) + nBytes);
    if (!pRoom) return;
    cKept* pKept = new (pRoom) cKept();
    memcpy(pKept + 1, p, nBytes);
    e.pKept = pKept;
    e.bKept = 1;
    m_nKeyBytes += nBytes;
  }

  static constexpr size_t HEADS_FIRST = 64;
  const size_t m_nPrefix;   // the field count and the field section
  const size_t m_nStrings;  // the strings a record of the file's version holds at most
  const size_t m_nEntriesMax;
  cLookMemory m_Memory;
  size_t m_nAheadHead = 0;  // the head of the record ahead, when it was looked for
  uint64_t m_nAheadHash = 0;
  uint32_t m_nRenew = NONE;  // the entry that the record ahead most likely repeats
  // The lengths hashed for the record ahead, and their hashes.
  struct cHashed {
    size_t nBytes;
    uint32_t nRest;
  };
  cHashed m_aHashed[LENGTHS + 1] = {};
  size_t m_nHashed = 0;
  cHead* m_pHeads = nullptr;  // the heads' table
  size_t m_nHeadMask = 0;
  size_t m_nHeads = 0;
  cWhole* m_pWhole = nullptr;    // the whole records' table
  // Three bits per record of the table in a word of 64, a word per eight records the layer may
  // hold: a record ahead that the table does not hold mostly costs a word looked at.
  uint64_t* m_pBloom = nullptr;
  size_t m_nBloomMask = 0;
  size_t m_nWholeMask = 0;
  size_t m_nWhole = 0;           // the entries they hold
  uint8_t* m_pFilter = nullptr;  // a bit per head hash that the heads' table holds
  size_t m_nFilterMask = 0;
  bool m_bNoTables = false;
  std::vector<cEntry*> m_vBlock;  // the entries, in blocks of 2^m_nBlockShift
  size_t m_nBlockShift = 6;
  size_t m_nEntries = 0;
  typename cStageGrid<T>::cShareNote* m_pFound = nullptr;
  size_t m_nKeyBytes = 0;
};

constexpr size_t CHECK_LOOK_BYTES = 512;

// Ends what a reader was asked to keep (cDataReader::KeepFrom) when a layer's reading ends.
class cKeepNone {
 public:
  explicit cKeepNone(cDataReader& in) : m_In(in) {}
  ~cKeepNone() { m_In.KeepFrom(cDataReader::KEEP_NONE); }
  cKeepNone(const cKeepNone&) = delete;
  cKeepNone& operator=(const cKeepNone&) = delete;

 private:
  cDataReader& m_In;
};

// Reads the pairs of one layer into the cells they name; the grid comes with its nCells cells
// empty. Only the cells the file names get records, made as the file reaches them (writers store
// them in ascending order, so the records lie in the order they are read and later walked); cells
// whose records the file repeats share one (cRepeatedCells). A cell outside the grid or in the
// padding beyond the width is a damaged file: no writer stores one.
// Without a grid the pairs are only read through, each into one record used again, to find what a
// read into the grid would find wrong: a record whose bytes were read before would find nothing
// new, and is passed over. There a look saves only the parse into that record, which for a small
// record costs about what the look costs: that reading looks only while the record before took
// CHECK_LOOK_BYTES or more (a fill's records are alike in size), the reading into the grid
// always.
//
// With bRefs each cell also has its palette references checked as soon as it is read, which the
// stage's validation would do next: the palettes are complete and keep their sizes to the end.
template <class T>
int ReadLayer(cDataReader& in, cStageGrid<T>* pGrid, size_t nCells, int32_t nWidth, int32_t nPitch, bool bRefs) {
  const T empty = EmptyCell<T>(bRefs);
  // A record read starts as the empty cell; the grid's own empty record usually is that already.
  const bool bPlainEmpty = empty.SameFields(cStageGrid<T>::EmptyRecord());
  T scratch;
  std::unique_ptr<typename cStageGrid<T>::cShareScope> pShare(pGrid ? new typename cStageGrid<T>::cShareScope(*pGrid)
                                                                    : nullptr);
  int32_t n = 0;
  if (!in.ReadCount(n, 4 + MIN_RECORD_BYTES)) return 0;
  // The grid takes room for the records the layer names (at most one per cell), not the next step
  // of its growing chunks.
  const size_t nRecords = std::min(static_cast<size_t>(n), nCells);
  if (pGrid) pGrid->ReserveFirst(nRecords);
  std::unique_ptr<cRepeatedCells<T>> pRepeats(new cRepeatedCells<T>(nRecords));
  cKeepNone keepNone(in);
  size_t nLastBytes = 0;  // of the record read before
  for (int32_t i = 0; i < n; ++i) {
    int32_t nIndex = 0;
    if (!in.ReadInt(nIndex)) return 0;
    if (IsOutside(nIndex, nCells) || (nIndex & (nPitch - 1)) >= nWidth) {
      ReportAndErrorLog("err stage cell index %d outside %d x %d", nIndex, nWidth,
                        static_cast<int32_t>(nCells / static_cast<size_t>(nPitch)));
      return in.Fail();
    }
    // A cell named again (a damaged file) is read over whatever it held, which the entries' cells
    // may have shared; what it reads as then may depend on what it held.
    const bool bAgain = pGrid && pGrid->Holds(nIndex);
    if (bAgain) pRepeats->Forget();
    const size_t nRecordAt = in.Position();
    const bool bLook = g_bShareRepeats && !bAgain && (pGrid || nLastBytes >= CHECK_LOOK_BYTES);
    const int32_t nSame = bLook ? pRepeats->Take(in) : -1;
    if (nSame >= 0) {
      if (pGrid) pGrid->ShareCell(nIndex, nSame, pRepeats->FoundNote());
    } else {
      // READ_FIRST: the record is read into its cell, which shares the record found by its bytes
      // instead, if there is one.
      const size_t nStart = in.Position();
      size_t nTail = 0;
      if (bLook) in.KeepFrom(nStart);
      if (!pGrid) {
        if (!scratch.ReadCell(in, &nTail)) return 0;
      } else {
        T& cell = pGrid->Unwatched(nIndex);
        if (!bPlainEmpty) cell = empty;
        if (!cell.ReadCell(in, &nTail)) return 0;
        if (bRefs) CheckRefs(cell);
      }
      if (bLook) {
        const int32_t nRead = nSame == cRepeatedCells<T>::READ_FIRST && pGrid ? pRepeats->TakeRead(in, nStart, nTail) : -1;
        if (nRead >= 0)
          pGrid->ShareCell(nIndex, nRead, pRepeats->FoundNote());
        else
          pRepeats->Note(in, nStart, nTail, nIndex);
        in.KeepFrom(cDataReader::KEEP_NONE);
      }
    }
    nLastBytes = in.Position() - nRecordAt;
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
    // The read kept the editor from the window system: the box must know whether the author went
    // to another program meanwhile.
    CatchUpWithTheWindowSystem();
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
