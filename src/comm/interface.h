// A byte channel to a data logger: serial port, TCP, or one of the HTTP-style
// channels that deliver the files of a network logger.
#pragma once

#include <wx/string.h>

class TSetupData;

class CInterface {
public:
    virtual ~CInterface() = default;

    virtual bool Open() = 0;
    // Translated text of the last failure of Open.
    virtual wxString GetErrTxt() = 0;
    // May be followed by another Open.
    virtual void Close() = 0;
    // Bytes written, or -1.
    virtual int Write(const void* data, int n) = 0;
    // Bytes read (fewer than n when the time-out ran out), or -1.
    virtual int Read(void* buffer, int n) = 0;
    // How many times a logger command is attempted on this channel.
    virtual int GetAnzTries() = 0;

    // The channel that the setup's connection settings describe, closed; null for an
    // unknown connection kind. The caller owns it.
    static CInterface* Create(const TSetupData& setup);
};
