// The bytes of one file fetched from a network logger, with the progress report of
// the transfer that fills it.
#pragma once

#include "lgrcallback.h"
#include "yield.h"

#include <cstdint>
#include <memory>

class THttpBuffer {
public:
    // At most one progress report in this many milliseconds.
    static constexpr std::int64_t NotifyPeriodMs = 500;
    // Largest reply a transfer may deliver: a peer must not fill the memory.
    static constexpr unsigned int MaxSize = 64u * 1024 * 1024;

    // Empty; n > 0 reserves n bytes.
    explicit THttpBuffer(unsigned int n = 0);
    THttpBuffer(const THttpBuffer& other);
    THttpBuffer(THttpBuffer&& other) noexcept = default;
    THttpBuffer& operator=(const THttpBuffer& other);
    THttpBuffer& operator=(THttpBuffer&& other) noexcept = default;

    // Grows the capacity to exactly n bytes when it is smaller (callers that know a
    // file's size reserve it, so the bytes are copied once).
    void Reserve(unsigned int n);
    // Appends n bytes, growing to exactly what is then held when needed.
    void Append(const void* bytes, unsigned int n);
    // Frees the bytes: size and capacity 0.
    void Clear();

    const uint8_t* GetData() const { return m_pData.get(); }
    unsigned int GetSize() const { return m_Size; }
    unsigned int GetCapacity() const { return m_Capacity; }
    // Forgets bytes from n on; the capacity stays. n above the size is ignored.
    void SetSize(unsigned int n);
    // An index outside the bytes held asserts and gives 0.
    uint8_t operator[](unsigned int index) const;

    // Progress: the function (may be null) is called with (object, received,
    // expected, bytes) while transfers fill the buffer.
    void SetProgress(void* pCbkObj, TLgrCallback pCbkFn, int expected);
    int GetExpected() const { return m_Expected; }
    int GetReceived() const { return m_Received; }
    // A transfer delivered n bytes into the buffer.
    void AddReceived(unsigned int n);
    // A transfer was refused more bytes than MaxSize.
    void SetTooLarge() { m_bTooLarge = true; }
    bool IsTooLarge() const { return m_bTooLarge; }

    // Reports the progress when new bytes came and NotifyPeriodMs have passed since
    // the last report (a clock set back reports nothing until it has caught up).
    // True when it reported.
    bool NotifyProgress();
    // The clock of the reports: UTC milliseconds unless a test gives another.
    void SetClock(TMilliClock clock);

private:
    std::unique_ptr<uint8_t[]> m_pData;
    unsigned int m_Capacity = 0;
    unsigned int m_Size = 0;
    int m_Expected = 0;
    int m_Received = 0;
    void* m_pCbkObj = nullptr;
    TLgrCallback m_pCbkFn = nullptr;
    std::int64_t m_LastNotify = 0;
    bool m_bNewData = false;
    bool m_bTooLarge = false;
    TMilliClock m_Clock;
};
