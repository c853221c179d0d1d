/*
 * Converts paths between absolute form and form relative to the process's current directory, takes
 * names and extensions apart, finds files on disk and asks for files and folders. The path helpers
 * work on char buffers of up to MAX_PATH bytes, and the std::string variants run them on a
 * temporary copy. Relative results depend on the directory current at the call, which
 * cInProjectFolder moves to the folder given to SetProjectFolder for a scope. The dialog functions
 * put their question inside RunHeld; open and save questions go to the replacement answerer when
 * one is set.
 */
#include "app/Paths.h"

#include <commdlg.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <cstring>

#include "app/MsgBox.h"
#include "app/TextFormat.h"

namespace {

// Copies at most MAX_PATH - 1 bytes, never half a double-byte character.
void CopyPathBounded(char* pDst, const char* pszSrc) {
  size_t n = SjisFitLength(pszSrc, MAX_PATH - 1);
  // memmove allows overlap, as when GetExtension is told to write into the buffer it reads.
  memmove(pDst, pszSrc, n);
  pDst[n] = 0;
}

// Position of the last backslash that is not the trail byte of a double-byte character, or -1.
int LastBackslash(const char* psz) {
  int nLast = -1;
  for (int i = 0; psz[i] != 0;) {
    unsigned char c = static_cast<unsigned char>(psz[i]);
    // The second byte of a double-byte character can be 0x5C, the code of the backslash, so the
    // pair is stepped over whole: for the bytes 83 5C 5C the result is 2, not 1. A lead byte right
    // before the terminator counts as a single byte, or the scan would run past the end.
    if (IsSjisLead(c) && psz[i + 1] != 0) {
      i += 2;
      continue;
    }
    if (c == '\\') nLast = i;
    ++i;
  }
  return nLast;
}

// Runs a char-buffer function on a string. The buffer is written back whatever fn returns, so a
// string longer than MAX_PATH - 1 bytes comes back cut even when fn changed nothing.
template <class F>
int OnStringBuffer(std::string& str, F fn) {
  char sz[MAX_PATH];
  CopyPathBounded(sz, str.c_str());
  int r = fn(sz);
  str = sz;
  return r;
}

std::string s_strProjectFolder;

}  // namespace

void SetProjectFolder(const char* pszFolder) { s_strProjectFolder = pszFolder ? pszFolder : ""; }

// Remembers the old folder only once the move has succeeded, so the destructor restores exactly
// what was changed. A nested instance finds the project folder already current and does nothing;
// the outermost one moves back.
cInProjectFolder::cInProjectFolder() {
  if (s_strProjectFolder.empty()) return;
  char szCur[MAX_PATH];
  const DWORD n = GetCurrentDirectoryA(MAX_PATH, szCur);
  // When the buffer is too small the call returns the size it needs, hence the test against
  // MAX_PATH. On success n leaves out the terminator, which the copy below adds with n + 1.
  if (n == 0 || n >= MAX_PATH || lstrcmpiA(szCur, s_strProjectFolder.c_str()) == 0) return;
  if (SetCurrentDirectoryA(s_strProjectFolder.c_str())) memcpy(m_szElsewhere, szCur, n + 1);
}

cInProjectFolder::~cInProjectFolder() {
  if (m_szElsewhere[0]) SetCurrentDirectoryA(m_szElsewhere);
}

// Leaves the path as it was and returns 0 when no relative form exists, as for a file on another
// drive. A path that is already relative counts as success.
int MakeRelativePath(char* pszPath) {
  if (PathIsRelativeA(pszPath)) return 1;
  char szCur[MAX_PATH];
  if (!GetCurrentDirectoryA(MAX_PATH, szCur)) return 0;
  char szRel[MAX_PATH];
  if (!PathRelativePathToA(szRel, szCur, FILE_ATTRIBUTE_DIRECTORY, pszPath, FILE_ATTRIBUTE_ARCHIVE))
    return 0;
  CopyPathBounded(pszPath, szRel);
  return 1;
}

int MakeRelativeStr(std::string& str) { return OnStringBuffer(str, MakeRelativePath); }

// Repeated prefixes go too: ".\.\a" becomes "a". The size test keeps a bare ".\" from becoming an
// empty string.
void DropCurrentFolderPrefix(std::string& str) {
  while (str.size() > 2 && str[0] == '.' && str[1] == '\\') str.erase(0, 2);
}

