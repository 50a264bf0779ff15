#pragma once

// The Windows API headers of this layer; <windows.h> must come before the others.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
// clang-format on
