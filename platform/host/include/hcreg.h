// Host registry module: the host's user-interface language and its help viewer.
#pragma once

#include "afxstr.h"
#include "windows.h"

// The host's user-interface language, as the name of a language sub-folder (for example "en").
CString GetLanguage();

// Opens the host's help viewer on a help file at a topic; `command` 0 shows the topic. This host
// records the request.
BOOL _DoHtmlHelp(LPCWSTR help_file, LPCWSTR topic, UINT_PTR command);
