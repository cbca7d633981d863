/*
 * Maps type codes to device models through one table of code, display name and factory.
 * DevTypeName, Create and IsDevType each search it linearly. The base class also supplies the
 * fixed-count setters and the sensor-word decoder.
 */
#include "device.h"

#include "devadapt.h"
#include "device_nova.h"
#include "device_older.h"

#include <algorithm>
#include <iterator>
#include <wx/debug.h>

namespace {

struct TDevType {
    int code;
    const char* name;
    CDevice* (*create)();
};

// This gives each table entry a plain function pointer that default-constructs its model.
template <class TDev>
CDevice* New()
{
    return new TDev;
}

const TDevType DevTypes[] = {
    {16, "Wren", New<CDevWren>},
    {32, "Heron", New<CDevHeron>},
    {48, "Finch", New<CDevFinch>},
    {64, "Gannet", New<CDevGannet>},
    {80, "Avocet", New<CDevAvocet>},
    {96, "Dunlin", New<CDevDunlin>},
    {112, "Petrel", New<CDevPetrel>},
    {128, "Osprey", New<CDevOsprey>},
    {132, "Curlew", New<CDevCurlew>},
    {133, "Egret", New<CDevEgret>},
    {135, "Kestrel", New<CDevKestrel>},
    {136, "Bunting", New<CDevBunting>},
    {137, "Shrike", New<CDevShrike>},
    {139, "Ibis", New<CDevIbis>},
    {140, "Pipit", New<CDevPipit>},
    {141, "Tern", New<CDevTern>},
    {142, "Linnet", New<CDevLinnet>},
    {143, "Crake", New<CDevCrake>},
    {144, "Plover", New<CDevPlover>},
    {145, "Merlin", New<CDevMerlin>},
    {146, "Siskin", New<CDevSiskin>},
};

const TDevType* FindDevType(int type)
{
    auto it = std::find_if(std::begin(DevTypes), std::end(DevTypes),
                           [type](const TDevType& t) { return t.code == type; });
    // A missing code gives null, which callers turn into an empty name, null after an assertion,
    // or false.
    return it == std::end(DevTypes) ? nullptr : &*it;
}

} // namespace

wxString DevTypeName(int type)
{
    const TDevType* t = FindDevType(type);
    return t ? wxString(t->name) : wxString();
}

CDevice* CDevice::Create(int type)
{
    const TDevType* t = FindDevType(type);
    wxCHECK_MSG(t, nullptr, "CDevice::Create");
    return t->create();
}

bool CDevice::IsDevType(int type)
{
    return FindDevType(type) != nullptr;
}

void CDevice::SetAnzAnalog(int)
{
    wxFAIL_MSG(wxString::FromUTF8("Nicht möglich, da Gerät mit fixer Anzahl von Messwerten."));
}

void CDevice::SetAnzDigital(int)
{
    wxFAIL_MSG(wxString::FromUTF8("Nicht möglich, da Gerät mit fixer Anzahl von Messwerten."));
}

void CDevice::GetLogSensorMessw(TMesswAnalog& out, unsigned char low, unsigned char high)
{
    // The second byte supplies bits 8 to 15, so bytes 0xFF and 0x20 form word 0x20FF, a
    // temperature with raw value 255.
    StoreAna(out, DecodeSensorWord(low | high << 8));
}
