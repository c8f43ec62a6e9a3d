// The Win32 API for the platform's *_windows.cpp files. windows.h declares
// functions and macros under names the game uses for its own services
// (GetTickCount, Sleep, ShowCursor, MessageBox, DeleteFile): its
// declarations are renamed here and its macros removed, so a file may
// include this and platform/system.h together and call the wide-character
// (…W) functions by their full names.
#pragma once

#define GetTickCount Win32GetTickCount
#define Sleep Win32Sleep
#define ShowCursor Win32ShowCursor
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#undef GetTickCount
#undef Sleep
#undef ShowCursor
#undef MessageBox
#undef DeleteFile

#include <string>

// The game names files in UTF-8; Windows in UTF-16.
std::wstring WideText(const std::string& text);
std::string Utf8Text(const std::wstring& text);
// A Win32 error code in words, as the system says it (no trailing stop).
std::string ErrorText(DWORD error);
