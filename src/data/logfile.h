// The program's day log files: an 18-byte magic, a 16-bit version, then tagged records.
// 'H' records describe the layout (devices, analog units and data sizes, digital
// units) of the 'D' records (one time point each) that follow them. All numbers are
// little-endian.
#pragma once

#include "bytearray.h"
#include "datumuhrzeit.h"
#include "einheit.h"
#include "loggeddevinfo.h"
#include "logfilename.h"
#include "messwslice.h"

#include <wx/ffile.h>
#include <wx/string.h>
#include <cstdint>
#include <memory>
#include <vector>

class CTempFileWriter;

class CLogFile {
public:
    // Results of Open, Create and CLogFileTmp::Open.
    enum {
        OpenOk = 0,
        OpenBadName = 1,
        OpenCannotOpen = 2,
        OpenBadHead = 3,
        OpenBadVersion = 4,
        OpenDamaged = 5
    };
    // Results of ReadNextDataFrame.
    enum { FrameRead = 0, FrameEnd = 1, FrameError = 2 };
    // Modes of ReadNextDataFrame.
    enum {
        ModeNext = 0,          // the next frame
        ModeFirstOfLayout = 1, // the first frame after the next header
        ModeLastOfLayout = 2,  // the last frame before the next header, the end or damage
        ModeLastOfFile = 3     // the last frame of the file
    };

    static const char Magic[18];
    static constexpr uint16_t Version = 1;
    // Analog unit codes a file may hold (0..66); display-only codes come above.
    static constexpr int AnzLogEinheiten = 67;
    // Bytes stored per analog value, by unit code.
    static const int8_t MwDataSizeTab[AnzLogEinheiten];
    // Data size of a unit code; codes outside the table assert and give 0.
    static int MwDataSize(int code);

    // The layout of the data frames.
    struct TDataHeader {
        struct TAnalog {
            TEinheit m_Einheit;   // only the code when read from a file
            int32_t m_DataSize = 0;
        };
        struct TDevice {
            int32_t m_DevID = -1;
            std::vector<TAnalog> m_Analog;
            std::vector<int32_t> m_Digital;  // units

            int AnzAnalog() const { return static_cast<int>(m_Analog.size()); }
            int AnzDigital() const { return static_cast<int>(m_Digital.size()); }
            int DigitalBytes() const { return (AnzDigital() + 7) / 8; }
        };
        std::vector<TDevice> m_Devices;

        int AnzDev() const { return static_cast<int>(m_Devices.size()); }
        // Bytes of the header record body that starts at p, as far as its first n
        // bytes tell: its whole size once n holds it, otherwise more than n.
        static size_t GetBodySize(const uint8_t* p, size_t n);
        // Decodes a header record body of exactly GetBodySize bytes; false when n is
        // not its size or the brackets are missing. Invalid units are replaced
        // (analog 4, digital 1) with an assertion.
        bool Decode(const uint8_t* p, size_t n);
        // Appends the header record's body to out; false (asserted) when a count does
        // not fit into its byte.
        bool Encode(std::vector<uint8_t>& out) const;
        bool Write(wxFFile& file) const;
        // Bytes of a frame without its 3 time bytes.
        int GetFrameSize() const;
        // Whether GetMwDataSize(values, info) would give the same layout.
        bool Matches(const TMesswDevsView& values, const TLoggedDevInfoBlock* info) const;
    };

    CLogFile() = default;
    ~CLogFile() { Close(); }
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Opens the day file for reading and checks its head; positioned at the first record.
    int Open(const CLogFileName& name);
    // Creates (truncates) the day file with its head, creating the year folder.
    int Create(const CLogFileName& name);
    void Close();
    bool IsOpened() const { return m_File.IsOpened(); }
    static wxString GetOpenErrTxt(int result);
    // Calls of Open so far in this process: tests and benchmarks count through it the
    // day files a reader opened.
    static long GetAnzOpened() { return s_AnzOpened; }

