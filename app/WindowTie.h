// Objects tied to windows: each tie is the window's property under its name, as the system keeps
// it, and is also kept in the process, where the subclass procedures look their object up at every
// message. Under Wine reading a window property is a request to the window server each time.
#pragma once

#include <windows.h>

// Ties p to the window under the name (a constant of the caller's: names are told apart by their
// text), in place of what was tied there.
void TieToWindow(HWND hWnd, const char* pszName, void* p);
// What is tied to the window under the name, or null.
void* TiedToWindow(HWND hWnd, const char* pszName);
// Unties what is tied to the window under the name; the window's property goes with it.
void UntieFromWindow(HWND hWnd, const char* pszName);
