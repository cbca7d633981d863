/*
 * Implements the logger interface for Raven devices and their SD-card copies, reached only through
 * HTTP-style channels. Every method first casts the channel to CHttpPortBase or CHttpPortSdCard
 * and fails when that is not possible. Versions, the storage interval and the logging info come
 * from the info text the channel already holds. Logged data is read as files: GetLoggedFilesList
 * names them, FetchLoggedFile transfers one with progress, and StampsOfLoggedFile and
 * DecodeLoggedFile parse the same bytes through ParseDataFile. Features the Raven lacks answer
 * false or result 1.
 */
#include "loggerraven.h"

#include "device.h"
#include "interfacehttp.h"
#include "loggeddata.h"
#include "ravenfiles.h"

#include <wx/debug.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// The names of the descriptions at the indices of the values they describe; arrays
// are sized by the caller, names beyond them are left out.
template <typename TNames>
void FillNames(const TRavenLogHeader::TDev& dev, TNames& analog, TNames& digital)
{
    // Indices outside the arrays are skipped; index 5 into an array of 4 names is dropped.
    auto put = [](TNames& names, int index, const wxString& name) {
        if (index >= 0 && static_cast<size_t>(index) < names.size())
            names[index] = name;
    };
    for (const auto& mw : dev.m_Analog)
        put(analog, mw.m_Index, mw.m_Name);
    // Pairs share the analog index space with single analog values.
    for (const auto& pair : dev.m_Pairs)
        put(analog, pair.m_Index, pair.m_Name);
    for (const auto& mw : dev.m_Digital)
        put(digital, mw.m_Index, mw.m_Name);
}

// Progress of one file's transfer as part of all files of a read-out.
struct TFileProgress {
    void* m_pCbkObj;
    TLgrCallback m_pCbkFn;
    int m_Before;
    int m_All;

    // A file grown since the listing counts with all its bytes.
    void Report(int done) const { LgrProgress(m_pCbkFn, m_pCbkObj, done, std::max(done, m_All), LgrCallbackBytes); }
    // Static so the buffer can call it through a plain function pointer with this object as self.
    // received counts only this file's bytes, so the bytes of earlier files are added to it.
    static int FromBuffer(void* self, int received, int, int)
    {
        const auto* p = static_cast<const TFileProgress*>(self);
        p->Report(p->m_Before + received);
        return 0;
    }
};

wxString VersionTxt(int version)
{
    // Hundredths as the minor part: 123 gives "1.23", 5 gives "0.05".
    return wxString::Format("%d.%02d", version / 100, version % 100);
}

} // namespace

bool CLgrRaven::ReadInfo(CHttpPortBase& http, TInfo& info, TLogHeader* pHeader)
{
    const TRavenBytes buf = RavenBytes(http.GetBuffer());
    size_t pos = 0;
    // The header is read from where the info text ended, and only after the info read succeeded.
    // Without a header only the version lines are asked for.
    return info.Read(buf, pos, pHeader == nullptr) && (!pHeader || pHeader->Read(buf, pos));
}

bool CLgrRaven::ReadVersion(CInterface& ch, int& firmware, int& bootsektor)
{
    auto* http = dynamic_cast<CHttpPortBase*>(&ch);
    TInfo info;
    if (!http || !ReadInfo(*http, info, nullptr))
        return false;
    firmware = info.m_Firmware;
    bootsektor = info.m_Version2;
    return true;
}

wxString CLgrRaven::GetFirmwareTxt(int version) const
{
    return VersionTxt(version);
}

wxString CLgrRaven::GetBootsektorTxt(int version) const
{
    return VersionTxt(version);
}

bool CLgrRaven::GetMode(CInterface& ch, int& mode)
{
    if (!dynamic_cast<CHttpPortBase*>(&ch))
        return false;
    // Code 2 is the CAN bus in GetMode's codes.
    mode = 2;
    return true;
}

bool CLgrRaven::GetAbspKrit(CInterface& ch, int& kind, int& value)
{
    auto* http = dynamic_cast<CHttpPortBase*>(&ch);
    if (!http)
        return false;
    // Lines 1 to 3 only: the value descriptions after them do not matter here.
    const TRavenBytes buf = RavenBytes(http->GetBuffer());
    size_t pos = 0;
    TInfo info;
    // Read with false, so the info lines that follow the versions are parsed as well.
    if (!info.Read(buf, pos, false))
        return false;
    kind = 1;
    value = info.m_StoreKrit;
    return true;
}

int CLgrRaven::ReadAktMessw1Dev(CInterface&, TByteArray&, const CDevice&, int&)
{
    // No current values exist, so each variant answers as a logger that gave no reply.
    return 1;
}

