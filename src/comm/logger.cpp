/*
 * Holds the CLogger parts that are not tied to one logger kind. Default file read-out methods
 * assert and report a communication error for kinds that do not override them. Create maps a type
 * code to its class. GetStdBez and GetRdOutErrTxt give display names and read-out result texts.
 * DetectType identifies the logger on an open channel, from the info text of an HTTP-style channel
 * or with the type command of the byte protocol.
 */
#include "logger.h"

#include "interfacehttp.h"
#include "lgrexchange.h"
#include "lgrgrebe.h"
#include "loggerraven.h"
#include "ravenfiles.h"

#include <wx/debug.h>
#include <wx/intl.h>

void CLogger::TLoggingInfo::SetAnzDev(int n)
{
    // A negative n gives an empty list instead of a failed assign.
    m_Devs.assign(n > 0 ? n : 0, TDevInfo());
}

bool CLogger::GetLoggedFilesList(CInterface&, wxArrayString&, std::vector<int64_t>&, const TDatum&)
{
    // Reached only for a kind without logged files; the assert flags it in debug builds and the
    // caller gets false.
    wxFAIL_MSG("CLogger::GetLoggedFilesList");
    return false;
}

int CLogger::ReadoutLoggedData(CInterface&, TLoggedData&, int&, const CDevList&, void*, TLgrCallback)
{
    wxFAIL_MSG("CLogger::ReadoutLoggedData");
    return rdKommFehler;
}

int CLogger::ReadoutLoggedFile(CInterface&, TLoggedData&, const wxString&, int64_t*, int, int, void*, TLgrCallback)
{
    wxFAIL_MSG("CLogger::ReadoutLoggedFile");
    return rdKommFehler;
}

int CLogger::FetchLoggedFile(CInterface&, const wxString&, int64_t*, int, int, void*, TLgrCallback, THttpBuffer&)
{
    wxFAIL_MSG("CLogger::FetchLoggedFile");
    return rdKommFehler;
}

int CLogger::StampsOfLoggedFile(const THttpBuffer&, std::vector<TDatumUhrzeit>&) const
{
    wxFAIL_MSG("CLogger::StampsOfLoggedFile");
    return rdKommFehler;
}

int CLogger::DecodeLoggedFile(const THttpBuffer&, TLoggedData&) const
{
    wxFAIL_MSG("CLogger::DecodeLoggedFile");
    return rdKommFehler;
}

CLogger* CLogger::Create(int type)
{
    switch (type) {
    case lgrGrebe:
        return new CLgrGrebe;
    case lgrStork:
        return new CLgrStork;
    case lgrRaven:
    // Both Raven codes use one class; which of its paths is taken depends on the channel it is
    // handed.
    case lgrRavenSd:
        return new CLgrRaven;
    default:
        wxFAIL_MSG("CLogger::Create");
        return nullptr;
    }
}

wxString CLogger::GetStdBez(int type)
{
    switch (type) {
    case lgrRavenSd:
        return _("SD-Karte");
    case lgrStork:
        return "Stork";
    case lgrRaven:
        return "Raven";
    case lgrGrebe:
        return "Grebe";
    default:
        wxFAIL_MSG("CLogger::GetStdBez");
        return "???";
    }
}

wxString CLogger::GetRdOutErrTxt(int result)
{
    switch (result) {
    case rdKeineDaten:
        return _("Logger hat keine neuen Daten.");
    case rdKommFehler:
        return _("Fehler bei Kommunikation mit Datenlogger.");
    case rdDateiFehler:
        return _("Fehler bei Kommunikation mit Datenlogger wegen fehlerhafter Datei vom Logger.");
    case rdAnzDevFalsch:
        return _("Anzahl der geloggten Geräte stimmt nicht mit Setupeinstellung überein.");
    case rdDevTypFalsch:
        return _("Typ der geloggten Geräte stimmt nicht mit Setupeinstellung überein.");
    case rdDevTypUnbekannt:
        return _("Typ der geloggten Geräte wird nicht unterstützt.");
    default:
        wxFAIL_MSG("CLogger::GetRdOutErrTxt");
        return _("Unbekannter Fehler.");
    }
}

bool CLogger::DetectType(CInterface& ch, int& type)
{
    // Set first, so a failed exchange or an unknown name leaves lgrNone.
    type = lgrNone;
    if (auto* http = dynamic_cast<CHttpPortBase*>(&ch)) {
        // Open has fetched the device's info text; its first line names the kind.
        size_t pos = 0;
        // Read from the buffer the channel already holds, so nothing is sent on this path.
        const wxString name = RavenReadTxtLine(RavenBytes(http->GetBuffer()), pos);
        if (name == "Raven")
            type = lgrRaven;
        else if (name == "SDNova")
            type = lgrRavenSd;
        // True even when the name is neither, with type lgrNone; callers such as the search tell
        // the two apart by the type.
        return true;
    }
    std::uint8_t reply[5];
    // The lambda's false marks a failed reply to LgrAttempt. Only on success does byte 2 of the
    // five-byte reply become the type, through LgrTypeOfByte.
    return LgrAttempt(ch, [&] {
        if (!LgrExtCommand(ch, LgrCmd::Type, 0, reply, 5, true))
            return false;
        type = LgrTypeOfByte(reply[2]);
        return true;
    });
}