    // Reads up to the frame the mode chooses (see the mode names); header records met
    // on the way become the current layout. FrameRead, FrameEnd (no frame for this
    // mode before the end) or FrameError (read error, damaged file; a frame whose
    // time cannot exist is damage too, and the reader stops before it). The first and
    // last of a layout never give a frame that damage after it may have reached: they
    // read as the file cut before that frame.
    int ReadNextDataFrame(TByteArray& frame, int mode);
    // The same without a copy: frame points at the frame's GetFrameSize() bytes in
    // the reader's buffer, valid until the next read or Close.
    int ReadNextDataFrame(const uint8_t*& frame, int mode)
    {
        // Most records are frames of the current layout already in the buffer.
        m_KeepAt = NoKeep;
        if (mode == ModeNext && m_FrameSize > 0 && m_ReadEnd - m_ReadAt > size_t(m_FrameSize) &&
            m_ReadBuf[m_ReadAt] == TagData && IsTimeOfDay(m_ReadBuf.get() + m_ReadAt + 1)) {
            frame = m_ReadBuf.get() + m_ReadAt + 1;
            m_ReadAt += 1 + size_t(m_FrameSize);
            return FrameRead;
        }
        return ReadRecords(frame, mode);
    }
    // Decodes a frame of the current layout into its time (millisecond 0) and one
    // logged TMesswerte per device; either may be null.
    void ReadDataFrameBuffer(const TByteArray& frame, TUhrzeit* time, std::vector<TMesswerte>* values) const;
    // Reads to the end and decodes the last frame; false on an error or when there is
    // no frame.
    bool ReadDataFrame(TUhrzeit* time, std::vector<TMesswerte>* values);

    // Appends one time point (one logged TMesswerte per device). info gives the device
    // types (none: -1). sameLayout promises the layout of the frame written before; a
    // header record is written first when the layout is new to the file.
    bool WriteDataFrame(const TUhrzeit& time, const std::vector<TMesswerte>& values,
                        const TLoggedDevInfoBlock* info, bool sameLayout);
    // The same for values held elsewhere (a read-out's storage).
    bool WriteDataFrame(const TUhrzeit& time, const TMesswDevsView& values, const TLoggedDevInfoBlock* info,
                        bool sameLayout);
    // Encodes a frame with the current layout; false (asserted) when the counts differ.
    bool WriteDataFrameBuffer(TByteArray& frame, const TUhrzeit& time,
                              const std::vector<TMesswerte>& values) const;
    // The layout of one time point.
    static TDataHeader GetMwDataSize(const TMesswDevsView& values, const TLoggedDevInfoBlock* info);

    const TDatum& GetDatum() const { return m_Datum; }
    uint16_t GetVersion() const { return m_Version; }
    const TDataHeader& GetHeader() const { return m_Header; }
    // Counts the layouts taken so far: readers that keep offsets into the frames see
    // a new header by it.
    int GetLayoutCount() const { return m_LayoutCount; }
    bool HasHeader() const { return m_FrameSize > 0; }
    // 3 time bytes + payload of the current layout; 0 without a header.
    int GetFrameSize() const { return m_FrameSize; }
    // Current position in the file, in bytes.
    wxFileOffset GetReadPos() const { return m_Reading ? m_ReadBufPos + wxFileOffset(m_ReadAt) : m_File.Tell(); }

private:
    friend class CLogFileTmp;

    // Record tags.
    static constexpr uint8_t TagHeader = 'H';
    static constexpr uint8_t TagData = 'D';

    int OpenPath(const wxString& path, const TDatum& date);
    // Whether a frame's time bytes name a time of a day: anything else is damage, and
    // a reader that took it would draw, export or count a time that cannot exist.
    static bool IsTimeOfDay(const uint8_t* time) { return time[0] < 24 && time[1] < 60 && time[2] < 60; }
    int ReadRecords(const uint8_t*& frame, int mode);
    // Whether damage cannot have reached the frame that ends at the read position: the
    // file ends there, a record tag follows, or that tag alone is damaged (the record
    // it begins reads whole and a tag or the end follows). Damage over the tag and on
    // may have begun in the frame's values, which nothing checks.
    bool FrameEndsIntact();
    // Makes at least n unread bytes available in the read buffer; false at the end
    // of the file before that or on a read error (m_ReadError).
    bool Fill(size_t n) { return m_ReadEnd - m_ReadAt >= n || Refill(n); }
    bool Refill(size_t n);
    void ResetRead();
    int CreatePath(const wxString& path, const TDatum& date);
    // Reopens the file for appending; the layout stays.
    bool ReopenForAppend();
    // Flushes, syncs to the disk and closes; false when any step failed.
    bool SyncAndClose();
    void SetHeader(TDataHeader header);
    static bool EncodeFrame(uint8_t* out, const TDataHeader& layout, const TUhrzeit& time,
                            const TMesswDevsView& values);
    bool OpenFile(const wxString& path, const char* mode);
    bool SetFileBuffer();
    // Writes the file head to the open file and makes it the file of that day.
    int WriteHead(const wxString& path, const TDatum& date);