int CLgrRaven::ReadAktMessw2Dev(CInterface&, TByteArray&, const CDevice&, TByteArray&, const CDevice&, int&)
{
    return 1;
}

int CLgrRaven::ReadAktMesswCanDev(CInterface&, int, TByteArray&, const CDevice&, int&)
{
    return 1;
}

bool CLgrRaven::GetLoggingInfo(CInterface& ch, TLoggingInfo& info)
{
    auto* http = dynamic_cast<CHttpPortBase*>(&ch);
    TInfo text;
    TLogHeader header;
    if (!http || !ReadInfo(*http, text, &header))
        return false;
    const auto& devs = header.GetDevs();
    // At least one entry, so an info text that lists no device still yields one device with
    // default values.
    info.SetAnzDev(std::max<int>(1, static_cast<int>(devs.size())));
    for (size_t j = 0; j < devs.size(); ++j) {
        const TLogHeader::TDev& dev = devs[j];
        TLoggingInfo::TDevInfo& out = info.m_Devs[j];
        // Type codes the program does not know become -1, as TDevInfo expects.
        out.DevID = CDevice::IsDevType(dev.m_DevID) ? dev.m_DevID : -1;
        // LogQuelle is 1 for a CAN device and 0 otherwise.
        out.LogQuelle = dev.IsCan() ? 1 : 0;
        out.Knoten = dev.m_Knoten;
        out.Datensatz = dev.m_Datensatz;
        // Sized by the header's counts first, because FillNames writes only within the arrays it
        // is given.
        out.m_BezAnalog.assign(dev.GetAnzAnalog(), wxString());
        out.m_BezDigital.assign(dev.GetAnzDigital(), wxString());
        FillNames(dev, out.m_BezAnalog, out.m_BezDigital);
    }
    return true;
}

bool CLgrRaven::GetLoggedFilesList(CInterface& ch, wxArrayString& names, std::vector<int64_t>& sizes, const TDatum& from)
{
    names.Clear();
    sizes.clear();
    // The SD-card channel is tested first and gets its own listing; any other HTTP-style channel
    // lists the device's files.
    if (auto* sd = dynamic_cast<CHttpPortSdCard*>(&ch))
        return RavenListSdCardFiles(*sd, from, names, sizes);
    if (auto* http = dynamic_cast<CHttpPortBase*>(&ch))
        return RavenListDeviceFiles(*http, from, names, sizes);
    return false;
}

int CLgrRaven::ReadoutLoggedFile(CInterface& ch, TLoggedData& data, const wxString& name, int64_t* pFileSize,
                                 int bytesBefore, int bytesAll, void* pCbkObj, TLgrCallback pCbkFn)
{
    THttpBuffer bytes;
    const int result = FetchLoggedFile(ch, name, pFileSize, bytesBefore, bytesAll, pCbkObj, pCbkFn, bytes);
    // Decoding runs only on rdOk; any other fetch result is passed on unchanged.
    return result == rdOk ? DecodeLoggedFile(bytes, data) : result;
}

int CLgrRaven::FetchLoggedFile(CInterface& ch, const wxString& name, int64_t* pFileSize, int bytesBefore, int bytesAll,
                               void* pCbkObj, TLgrCallback pCbkFn, THttpBuffer& bytes)
{
    auto* http = dynamic_cast<CHttpPortBase*>(&ch);
    // Only the data files of a listing become request paths.
    if (!http || !RavenIsDataFilePath(name))
        return rdKommFehler;
    TFileProgress progress{pCbkObj, pCbkFn, bytesBefore, bytesAll};
    // Reports the bytes of the earlier files before the transfer starts.
    progress.Report(bytesBefore);

    const int64_t listed = pFileSize ? *pFileSize : 0;
    // Space is reserved ahead only for a listed size between 1 and ReserveMax. Otherwise the
    // buffer starts empty and grows as bytes arrive.
    THttpBuffer buffer(listed > 0 && listed <= ReserveMax ? static_cast<unsigned int>(listed) : 0);
    // Clamped because the progress argument is an int and a listed size may not fit in one.
    const int listedForProgress = static_cast<int>(std::min<int64_t>(listed, INT_MAX));
    buffer.SetProgress(&progress, TFileProgress::FromBuffer, listedForProgress);
    if (!http->GetFile(name, buffer))
        return rdKommFehler;
    // Less than the list announced: the file's last records would be lost unnoticed
    // and the logger cleared. (A file may grow after the listing, never shrink.)
    if (buffer.GetSize() == 0 || (listed > 0 && static_cast<int64_t>(buffer.GetSize()) < listed))
        return rdDateiFehler;
    // The buffer holds the address of the local progress object and is moved out next, so the
    // callback is removed first.
    buffer.SetProgress(nullptr, nullptr, 0);
    // At least the listed size, so the final report matches the total Report used. With 1000
    // listed and 1200 received, bytesBefore+1200 is reported.
    const int64_t got = std::max<int64_t>(listed, buffer.GetSize());
    bytes = std::move(buffer);
    progress.Report(static_cast<int>(std::min<int64_t>(int64_t(bytesBefore) + got, INT_MAX)));
    return rdOk;
}

