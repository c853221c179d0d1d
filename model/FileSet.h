// Files that must change together (the database's ten lists refer to one another). A save of the
// set first writes a journal that names, for each target, what its old file and its new file hold
// (size and digest of the bytes); only then are the new files made whole beside their targets
// under a staged name, each old file that the new one changes kept under a second name, and the
// staged files moved onto their targets one by one; the journal goes after the last move, and the
// kept old files after it. So a staged file of a journal holds the new bytes it names for its
// target, a kept file the old ones, and a target whose bytes it does not change has no kept file.
// The journal itself carries its length and digest, so that a torn or damaged one is known.
//
// Recovery acts on proof only and destroys no bytes on a guess: it deletes a staged or kept file
// only where its target holds the same bytes or shows the save finished or undone. Any other that it
// takes off its name goes into the set-aside folder beside the targets (SetAsideFolderOf), which
// nothing of a save reads or writes.
// A journal is taken at its word only while every staged and kept file beside the targets holds
// what its own save leaves there: a staged file the new bytes it names for its target, a kept file
// the old ones, and no kept file beside a target whose bytes it does not change. Any other that
// reads whole as a target is another save's, whatever it holds (an earlier journal put back from
// outside over the files of a save cut short, a later save's kept file, a stray file): the journal
// then counts for nothing, and the files are judged as without one (below); where they show a
// mix, the outcome names that file. With a journal each target is known as old, new or neither.
// A journal with nothing of its save beside the targets (no staged file, no kept file) is one of a
// save cut short before its first staged file or one of an earlier save put back from outside: the
// targets are the set, unless those whose bytes it changes hold some its old and some its new
// bytes, a mix that it proves. Where none
// of the targets whose bytes the journal changes holds its old bytes, every move was made or later
// saves (or another program) wrote them since: each target that reads whole is taken as it is, what
// lies beside one that holds other bytes is set aside, and one that does not read whole gets its
// staged file where that holds its new bytes, its own bytes set aside first. Otherwise a staged file
// is moved in only when it holds the new bytes named, a kept file copied back only when it holds the
// old bytes named, and a target that holds either is left alone. Without a journal the kept files
// that are there tell the moves: a target that no longer holds its kept bytes but other whole ones
// was moved, one that still holds them was not, and one that does not read whole shows nothing.
// Some moved and some not is a mix, and so is a staged file with other whole bytes than its target's
// and its kept file's beside a target moved (a save moves its staged files away): nothing is
// touched. All that show anything moved, or none, is a whole set: the kept files go (but that of a
// target that does not read whole, which may hold the only whole copy of its bytes, is set
// aside), and a staged file that its target does not hold is set aside.
// What cannot be told (a file that cannot be read, bytes that are neither, another save's file, a
// target gone, or one that does not read whole without its staged file, a damaged journal or one of
// an earlier editor that named no contents, with files of its save beside the targets) leaves every
// file as it is and says which file stands in the way.
// The limits. Files put back from outside are taken for a save's own where they hold what its
// journal names: an earlier journal put back with its kept and staged files in the place of every
// file of a save cut short that would show that save reads as that earlier save finished and later
// saves after it, and the targets stand as they are (a mix where the save cut short had moved some).
// Without a journal that counts, kept files put back from outside in the place of a save's own are
// taken for its own, so that the moves they show may not be the save's.
// A mix cannot be told from a whole set either where, after some moves, the journal is taken away
// from outside together with the kept files of every target moved by then, or of every target not
// moved yet, or together with kept files replaced from outside (a damaged journal or one of an
// earlier editor, only together with every staged and kept file): the targets then stand as they
// are. A changed target that another program changed while the save was cut short is taken for one
// a later save wrote where no other changed target holds its old bytes; one that a later save gave
// its old bytes back is taken as not moved, so that with the kept files put back the journal's save
// is undone, and with that target's staged file too it is finished, undoing the later save.
#pragma once

#include <string>
#include <vector>

// The name a set's new file waits under, beside its target, until the set is moved into place.
std::string StagedPathOf(const char* pszTarget);
// The name a target's old file is kept under while its set is replaced, so that the moves can be
// undone.
std::string KeptPathOf(const char* pszTarget);
// The folder, beside a target, where recovery keeps what it takes off a staged or kept name (or a
// target it replaces) while no target holds those bytes: each under its own name, a copy with
// other bytes under that name with 2, 3 ... after it.
std::string SetAsideFolderOf(const char* pszTarget);

// What became of a set that was replaced or looked at.
enum eSetOutcome {
  // The set is whole: replaced, nothing was pending, or the pending save was finished, or undone
  // where it had not reached its moves.
  SET_WHOLE,
  // The set is whole, and a target that did not read whole got its staged file, the only whole
  // bytes there were for it. vFiles: each such target, then the copy its own bytes were set aside
  // as.
  SET_DAMAGED_REPLACED,
  // A staged file of a pending set did not hold the new bytes its journal names: nothing more was
  // moved, the moves done were undone, and the old set is whole again. vFiles: that staged file.
  SET_UNDONE,
  // The new set could not be made ready: no target was touched and the staged files are gone.
  // vFiles: the targets that could not be read, written or kept, or the journal when it could
  // not be written.
  SET_NOT_STARTED,
  // A move failed after others were done: the set is part-replaced and the journal stays, so that
  // the next look completes it. vFiles: the targets not replaced yet.
  SET_PENDING,
  // A pending set could be neither completed nor undone: a file could not be put in place. It is
  // left as it was, the journal with it. vFiles: the target that could not be replaced.
  SET_CANNOT_FINISH,
  // A staged file of a pending set did not hold its new bytes, and a target replaced already has
  // no kept file holding its old bytes: neither set can be had. Nothing is touched. vFiles: that
  // staged file, then that target.
  SET_CANNOT_UNDO,
  // The set is whole, but its journal cannot be removed (read-only, held open, or a folder of that
  // name): no new set may be started while it stays. vFiles: the journal.
  SET_JOURNAL_STAYS,
  // Something that cannot be removed (a folder, a read-only file, a file another program holds
  // open) stands where a new set puts a staged file or keeps an old one: no new set can be made
  // ready, and no target was touched. Only a save meets it. vFiles: what stands there.
  SET_IN_THE_WAY,
  // Which set the files are cannot be told (nDoubt says why): nothing is touched. vFiles: the file
  // that stands in the way (DOUBT_NEITHER: every target that holds neither).
  SET_CANNOT_TELL,
  // A file whose bytes no target holds could not be set aside (the folder cannot be made, the file
  // cannot be moved, or every name there is taken): it is where it was, and so is the journal.
  // vFiles: that file, then the set-aside folder.
  SET_NOT_SET_ASIDE,
};

