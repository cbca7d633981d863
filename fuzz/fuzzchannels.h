// Channels that answer from the fuzz input instead of a logger.
#pragma once

#include "fuzzsupport.h"

#include "interface.h"
#include "interfacehttp.h"

#include <algorithm>
#include <cstring>

// An HTTP-style channel: the info text in its buffer, then one file per GetFile.
class TFuzzHttpPort : public CHttpPortBase {
public:
    TFuzzHttpPort(const uint8_t* info, size_t size, std::vector<TFuzzBytes> files = {})
        : m_Files(std::move(files))
    {
        m_Buffer.Append(info, static_cast<unsigned int>(size));
    }
    bool Open() override { return true; }
    bool GetFile(const wxString&, THttpBuffer& buffer) override
    {
        if (m_Next >= m_Files.size())
            return false;
        const TFuzzBytes& file = m_Files[m_Next++];
        buffer.Append(file.data(), static_cast<unsigned int>(file.size()));
        return true;
    }

private:
    std::vector<TFuzzBytes> m_Files;
    size_t m_Next = 0;
};

// A byte channel whose reads take the next input bytes. A logger that says it is busy
// makes the caller close the channel and wait whole seconds: the input ends there.
class TFuzzBytePort : public CInterface {
public:
    struct TBusy {};
    TFuzzBytePort(const uint8_t* data, size_t size) : m_pData(data), m_Size(size) {}
    bool Open() override { return true; }
    wxString GetErrTxt() override { return wxString(); }
    void Close() override { throw TBusy(); }
    int Write(const void*, int n) override { return n; }
    int Read(void* buffer, int n) override
    {
        const size_t got = std::min(static_cast<size_t>(std::max(n, 0)), m_Size - m_Pos);
        std::memcpy(buffer, m_pData + m_Pos, got);
        m_Pos += got;
        return static_cast<int>(got);
    }
    int GetAnzTries() override { return 3; }

private:
    const uint8_t* m_pData;
    size_t m_Size;
    size_t m_Pos = 0;
};