int MakeAbsolutePath(char* pszPath) {
  if (!PathIsRelativeA(pszPath)) return 1;
  char szCur[MAX_PATH];
  if (!GetCurrentDirectoryA(MAX_PATH, szCur)) return 0;
  char szFull[MAX_PATH];
  DWORD n = GetFullPathNameA(pszPath, MAX_PATH, szFull, nullptr);
  // As above, a result of MAX_PATH or more is a needed size and szFull holds no usable path;
  // pszPath is still untouched here.
  if (n == 0 || n >= MAX_PATH) return 0;
  CopyPathBounded(pszPath, szFull);
  return 1;
}

void GetFileName(char* pszPath) {
  int i = LastBackslash(pszPath);
  if (i < 0) return;
  // The ranges overlap, and the + 1 carries the terminator along: in "data\a.txt" i is 4 and the
  // six bytes of "a.txt" with its zero move to the front.
  memmove(pszPath, pszPath + i + 1, strlen(pszPath + i + 1) + 1);
}

void GetFileNameStr(std::string& str) {
  OnStringBuffer(str, [](char* p) {
    GetFileName(p);
    return 0;
  });
}

// Keeps the folder with its closing backslash, "data\a.txt" becoming "data\"; a bare file name
// becomes an empty string.
void CutFileName(char* pszPath) {
  int i = LastBackslash(pszPath);
  pszPath[i < 0 ? 0 : i + 1] = 0;
}

// A null pszExt removes the dot as well, while an empty one keeps it. A name without a dot is
// copied unchanged, gets no extension and gives 0. The work is done in a local copy, so pszDst,
// which needs room for MAX_PATH bytes, may be pszSrc itself.
int ChangeExtension(char* pszDst, const char* pszSrc, const char* pszExt) {
  char sz[MAX_PATH];
  CopyPathBounded(sz, pszSrc);
  // A plain byte search will do: a dot is never the second byte of a Shift-JIS character.
  char* pDot = strrchr(sz, '.');
  if (!pDot) {
    strcpy(pszDst, sz);
    return 0;
  }
  if (pszExt) {
    // The extension gets what the kept part leaves free: for "a.txt" nKeep is 2, so 257 bytes
    // remain beside the terminator.
    size_t nKeep = static_cast<size_t>(pDot - sz) + 1;
    size_t nExt = SjisFitLength(pszExt, MAX_PATH - 1 - nKeep);
    memcpy(pDot + 1, pszExt, nExt);
    pDot[1 + nExt] = 0;
  } else {
    *pDot = 0;
  }
  strcpy(pszDst, sz);
  return 1;
}

int StripExtension(char* pszPath) {
  char* pDot = strrchr(pszPath, '.');
  if (!pDot) return 0;
  *pDot = 0;
  return 1;
}

int StripExtensionStr(std::string& str) { return OnStringBuffer(str, StripExtension); }

// Gives what follows the last dot, without the dot. When there is none, pszDst is not written, so
// callers must check the result.
int GetExtension(char* pszDst, const char* pszPath) {
  const char* pDot = strrchr(pszPath, '.');
  if (!pDot) return 0;
  CopyPathBounded(pszDst, pDot + 1);
  return 1;
}

int HasExtension(const char* pszPath, const char* pszExt) {
  char sz[MAX_PATH];
  if (!GetExtension(sz, pszPath)) return 0;
  // The comparison is case-sensitive, and pszExt is given without its dot.
  return lstrcmpA(sz, pszExt) == 0 ? 1 : 0;
}