namespace {

// The data file's descriptions, each device of a type the program knows.
int ParseDataFile(const THttpBuffer& bytes, TRavenDataFile& file)
{
    // A file that does not parse, or that describes no device, is a file error. An unknown type is
    // only tested once the file parses.
    if (!file.Parse(RavenBytes(bytes)) || file.GetHeader().GetDevs().empty())
        return CLogger::rdDateiFehler;
    for (const TRavenLogHeader::TDev& dev : file.GetHeader().GetDevs())
        if (!CDevice::IsDevType(dev.m_DevID))
            return CLogger::rdDevTypUnbekannt;
    return CLogger::rdOk;
}

} // namespace

int CLgrRaven::StampsOfLoggedFile(const THttpBuffer& bytes, std::vector<TDatumUhrzeit>& stamps) const
{
    stamps.clear();
    TRavenDataFile file;
    const int result = ParseDataFile(bytes, file);
    if (result != rdOk)
        return result;
    // One stamp per record, in record order, so stamp i belongs to the time point DecodeLoggedFile
    // makes for record i.
    stamps.reserve(file.GetAnzRecords());
    // As DecodeLoggedFile leaves them: a record whose checksum does not match keeps the zero date.
    for (size_t i = 0; i < file.GetAnzRecords(); ++i)
        stamps.push_back(file.IsRecordOk(i) ? file.GetRecordZeit(i) : TDatumUhrzeit());
    return rdOk;
}

int CLgrRaven::DecodeLoggedFile(const THttpBuffer& bytes, TLoggedData& data) const
{
    TRavenDataFile file;
    const int result = ParseDataFile(bytes, file);
    if (result != rdOk)
        return result;
    const auto& devs = file.GetHeader().GetDevs();

    std::vector<std::unique_ptr<CDevice>> models;
    auto block = std::make_unique<TLoggedDevInfoBlock>();
    for (const TLogHeader::TDev& dev : devs) {
        // Every m_DevID here has already passed IsDevType in ParseDataFile.
        std::unique_ptr<CDevice> model(CDevice::Create(dev.m_DevID));
        // Models with fixed counts keep their own; the others take the header's. The time point's
        // values are sized by the model's counts, not the header's.
        if (!model->HasAnzMesswFix()) {
            model->SetAnzAnalog(dev.GetAnzAnalog());
            model->SetAnzDigital(dev.GetAnzDigital());
        }
        TLoggedDevInfo info(dev.m_DevID, model->GetAnzAnalog(), model->GetAnzDigital());
        // Names are filled in only for models with HasLoggerBez.
        if (model->HasLoggerBez())
            FillNames(dev, info.m_BezAnalog, info.m_BezDigital);
        block->push_back(std::move(info));
        models.push_back(std::move(model));
    }

    // The length of each record's value bytes, passed to every device's DecodeValues.
    const size_t nValues = static_cast<size_t>(file.GetHeader().GetValueBytes());
    // One time point per record, bad records included, so record i is always time point first+i.
    const int first = data.AddZeitp(std::move(block), static_cast<int>(file.GetAnzRecords()));
    for (size_t i = 0; i < file.GetAnzRecords(); ++i) {
        // A record whose checksum does not match keeps the zero date: the read-out
        // drops it as a time point that cannot be stored.
        if (!file.IsRecordOk(i))
            continue;
        TLoggedZeitp& zp = data.m_ZpArr[first + i];
        const TDatumUhrzeit when = file.GetRecordZeit(i);
        zp.m_Datum = when.Datum();
        zp.m_Uhrzeit = when.Uhrzeit();
        // Bounded by both counts, in case the block's slices and the header's devices differ in
        // number.
        for (size_t j = 0; j < devs.size() && j < zp.m_Messw.size(); ++j)
            devs[j].DecodeValues(file.GetRecordValues(i), nValues, *models[j], zp.m_Messw[j]);
    }
    return rdOk;
}

bool CLgrRaven::DeleteLoggedData(CInterface& ch)
{
    // Same channel order as the listing: the SD-card copy first, then any other HTTP-style
    // channel.
    if (auto* sd = dynamic_cast<CHttpPortSdCard*>(&ch))
        return RavenClearSdCard(*sd);
    if (auto* http = dynamic_cast<CHttpPortBase*>(&ch))
        return RavenClearDevice(*http);
    return false;
}
