// The setups of the older program: the line-based "Setup.ini" and the value names in
// "Names.ini" (device 1) and "Names_<n>.ini" (devices 2 to 8), written in the Windows
// code page 1252.
#pragma once

#include <wx/strconv.h>
#include <wx/string.h>

class TBezeichnungen;
class TSetupData;

// Windows code page 1252, one character per byte. The five bytes the code page leaves
// undefined become the control characters of the same number, as Windows decodes them,
// so that no single byte makes a whole file unreadable.
class TConvCp1252 : public wxMBConv {
public:
    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen = wxNO_LEN) const override;
    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen = wxNO_LEN) const override;
    wxMBConv* Clone() const override { return new TConvCp1252; }
};

// The device type code of an old device number; 48 for a number the old files did not use.
int GetDevIDOfOldDevNr(int nr);

// Sets the setup, the names and the number of device entries from the old files of the
// folder. False, changing nothing, when there is no readable "Setup.ini"; a missing
// names file leaves that device's names as they were.
bool ImportOldSetupFiles(const wxString& folder, TSetupData& setup, TBezeichnungen& bez, int& anzFileDev);
