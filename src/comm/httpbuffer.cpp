/*
 * A growable byte buffer for one fetched file that also reports transfer progress. Append grows
 * the capacity to exactly the needed size through Reserve, copying the bytes already held.
 * AddReceived counts the bytes delivered. NotifyProgress sends at most one report per
 * NotifyPeriodMs, timed by a millisecond clock that can be replaced.
 */
#include "httpbuffer.h"

#include <wx/debug.h>
#include <wx/time.h>

#include <cstring>

namespace {

std::int64_t UtcMs()
{
    return wxGetUTCTimeMillis().GetValue();
}

} // namespace

THttpBuffer::THttpBuffer(unsigned int n) : m_Clock(UtcMs)
{
    if (n > 0)
        Reserve(n);
}

THttpBuffer::THttpBuffer(const THttpBuffer& other)
    : m_Expected(other.m_Expected), m_Received(other.m_Received), m_pCbkObj(other.m_pCbkObj),
      m_pCbkFn(other.m_pCbkFn), m_LastNotify(other.m_LastNotify), m_bNewData(other.m_bNewData),
      m_bTooLarge(other.m_bTooLarge), m_Clock(other.m_Clock)
{
    // The copy allocates exactly the source's size, not its capacity.
    Append(other.GetData(), other.m_Size);
}

THttpBuffer& THttpBuffer::operator=(const THttpBuffer& other)
{
    if (this != &other) {
        // Copying into a temporary and then moving leaves *this unchanged if the allocation
        // throws.
        THttpBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void THttpBuffer::Reserve(unsigned int n)
{
    if (m_Capacity >= n)
        return;
    std::unique_ptr<uint8_t[]> data(new uint8_t[n]);
    if (m_Size > 0)
        std::memcpy(data.get(), m_pData.get(), m_Size);
    m_pData = std::move(data);
    m_Capacity = n;
}

void THttpBuffer::Append(const void* bytes, unsigned int n)
{
    if (n == 0)
        return;
    // There is no headroom, so every growing append reallocates and copies. With 100 bytes held,
    // appending 10 gives a capacity of 110.
    if (m_Size + n > m_Capacity)
        Reserve(m_Size + n);
    std::memcpy(m_pData.get() + m_Size, bytes, n);
    m_Size += n;
}

void THttpBuffer::Clear()
{
    m_pData.reset();
    m_Capacity = 0;
    m_Size = 0;
    m_bTooLarge = false;
}

void THttpBuffer::SetSize(unsigned int n)
{
    if (n < m_Size)
        m_Size = n;
    // The too-large flag is cleared even when n is above the size and the bytes stay as they are.
    m_bTooLarge = false;
}

uint8_t THttpBuffer::operator[](unsigned int index) const
{
    wxCHECK_MSG(index < m_Size, 0, "index < m_Size");
    return m_pData[index];
}

void THttpBuffer::SetProgress(void* pCbkObj, TLgrCallback pCbkFn, int expected)
{
    m_pCbkObj = pCbkObj;
    m_pCbkFn = pCbkFn;
    m_Expected = expected;
}

void THttpBuffer::AddReceived(unsigned int n)
{
    m_Received += static_cast<int>(n);
    if (n > 0)
        m_bNewData = true;
}

bool THttpBuffer::NotifyProgress()
{
    if (!m_bNewData)
        return false;
    const std::int64_t now = m_Clock();
    // m_LastNotify starts at 0, so with the UTC clock the first report after new data goes out at
    // once.
    if (now - m_LastNotify < NotifyPeriodMs)
        return false;
    m_LastNotify = now;
    m_bNewData = false;
    LgrProgress(m_pCbkFn, m_pCbkObj, m_Received, m_Expected, LgrCallbackBytes);
    return true;
}

void THttpBuffer::SetClock(TMilliClock clock)
{
    // A null clock restores the UTC clock instead of leaving none.
    m_Clock = clock ? std::move(clock) : TMilliClock(UtcMs);
}