// Appends to what vFiles already holds. The search yields bare names, so the folder is put in
// front of each; 0 means that nothing matched or the search could not start.
int ListFiles(cPathList& vFiles, const char* pszFolder, const char* pszExt) {
  char szPattern[MAX_PATH * 2];
  snprintf(szPattern, sizeof szPattern, "%s\\*.%s", pszFolder, pszExt);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(szPattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  do {
    std::string s;
    FormatStr(s, "%s\\%s", pszFolder, fd.cFileName);
    vFiles.push_back(s);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return 1;
}

// Tries the suffixes from _999 down to _000 and takes the first that exists, so with _003 and _012
// on disk it finds _012. The number follows the new extension: "a.x" with "y" is looked up as
// "a.y_012". When none exists pszDst is left alone.
int FindLatestNumbered(char* pszDst, const char* pszPath, const char* pszExt) {
  char szBase[MAX_PATH];
  ChangeExtension(szBase, pszPath, pszExt);
  char szTry[MAX_PATH + 8];
  for (int h = 9; h >= 0; --h)
    for (int t = 9; t >= 0; --t)
      for (int u = 9; u >= 0; --u) {
        snprintf(szTry, sizeof szTry, "%s_%d%d%d", szBase, h, t, u);
        if (GetFileAttributesA(szTry) != INVALID_FILE_ATTRIBUTES) {
          CopyPathBounded(pszDst, szTry);
          return 1;
        }
      }
  return 0;
}

// strDst changes only on success.
int FindLatestNumberedStr(std::string& strDst, const std::string& strPath, const char* pszExt) {
  char szPath[MAX_PATH], szDst[MAX_PATH];
  CopyPathBounded(szPath, strPath.c_str());
  if (!FindLatestNumbered(szDst, szPath, pszExt)) return 0;
  strDst = szDst;
  return 1;
}

namespace {

void FillOfn(OPENFILENAMEA& ofn, HWND hOwner, char* pszFile, int nSize, const char* pszInitDir,
             const char* pszTitle, const char* pszFilter, const char* pszDefExt, DWORD dwFlags) {
  memset(&ofn, 0, sizeof ofn);
  ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  ofn.hwndOwner = hOwner;
  ofn.hInstance = hOwner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hOwner, GWLP_HINSTANCE))
                         : GetModuleHandleA(nullptr);
  ofn.lpstrFilter = pszFilter;
  ofn.lpstrFile = pszFile;
  ofn.nMaxFile = static_cast<DWORD>(nSize);
  // lpstrFileTitle stays null, so this count has no effect.
  ofn.nMaxFileTitle = MAX_PATH;
  ofn.lpstrInitialDir = pszInitDir;
  ofn.lpstrTitle = pszTitle;
  ofn.lpstrDefExt = pszDefExt;
  ofn.Flags = dwFlags;
}

}  // namespace

// One part is a complete path. With several, the first is the folder and the others are names:
// "C:\d", "a", "b" gives "C:\d\a" and "C:\d\b". Entries already in the vector stay as they are,
// because joining starts at nStart.
void CollectChosenFiles(const char* pBuf, int nSize, cPathList& vFiles) {
  std::string strFirst;
  size_t nStart = vFiles.size();
  int nParts = 0;
  std::string strPart;
  for (int i = 0; i < nSize; ++i) {
    if (pBuf[i] != 0) {
      strPart += pBuf[i];
      continue;
    }
    if (strPart.empty()) break;  // two zero bytes in a row
    if (nParts == 0)
      strFirst = strPart;
    else
      vFiles.push_back(strPart);
    ++nParts;
    strPart.clear();
  }
  if (nParts > 1) {
    for (size_t k = nStart; k < vFiles.size(); ++k) {
      std::string s;
      FormatStr(s, "%s\\%s", strFirst.c_str(), vFiles[static_cast<int>(k)].c_str());
      vFiles[static_cast<int>(k)] = s;
    }
  } else {
    vFiles.push_back(strFirst);
  }
}

namespace {
FileDlgFn g_pfnFileDlg = nullptr;
}  // namespace

FileDlgFn SetFileDlgFn(FileDlgFn pfn) {
  FileDlgFn pPrev = g_pfnFileDlg;
  g_pfnFileDlg = pfn;
  return pPrev;
}

namespace {

int AskOpenFile(HWND hOwner, char* pszFile, int nSize, const char* pszInitDir, const char* pszTitle,
                const char* pszFilter, const char* pszDefExt, int bMulti, cPathList* pvFiles) {
  if (g_pfnFileDlg) {
    if (!g_pfnFileDlg({false, hOwner, pszFile, nSize, pszInitDir, pszTitle, pszFilter, pszDefExt})) return 0;
    if (pvFiles) CollectChosenFiles(pszFile, nSize, *pvFiles);
    return 1;
  }
  OPENFILENAMEA ofn;
  // OFN_EXPLORER makes a multiple choice come back separated by zero bytes, the form
  // CollectChosenFiles splits; the old style separates names with spaces.
  DWORD dwFlags = OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (bMulti) dwFlags |= OFN_ALLOWMULTISELECT;
  FillOfn(ofn, hOwner, pszFile, nSize, pszInitDir, pszTitle, pszFilter, pszDefExt, dwFlags);
  if (!GetOpenFileNameA(&ofn)) return 0;
  if (pvFiles) CollectChosenFiles(pszFile, nSize, *pvFiles);
  return 1;
}

int AskSaveFile(HWND hOwner, char* pszFile, const char* pszInitDir, const char* pszTitle,
                const char* pszFilter, const char* pszDefExt) {
  if (g_pfnFileDlg)
    return g_pfnFileDlg({true, hOwner, pszFile, MAX_PATH, pszInitDir, pszTitle, pszFilter, pszDefExt}) ? 1 : 0;
  OPENFILENAMEA ofn;
  FillOfn(ofn, hOwner, pszFile, MAX_PATH, pszInitDir, pszTitle, pszFilter, pszDefExt, 0xA120E);
  return GetSaveFileNameA(&ofn) ? 1 : 0;
}

}  // namespace

