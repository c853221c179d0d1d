// The temporary files a save writes beside its target before it replaces it. They are named after
// the target ("Stage.stg4_778.~0.tmp" for "Stage.stg4_778"), so that what a save left behind when
// it was cut short (a killed process, a lost power) is known as ours and goes the next time the
// same file is saved.
#pragma once

#include <windows.h>

#include <string>

// Removes the temporary files earlier saves of the target left behind, then creates a new, empty
// one beside the target and puts its path in szTmp (MAX_PATH bytes). A target whose path leaves no
// room for the longer name gets a plain temporary file of the system instead. 0 when no file could
// be created.
int MakeSaveTempFile(const char* pszTarget, char* szTmp);

// Removes the temporary files that saves of the target left behind; a file still open in another
// save stays. Returns how many were removed.
int RemoveSaveTempFiles(const char* pszTarget);

// Copies a file whole to the target through a temporary file beside it, replacing an older file of
// that name only once the copy is complete: the target is the whole old file or the whole copy.
int CopyFileWhole(const char* pszFrom, const char* pszTarget);

// Gives a file a second name, replacing an older file of that name only once the new one is
// complete: a hard link where the file system has them, which copies no byte, else a whole copy
// (CopyFileWhole). A link is the very file under both names, so it keeps the old bytes only
// against writers that replace the file (a new file moved onto its name, as every save here
// does), never against one that writes into it.
int KeepFileAs(const char* pszFrom, const char* pszTarget);

// Whether two paths reach one file, told by its volume and file index: so one name spelled
// otherwise (letter case, "..", a short name) and a second hard link of the file are both found.
// FILES_UNKNOWN when either cannot be opened to ask (nothing there, a folder, a refused open),
// which proves neither.
enum eFileMatch { FILES_SAME, FILES_OTHER, FILES_UNKNOWN };
eFileMatch MatchFiles(const char* pszA, const char* pszB);

// What stands at a path: a file (not a folder), or a folder; false when nothing does.
bool IsFile(const std::string& strPath);
bool IsFolder(const std::string& strPath);
// Whether nothing at all stands at a path; one that cannot be asked (access refused) is not known
// to be free.
bool NothingAt(const std::string& strPath);
// Whether a failed look at a path failed because nothing is there (the file or a folder on its way).
bool NotFoundError(DWORD nError);
