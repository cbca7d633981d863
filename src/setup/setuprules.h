// The rules of the setup wizard's pages without their windows: what each logger
// allows, how page fields map onto the setup record, the storage-criterion lists,
// the device model names, and the designation grid's signature and merge rules.
#pragma once

#include "anzdevmax.h"
#include "logger.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class CDevList;
class TBezDev;
class TBezeichnungen;
class TSetupData;

// --- Page 1: logger and connection -------------------------------------------------

// The connection kinds (TSetupData::if*) offered for a logger type, in page order.
std::vector<int> SetupConnectionPages(int logger);
// Reset-mode entries: "automatisch", "manuell" and, unless Grebe (or all is set), "niemals".
int SetupResetModeCount(int logger, bool all);
// The logger type a page shows for the setup's type: a type the page does not list
// (a hand-edited file) gives the first listed one, so no entry is left unselected.
int SetupShownLogger(int logger);
// The port the Ethernet page shows: the HTTP port for a Raven, else the TCP port.
int SetupPortFieldValue(const TSetupData& setup);
// Stores the port field into the port of the type it was filled for (oldLogger).
void SetupStorePortField(TSetupData& setup, int oldLogger, int value);
// The port field's text as a port: false for anything but a number from 0 to 65535.
bool SetupParsePort(const wxString& text, int& port);
// Host text of the Ethernet page: empty, or a host name or IPv4 address, optionally
// behind "https://" (a Raven reached over HTTPS); nothing that could add a port, a
// path or a user to the address built from it.
bool IsValidSetupHost(const wxString& text);
// Characters that may be typed into the host field.
bool IsSetupHostChar(wxUniChar c);
// Serial number of the web-portal page: empty, or letters, digits and '-'.
bool IsValidSetupSerNo(const wxString& text);
bool IsSetupSerNoChar(wxUniChar c);

// The text fields of page 1 and when their texts keep the wizard on the page: the
// host only while the Ethernet page is shown, the serial number only while the
// web-portal page is, the port always (an empty port field keeps the page even where
// it is hidden). Hidden texts may come unchecked from older setup files; they stay as
// they are.
struct TSetupVerbindungRules {
    enum TField { fldHost, fldPort, fldSerNo };
    // shownInterface: TSetupData::if* of the shown connection page, -1 for none.
    static bool KeepsPage(TField field, int shownInterface, const wxString& text);
};

// --- Page 2: data logging -----------------------------------------------------------

// Storage criterion, kind 1: 20 s, 40 s, then 60 s to 2400 s in minutes (42 values).
constexpr int AbspZeitAnz = 42;
// Kind 2: 0.5 K to 12.0 K in steps of 0.5 K, in tenths of a kelvin (24 values).
constexpr int AbspTempAnz = 24;
int AbspZeitValue(int index);
int AbspZeitIndex(int value);
int AbspTempValue(int index);
int AbspTempIndex(int value);
// The translated texts of the two lists; the temperature with the locale's separator.
wxArrayString AbspZeitTexts();
wxArrayString AbspTempTexts();
// Default value when the criterion kind is switched to kind.
int AbspDefault(int kind);

// Model names by type code; "" (asserted) for a code outside the 21 models.
wxString GetDevName(int code);
// Type code by exact name; 48 (asserted) for an unknown name.
int GetDevId(const wxString& name);
// The model names offered in a device grid, sorted: the data-line list, the CAN list
// of a Grebe or Stork, or all 21 for a Raven.
enum TDevNameList { devListDL, devListCAN, devListAll };
wxArrayString GetDevNames(TDevNameList list);

// Source entries offered: "DL" always, "CAN" except for Grebe.
bool SetupHasCanSource(int logger);
// Highest device count offered: 8 for Raven and SD card, 2 for DL, 8 for CAN.
int SetupAnzDevMax(int logger, int logMode);
// The Raven grid's "Quelle" cell: "DL %d" / "CAN %d" with the node, "" for another source.
wxString FormatQuelle(int logQuelle, int knoten);
// "DL n" gives source 0, "CAN n" source 1, each with node n; false for another text.
bool ParseQuelle(const wxString& text, int& logQuelle, int& knoten);
// "DL 1", "DL 2", then "CAN 1" to "CAN 62".
wxArrayString QuelleTexts();

// Takes what a logger reported into the setup (devices, mode; for Grebe and Stork
// also the storage criterion), then runs the checks. At most eight devices are taken.
void TakeLoggerCfg(TSetupData& setup, const CLogger::TLoggingInfo& info, int abspKind, int abspValue);
// The CAN logging configuration the setup asks the logger for.
CLogger::TCfgCanLog SetupCfgCanLog(const TSetupData& setup);

// --- Page 3: value designations -----------------------------------------------------

// The suffix of a device category: ", DL n", ", CAN n/r", ... (see the page).
wxString BezCategorySuffix(const TSetupData& setup, int iDev, bool hasDatensatz);
// The category label "Gerät%d (%s)".
wxString BezCategoryLabel(const TSetupData& setup, const CDevList& devs, int iDev);

// What a designation grid was built for; a grid is rebuilt only when it changes.
struct TBezGridSignature {
    struct TDev {
        int type = 0, quelle = 0, knoten = 0, datensatz = 0, anzAna = 0, anzDig = 0;
        bool operator==(const TDev& o) const
        {
            return type == o.type && quelle == o.quelle && knoten == o.knoten &&
                   datensatz == o.datensatz && anzAna == o.anzAna && anzDig == o.anzDig;
        }
    };
    bool valid = false;   // nothing is built before the first build
    int logger = 0;
    int logMode = 0;
    std::vector<TDev> devs;

    static TBezGridSignature Of(const TSetupData& setup, const CDevList& devs);
    bool operator==(const TBezGridSignature& o) const
    {
        return valid && o.valid && logger == o.logger && logMode == o.logMode && devs == o.devs;
    }
    bool operator!=(const TBezGridSignature& o) const { return !(*this == o); }
};

// Whether the logger can name the values of device iDev (negative: of any device).
bool CanReadBezFromLogger(const TSetupData& setup, const CDevList& devs, int iDev);
// Takes a logger's names into one device's designations. Only empty slots take a
// name unless replaceAll; with replaceAll the slots beyond the logger's names are
// emptied. Empty names never replace; the device's own designation stays.
void MergeLoggerBez(TBezDev& dev, const wxArrayString& ana, const wxArrayString& dig, bool replaceAll);
// The merge for every logged device whose names the logger supplies.
void MergeLoggerBez(TBezeichnungen& bez, const TSetupData& setup, const CDevList& devs,
                    const CLogger::TLoggingInfo& info, bool replaceAll);
