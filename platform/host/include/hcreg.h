// Host registry module: the host's user-interface language and its help viewer.
#pragma once

#include "afxstr.h"
#include "windows.h"

// The host's user-interface language, as the name of a language sub-folder (for example "en").
CString GetLanguage();

// Opens the host's help viewer on a help file at a topic. This host records the request.
BOOL _DoHtmlHelp(HWND owner, LPCWSTR help_file, LPCWSTR topic);
