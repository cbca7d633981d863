/*
 * Owns one new[] buffer and its size; every constructor and assignment goes through Create, Assign
 * or a pointer exchange, so the buffer is null exactly when the size is 0.
 */
#include "bytearray.h"

#include <wx/debug.h>
#include <cstring>
#include <new>
#include <utility>

TByteArray::TByteArray(int size)
{
    Create(size);
}

TByteArray::TByteArray(const uint8_t* data, int size)
{
    Assign(data, size);
}

TByteArray::TByteArray(const TByteArray& other)
{
    Assign(other.m_pArray, other.m_Size);
}

TByteArray::TByteArray(TByteArray&& other) noexcept
    : m_pArray(std::exchange(other.m_pArray, nullptr)), m_Size(std::exchange(other.m_Size, 0))
{
}

TByteArray& TByteArray::operator=(const TByteArray& other)
{
    if (this != &other)
        Assign(other.m_pArray, other.m_Size);
    return *this;
}

TByteArray& TByteArray::operator=(TByteArray&& other) noexcept
{
    if (this != &other) {
        Free();
        m_pArray = std::exchange(other.m_pArray, nullptr);
        m_Size = std::exchange(other.m_Size, 0);
    }
    return *this;
}

TByteArray::~TByteArray()
{
    Free();
}

void TByteArray::Free()
{
    delete[] m_pArray;
    m_pArray = nullptr;
    m_Size = 0;
}

void TByteArray::Create(int size)
{
    // Nothing changes for the same size (the contents stay) or for an empty array asked for a size
    // of 0 or less.
    if (size == m_Size || (size <= 0 && m_Size == 0))
        return;
    Free();
    if (size <= 0)
        return;
    // The () zero-fills the bytes; on failure the check returns with the array left empty by Free.
    m_pArray = new (std::nothrow) uint8_t[size]();
    wxCHECK_RET(m_pArray, "m_pArray");
    m_Size = size;
}

void TByteArray::Assign(const uint8_t* data, int size)
{
    // The same size keeps the buffer (decoders assign a frame per record).
    if (size == m_Size && size > 0 && data) {
        // memmove because data may overlap this buffer.
        std::memmove(m_pArray, data, static_cast<size_t>(size));
        return;
    }
    // Built aside first: data may point into this array's own buffer.
    TByteArray copy(size);
    // A null data with a size above 0 leaves the copy zero-filled; a size of 0 or less makes the
    // result empty.
    if (copy.m_Size > 0 && data)
        std::memcpy(copy.m_pArray, data, static_cast<size_t>(copy.m_Size));
    *this = std::move(copy);
}

uint8_t& TByteArray::operator[](int index)
{
    if (index >= 0 && index < m_Size)
        return m_pArray[index];
    wxFAIL_MSG("index < m_Size");
    // Reset on each bad access, so reading through the returned reference also gives 0.
    m_Scratch = 0;
    return m_Scratch;
}

uint8_t TByteArray::operator[](int index) const
{
    wxCHECK_MSG(index >= 0 && index < m_Size, 0, "index < m_Size");
    return m_pArray[index];
}

bool TByteArray::operator==(const TByteArray& other) const
{
    // At size 0 both pointers are null, so memcmp is skipped.
    return m_Size == other.m_Size && (m_Size == 0 || std::memcmp(m_pArray, other.m_pArray, m_Size) == 0);
}
