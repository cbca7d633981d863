// CSV export of a customer's logged values or notes: one file per export, in one of
// two kinds (type 0: ';' in the system encoding, type 1: TAB in UTF-16LE).
#pragma once

#include "csvform.h"
#include "datumuhrzeit.h"
#include "tempfilewriter.h"

#include <wx/arrstr.h>
#include <wx/fontenc.h>
#include <wx/string.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CNotizen;
class TBezeichnungen;
class TBusyCursor;
class TEinheit;
struct TEinheitLimits;
class TSetupData;
class wxMBConv;
class wxWindow;

// A data row of the log export. Its cells are ASCII (the caller picks an ASCII
// decimal point), so it is built as bytes and needs no converter. Fields are added
// as by TCsvLine, and may be formatted in place: BeginField gives room for a field
// of at most maxLen characters behind its separator, EndField takes its length.
// Many fields at once: Reserve gives room for maxLen characters at the end, which
// the caller fills with separators and fields, and SetEnd takes the new end.
class TCsvAsciiLine {
public:
    explicit TCsvAsciiLine(char sep) : m_Sep(sep) {}

    char* BeginField(size_t maxLen)
    {
        if (m_Buf.size() < m_Len + 2 + maxLen)
            m_Buf.resize(std::max(2 * m_Buf.size(), m_Len + 2 + maxLen));
        // A data row is never the first line.
        if (m_Len == 0) {
            m_Buf[m_Len++] = '\r';
            m_Buf[m_Len++] = '\n';
        } else {
            m_Buf[m_Len++] = m_Sep;
        }
        return m_Buf.data() + m_Len;
    }
    void EndField(size_t len) { m_Len += len; }
    void AddField(const char* field, size_t len);
    char* Reserve(size_t maxLen)
    {
        if (m_Buf.size() < m_Len + maxLen)
            m_Buf.resize(std::max(2 * m_Buf.size(), m_Len + maxLen));
        return m_Buf.data() + m_Len;
    }
    void SetEnd(const char* end) { m_Len = size_t(end - m_Buf.data()); }
    char GetSep() const { return m_Sep; }
    void Clear() { m_Len = 0; }

    const char* Data() const { return m_Buf.data(); }
    size_t Length() const { return m_Len; }

private:
    char m_Sep;
    std::vector<char> m_Buf;
    size_t m_Len = 0;
};

// The file an export writes, in the encoding of its type: bytes are collected and
// written in large blocks to a temporary file that takes the target's name only
// when it is complete.
class CCsvFile {
public:
    CCsvFile(const wxString& path, wxFontEncoding encoding);
    ~CCsvFile();

    // Created, and nothing written so far failed.
    bool IsOk() const { return m_Writer.IsOk(); }
    // The byte-order mark of a Unicode encoding; nothing for the others.
    void WriteBom();
    // Writes text converted; characters the encoding cannot hold are left out.
    void WriteText(const wxString& text);
    // Writes ASCII text.
    void WriteAscii(const char* text, size_t len);
    // Writes the rest and replaces the target; false (target untouched) on failure.
    bool Commit();

private:
    void Write(const void* data, size_t size);
    // False, writing nothing, when the encoding cannot hold a character of text.
    bool WriteConverted(const wxChar* text, size_t len);
    // Room for size more bytes in the buffer.
    char* Reserve(size_t size);
    void Flush();

    static constexpr size_t BlockSize = 1 << 20;
    wxFontEncoding m_Encoding;
    std::unique_ptr<wxMBConv> m_Conv;
    CTempFileWriter m_Writer;
    std::unique_ptr<char[]> m_Buf;
    size_t m_Cap = 0;
    size_t m_Used = 0;
};

class ExportCsv {
public:
    // Progress: (cbObj, position, total).
    using TCallback = void (*)(void* cbObj, int pos, int total);

    ExportCsv(wxWindow* parent, const wxString& dataDir, bool silent, wxArrayString* msgArr);

    wxWindow* m_pParent;          // parent of the message boxes, window of the busy cursor
    wxString m_DataDir;           // the customers' folders lie under it
    bool m_bSilent;               // no message box
    wxArrayString* m_pMsgArr;     // when given, every failure text is appended
    wxFontEncoding m_SysEncoding; // the encoding of type 0: the system's, unless set

    // The day files of dates (ascending) of the customer's log folder; nothing before
    // start when given. False after a reported failure.
    bool ExportLogs(const std::vector<TDatum>& dates, const TDatumUhrzeit* start, const wxString& kunde,
                    const TSetupData& setup, const TBezeichnungen& bez, const wxString& path, int type,
                    void* cbObj, TCallback cbFunc);
    // The notes of indices, in their order.
    bool ExportNotes(const std::vector<int>& indices, const CNotizen& notizen, const wxString& path, int type,
                     void* cbObj, TCallback cbFunc);

    // Separator and encoding of a type; any other type asserts and gives TAB and the
    // system encoding.
    static wxChar GetSeparator(int type);
    static wxFontEncoding GetFontEncoding(int type);

    // The text of a logged value in a cell: its unit's limits and decimals, the
    // decimal separator decSep, no thousands separator. Written to out (room for 24
    // characters); returns the number of characters.
    static constexpr size_t MaxWertLen = MaxCsvZahlLen;
    static size_t FormatWert(const TEinheit& einheit, int32_t wert, char decSep, char* out);
    // The same with the unit's decimals (0..9) and limits resolved beforehand.
    static size_t FormatZahl(int32_t wert, int decimals, const TEinheitLimits* limits, char decSep, char* out);

private:
    wxFontEncoding GetEncoding(int type) const;
    // Reports text as message number (box unless silent; list when given); false.
    bool Fail(int number, const wxString& text, TBusyCursor* busy);
    // Commits the file, or reports it as not written (message number) and removes it.
    bool Finish(CCsvFile& file, const wxString& path, int number, TBusyCursor* busy);
};
