// The monthly log files of earlier program versions, read only to convert them into
// day log files: "<letter><yyyy><mm>.log", one per month and logged device, a
// sequence of fixed-size records of which the first is the head. Type 0 ('U') has
// 18-byte records, type 1 ('Y') 59-byte records; a data record is day, hour,
// minute, second and the device's data.
#pragma once

#include "bytearray.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <vector>

class CLogFileOldName {
public:
    // Type -1, year 0, month 0, no file.
    CLogFileOldName() = default;

    // The file of that type and month in folder; type -1 gives no file name.
    void Set(const wxString& folder, int type, int year, int month);
    // 'U' for type 0, 'Y' for type 1; any other type asserts and gives '/'.
    static wxChar GetFileTypeChar(int type);
    wxChar GetFileTypeChar() const { return GetFileTypeChar(m_Type); }
    // Reads a name without its extension: type from character 0, year from 1..4 and
    // month from 5..6, each only when it is there in digits; otherwise -1, 0, 0.
    static void ParseName(const wxString& name, int& type, int& year, int& month);
    // A name of 7 characters, a known type, year >= 1 and month 1..12.
    bool IsValid() const;

    const wxFileName& GetFileName() const { return m_FileName; }
    wxString GetFullPath() const { return m_FileName.GetFullPath(); }
    int GetType() const { return m_Type; }
    int GetYear() const { return m_Year; }
    int GetMonth() const { return m_Month; }

private:
    wxFileName m_FileName;
    int m_Type = -1;
    int m_Year = 0;
    int m_Month = 0;
};

// The monthly files of one type in one folder, ascending by year and month.
class CLogFileOldList {
public:
    wxString m_Folder;  // set before Update
    int m_Type = -1;    // set before Update; -1 lists nothing
    int m_ListSize = 0; // number of names after Update (read only)

    // Lists the folder's valid files of the type.
    void Update();
    void Free();
    // An index outside the list asserts and gives an invalid name.
    const CLogFileOldName& operator[](int index) const;

private:
    std::vector<CLogFileOldName> m_Names;
};

class CLogFileOld {
public:
    enum { OpenOk = 0, OpenBadName = 1, OpenCannotOpen = 2, OpenBadHead = 3, OpenBadVersion = 4 };
    // Record sizes by type.
    static constexpr int FrameSizeU = 18;
    static constexpr int FrameSizeY = 59;
    // Bytes before the device data of a record: day, hour, minute, second.
    static constexpr int TimeBytes = 4;

    CLogFileOld() = default;
    ~CLogFileOld() { Close(); }
    CLogFileOld(const CLogFileOld&) = delete;
    CLogFileOld& operator=(const CLogFileOld&) = delete;

    // Opens the file and reads its head; positioned at the first frame.
    int ReadHeader(const CLogFileOldName& name);
    void Close();
    static wxString GetOpenErrTxt(int result);

    // Number of data records (the head does not count); asserts before a head was read.
    int GetAnzFrames() const;
    // Reads the next record; false at the end of the file or before a record whose day
    // (in the file's month) or time cannot exist. Copies the device data into
    // deviceData, whose size the caller sets from the device model (asserted to match
    // the record).
    bool ReadFrame(int& day, int& hour, int& minute, int& second, TByteArray& deviceData);

    int GetType() const { return m_Type; }
    int GetYear() const { return m_Year; }
    int GetMonth() const { return m_Month; }
    // Device type code named by a 'Y' head; -1 for 'U' files and unknown models.
    int GetDevType() const { return m_DevType; }
    // Record size; 0 before a head was read.
    int GetFileFrameSize() const { return m_FileFrameSize; }

private:
    wxFFile m_File;
    int m_Type = -1;
    int m_Year = 0;
    int m_Month = 0;
    int m_DevType = -1;
    int m_FileFrameSize = 0;
    std::vector<uint8_t> m_Record;
};
