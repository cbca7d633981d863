// Progress of the long logger transfers.
#pragma once

// (callback object, done, total, kind): kind 0 counts records or time points, kind 1
// bytes. The result is not used.
typedef int (*TLgrCallback)(void* pCbkObj, int done, int total, int kind);

enum { LgrCallbackRecords = 0, LgrCallbackBytes = 1 };

// Calls fn, when there is one, with (pCbkObj, done, total, kind).
inline void LgrProgress(TLgrCallback fn, void* pCbkObj, int done, int total, int kind)
{
    if (fn)
        fn(pCbkObj, done, total, kind);
}