// A file dialog holds the editor as a box does: it disables its owner only, and a window in front
// of a hidden owner (the world map before the stage window) would take input behind it, or a
// sheet open over it whose buttons do nothing while the dialog's loop runs instead of ours.
int OpenFileDlg(HWND hOwner, char* pszFile, int nSize, const char* pszInitDir, const char* pszTitle,
                const char* pszFilter, const char* pszDefExt, int bMulti, cPathList* pvFiles) {
  // The dialog offers the buffer's first content as the file name, so it must start empty.
  memset(pszFile, 0, static_cast<size_t>(nSize));
  return RunHeld(hOwner, [&] {
    return AskOpenFile(hOwner, pszFile, nSize, pszInitDir, pszTitle, pszFilter, pszDefExt, bMulti, pvFiles);
  });
}

int SaveFileDlg(HWND hOwner, char* pszFile, const char* pszInitDir, const char* pszTitle,
                const char* pszFilter, const char* pszDefExt, int bKeepName) {
  // With bKeepName the buffer must already hold a terminated string, which the dialog proposes as
  // the name.
  if (!bKeepName) memset(pszFile, 0, MAX_PATH);
  return RunHeld(hOwner, [&] { return AskSaveFile(hOwner, pszFile, pszInitDir, pszTitle, pszFilter, pszDefExt); });
}

namespace {

int CALLBACK BrowseCallback(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData) {
  if (uMsg == BFFM_INITIALIZED) {
    // TRUE says that lpData is a path string and not an item list. It points to szInit in
    // AskFolder, which lives until the dialog has returned.
    SendMessageA(hWnd, BFFM_SETSELECTIONA, TRUE, lpData);
  } else if (uMsg == BFFM_SELCHANGED) {
    char sz[MAX_PATH];
    // Items outside the file system have no path, and the text is then left as it was.
    if (SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), sz))
      SendMessageA(hWnd, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(sz));
  }
  return 0;
}

int AskFolder(HWND hOwner, char* pszResult, const char* pszInitDir, const char* pszTitle) {
  char szInit[MAX_PATH];
  CopyPathBounded(szInit, pszInitDir ? pszInitDir : "");
  MakeAbsolutePath(szInit);
  BROWSEINFOA bi;
  memset(&bi, 0, sizeof bi);
  bi.hwndOwner = hOwner;
  bi.lpszTitle = pszTitle;
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  bi.lpfn = BrowseCallback;
  bi.lParam = reinterpret_cast<LPARAM>(szInit);
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderA(&bi);
  if (!pidl) return 0;
  int r = SHGetPathFromIDListA(pidl, pszResult) ? 1 : 0;
  // The item list belongs to the caller and is freed whether or not it could be turned into a
  // path.
  CoTaskMemFree(pidl);
  return r;
}

}  // namespace

int BrowseFolderDlg(HWND hOwner, char* pszResult, const char* pszInitDir, const char* pszTitle) {
  // A cancelled dialog thus leaves an empty string.
  memset(pszResult, 0, MAX_PATH);
  return RunHeld(hOwner, [&] { return AskFolder(hOwner, pszResult, pszInitDir, pszTitle); });
}

bool ConfirmExit(HWND hOwner) {
  return ShowMsgBox(hOwner, "終了しますか？\n", "終了確認", MB_YESNO) == IDYES;
}

// The shape lasts only until the cursor is next set, for instance by a window answering
// WM_SETCURSOR. Predefined cursors are shared and need no freeing.
void SetWaitCursor() { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }
void SetArrowCursor() { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }
