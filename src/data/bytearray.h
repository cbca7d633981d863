// An owned byte buffer: the unit in which logger frames, protocol replies and
// log-file records travel.
#pragma once

#include <cstdint>

class TByteArray {
public:
    TByteArray() = default;
    // Empty, then Create(size).
    explicit TByteArray(int size);
    // A copy of size bytes at data.
    TByteArray(const uint8_t* data, int size);
    TByteArray(const TByteArray& other);
    TByteArray(TByteArray&& other) noexcept;
    TByteArray& operator=(const TByteArray& other);
    TByteArray& operator=(TByteArray&& other) noexcept;
    ~TByteArray();

    // A different size frees the old bytes and allocates size new ones (zeroed);
    // the same size keeps the contents; size <= 0 leaves the array empty.
    void Create(int size);
    // Replaces the contents by a copy of size bytes at data.
    void Assign(const uint8_t* data, int size);

    int GetSize() const { return m_Size; }
    uint8_t* GetData() { return m_pArray; }
    const uint8_t* GetData() const { return m_pArray; }

    // An index outside the buffer asserts; reading gives 0 and writing goes to a
    // scratch byte, so nothing outside the buffer is touched.
    uint8_t& operator[](int index);
    uint8_t operator[](int index) const;

    bool operator==(const TByteArray& other) const;
    bool operator!=(const TByteArray& other) const { return !(*this == other); }

private:
    void Free();

    uint8_t* m_pArray = nullptr;  // null exactly when m_Size is 0
    int32_t m_Size = 0;
    uint8_t m_Scratch = 0;
};