    // How the values of one device are decoded: frames are read by the million, so
    // the units are copied in one block and only the values are taken from the bytes.
    struct TDecodePlan {
        // Consecutive analog values with the same data size.
        struct TRun {
            int m_Size;
            int m_First;
            int m_Count;
        };
        std::vector<TRun> m_Runs;
        std::vector<TMesswAnalog> m_Analog;    // the header's units, values 0
        std::vector<TMesswDigital> m_Digital;  // the header's units, states off
    };

    std::unique_ptr<char[]> m_FileBuf;  // the stream's buffer, larger than the default; outlives it
    wxFFile m_File;
    wxString m_Path;
    TDatum m_Datum;
    uint16_t m_Version = 0;
    TDataHeader m_Header;
    std::vector<TDecodePlan> m_Plans;  // per device of the header
    int m_FrameSize = 0;
    int m_LayoutCount = 0;
    // Reading goes through a buffer of our own: frames are walked in place, a day
    // file costs little more than reading its bytes.
    std::unique_ptr<uint8_t[]> m_ReadBuf;
    size_t m_ReadCap = 0;
    size_t m_ReadAt = 0;   // next unread byte
    size_t m_ReadEnd = 0;  // end of the bytes read
    size_t m_KeepAt = NoKeep;  // a frame before m_ReadAt that a refill must keep
    size_t m_KeepBefore = NoKeep;  // mode 2: the frame before m_KeepAt, kept too
    static constexpr size_t NoKeep = size_t(-1);
    wxFileOffset m_ReadBufPos = 0;  // file offset of m_ReadBuf[0]
    bool m_Reading = false;
    bool m_ReadError = false;
    std::vector<uint8_t> m_WriteBuf;  // tag byte and frame of the time point being written
    static long s_AnzOpened;
};

// Writes a day file through a temporary copy beside it ("D2024-03-31.log.a1B2c3.tmp",
// a locked file of its own which the day-file lists never show) that replaces the day
// file only on Commit.
class CLogFileTmp {
public:
    CLogFileTmp();
    // Without a commit the temporary file is removed; the day file stays as it was.
    ~CLogFileTmp();
    CLogFileTmp(const CLogFileTmp&) = delete;
    CLogFileTmp& operator=(const CLogFileTmp&) = delete;

    void SetFileName(const CLogFileName& name);
    // Copies an existing day file to the temporary file and opens that for appending
    // (a damaged day file gives OpenDamaged), or creates a new temporary file.
    int Open(const CLogFileName& name);
    // Replaces the day file by the temporary file in one step. On failure the day file
    // keeps its old contents and the temporary file is removed.
    bool Commit();
    // Whether a time point of that time may be appended: it is later (to the second)
    // than the last one the day file held when opened. A day file never holds a time twice.
    bool IsNewerThanStored(const TUhrzeit& time) const;

    CLogFile& GetLogFile() { return m_LogFile; }
    const wxString& GetDayPath() const { return m_DayPath; }
    // The open temporary file; empty when there is none.
    const wxString& GetTmpPath() const;

private:
    // Closes and removes a temporary file not committed.
    void Discard();

    CLogFile m_LogFile;
    TDatum m_Datum;
    wxString m_DayPath;
    std::unique_ptr<CTempFileWriter> m_pWriter;
    bool m_HasLastTime = false;
    TUhrzeit m_LastTime;
};

// Removes the temporary files that day-file writers killed while writing left in the
// year folders of logFolder (see RemoveTempFileLeftovers), also those of the earlier
// naming "D2024-03-31.a1B2c3.tmp". Only the holder of the customer's lock writes day
// files: it calls this. Returns how many were removed.
int RemoveDayFileTempLeftovers(const wxString& logFolder);
