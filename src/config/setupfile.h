// Everything the program keeps about one customer's installation apart from the
// measured values and the notes, and its file "Setup.xml" in the customer's folder.
#pragma once

#include "bezeichnungen.h"
#include "configdabrel.h"
#include "profile.h"
#include "setupdata.h"
#include "statprofile.h"
#include "xmlsettings.h"

#include <wx/string.h>

// A customer's settings of the CSV export.
class TExportCsvCfgData {
public:
    wxString m_Zielpfad; // target folder; empty: the customer's "csv" folder

    int GetExportCsvType() const { return m_ExportCsvType; }
    // 0 and 1 are kept, anything else becomes 0.
    void SetExportCsvType(int type) { m_ExportCsvType = CheckedExportCsvType(type); }

    bool operator==(const TExportCsvCfgData& o) const
    {
        return m_Zielpfad == o.m_Zielpfad && m_ExportCsvType == o.m_ExportCsvType;
    }
    bool operator!=(const TExportCsvCfgData& o) const { return !(*this == o); }

private:
    int m_ExportCsvType = CsvSemikolon;
};

class TSetupFile {
public:
    // The layout written; files up to it are read.
    static constexpr int Format = 3;

    TSetupFile();
    void Init();

    // TLoadResult. A missing file makes it import the old setup files of the folder
    // instead (LoadOk when there were some). After a failure the object holds the
    // defaults; the file itself is never changed.
    int Load(const wxString& path);
    // Through a temporary file; false leaves the old file as it was.
    bool Store(const wxString& path);
    // The old "Setup.ini" and names files of the folder; false, changing nothing,
    // when there is no readable "Setup.ini".
    bool ImportSetupIni(const wxString& folder);

    // False, reading nothing, when the element is not the expected one.
    bool LoadSetup(TXmlNodeRef element, int format);
    bool LoadBezeichnungen(TXmlNodeRef element, int format);
    bool LoadProfile(TXmlNodeRef element, int format);
    bool LoadStatProfile(TXmlNodeRef element, int format);
    bool LoadExportCsv(TXmlNodeRef element, int format);
    void StoreSetup(TXmlNodeRef root) const;
    void StoreBezeichnungen(TXmlNodeRef root) const;
    void StoreProfile(TXmlNodeRef root) const;
    void StoreStatProfile(TXmlNodeRef root) const;
    void StoreExportCsv(TXmlNodeRef root) const;

    // Whether the last Load found values the setup checks had to correct (a device
    // count out of range, an unknown model, a value outside its set): the file then
    // holds settings that a store would not write back as they are.
    bool WasCorrected() const { return m_bCorrected; }

    // The path last given to Load or Store.
    const wxString& GetFilePath() const { return m_FilePath; }

    // The settings alone, without the path.
    bool operator==(const TSetupFile& o) const;
    bool operator!=(const TSetupFile& o) const { return !(*this == o); }

    // Device entries the file holds (0 to 8). It may exceed the setup's device count:
    // the entries of devices the setup dropped stay and come back with them.
    int m_AnzFileDev;
    TSetupData m_SetupData;
    TBezeichnungen m_Bezeichnungen; // 8 devices with 64 analog and 64 digital names
    TProfile m_Profile;
    TStatProfile m_StatProfile;
    TExportCsvCfgData m_ExportCsv;

private:
    // Device entries to walk: m_AnzFileDev within 0 to 8.
    int AnzFileDevEntries() const;
    // At least the setup's devices, at most 8: a store must not drop a device.
    void FitAnzFileDev();
    void LoadFile(TXmlNodeRef element);

    wxString m_FilePath;
    bool m_bCorrected = false;
};