// Why a pending set cannot be told.
enum eSetDoubt {
  DOUBT_NONE,
  // A file that must be read cannot be (held open by another program).
  DOUBT_UNREADABLE,
  // A target holds neither its old nor its new bytes (or is missing, or a folder).
  DOUBT_NEITHER,
  // The journal is torn or damaged.
  DOUBT_JOURNAL_DAMAGED,
  // The journal is one of an earlier editor, which named no contents.
  DOUBT_JOURNAL_OLDER,
  // A folder stands at the journal's name while files of a save lie beside the targets: it may
  // have taken the place of a journal.
  DOUBT_JOURNAL_FOLDER,
  // No journal, but the kept files show a mix: a target no longer holds its kept bytes, and
  // another still does (or a target is gone beside its kept file). The journal was taken away
  // after some moves.
  DOUBT_JOURNAL_GONE,
  // A staged or kept file holds a whole target's bytes that the journal does not name: it is
  // another save's, whose journal this one replaced.
  DOUBT_OTHER_SAVE,
};

struct cSetOutcome {
  eSetOutcome n = SET_WHOLE;
  std::vector<std::string> vFiles;
  eSetDoubt nDoubt = DOUBT_NONE;
  // SET_UNDONE: the staged file named was not there at all (rather than damaged).
  bool bStagedGone = false;
  // Where each file that the look took off its name went in the set-aside folder.
  std::vector<std::string> vSetAside;
};

// Begins a set: writes the journal naming what each target holds now and what its new file
// (ppszNew: each written whole beside its target, not yet under its staged name) holds.
// SET_WHOLE when the journal is on disk; else SET_NOT_STARTED, nothing written.
cSetOutcome BeginFileSet(const char* pszJournal, const char* const* ppszTargets, const char* const* ppszNew,
                         int nTargets);

// Gives up a set begun but not moved: its staged files go, then its journal, then its kept files.
void AbandonFileSet(const char* pszJournal, const char* const* ppszTargets, int nTargets);

// Moves every target's staged file onto the target as one change (old files kept, moves, journal
// removed, kept files removed), once BeginFileSet wrote its journal and every staged file is
// made. SET_WHOLE, SET_NOT_STARTED or SET_PENDING.
cSetOutcome ReplaceFileSet(const char* pszJournal, const char* const* ppszTargets, int nTargets);

// Whether the file at pszPath reads whole as the contents of target nTarget: bytes of a save, not
// a file cut short or damaged.
typedef bool (*ReadsWholeFn)(int nTarget, const char* pszPath);

// Brings a set whose replacing was cut short to a whole state, before anything reads or saves it
// (see above). Any outcome but SET_PENDING, SET_NOT_STARTED and SET_IN_THE_WAY.
cSetOutcome RecoverFileSet(const char* pszJournal, const char* const* ppszTargets, int nTargets,
                           ReadsWholeFn pfnWhole);

// Whether both files are there, can be read and hold the same bytes.
bool FilesHoldTheSameBytes(const std::string& strA, const std::string& strB);

// Which whole set the files on disk still hold when a pending set was left as it was: what an
// author without a backup can make of them.
enum eSetAdvice {
  // None: the set must come from elsewhere.
  ADVICE_BACKUP,
  // The targets as they are, once the journal and what the save left beside them are gone.
  ADVICE_AS_THEY_ARE,
  // Every staged file moved onto its target gives the new set.
  ADVICE_STAGED,
  // Every kept file put back in its target's place gives the old set.
  ADVICE_KEPT,
};
// With a journal that can be read and that every staged and kept file fits, by the bytes it names;
// else by what the kept files show.
eSetAdvice AdviseWholeSet(const char* pszJournal, const char* const* ppszTargets, int nTargets, ReadsWholeFn pfnWhole);

// The first thing found at the name of a target's staged or kept file; empty when there is none.
// Asked once recovery has removed what a save left there: what it could not remove stands in the
// way of the next set.
std::string SetFileInTheWay(const char* const* ppszTargets, int nTargets);

// Each step that puts a file of a set in place (the journal written, a staged file made, an old
// file kept, a move, the journal removed, the kept files removed) asks first; false means the save
// must end at once, leaving every file as it is, as a process killed at that moment would. Tests
// set a stop point with SetFileSetStepLimit: after that many steps every later one is refused
// (-1, the default: none).
bool TakeFileSetStep();
void SetFileSetStepLimit(int nSteps);
// Whether a step was refused since the limit was set.
bool FileSetStopped();
// Tests also hear of each step before it is taken (its number, counted from 0 since the limit was
// last set), to do at that moment what another program might (hold a target open); null: none.
typedef void (*FileSetStepFn)(int nStep);
FileSetStepFn SetFileSetStepFn(FileSetStepFn pfn);
