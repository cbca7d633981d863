/*
 * Implements the graph index checks, the palette lookup and the default display profile that
 * profile.h declares. New graphs get their colours from a fixed palette of sixteen entries, and
 * the default profile is built from that palette.
 */
#include "profile.h"

#include "devlist.h"

namespace {

constexpr TRgb StdGraphPalette[TAnzStdGraphColors] = {
    {255, 0, 0},   {0, 165, 0},     {0, 0, 255},   {0, 0, 0},       {255, 0, 255},   {0, 160, 160},
    {128, 64, 0},  {128, 0, 192},   {255, 128, 0}, {0, 225, 0},     {160, 160, 0},   {0, 212, 228},
    {255, 128, 128}, {128, 128, 128}, {120, 150, 250}, {185, 100, 50},
};

bool IsDevInDevList(const CDevList& devs, int dev)
{
    return dev >= 0 && dev < devs.GetAnzDev();
}

} // namespace

bool IsDevAnaInDevList(const CDevList& devs, int dev, int mw)
{
    return IsDevInDevList(devs, dev) && mw >= 0 && mw < devs.Dev(dev).GetAnzAnalog();
}

bool IsDevDigInDevList(const CDevList& devs, int dev, int mw)
{
    return IsDevInDevList(devs, dev) && mw >= 0 && mw < devs.Dev(dev).GetAnzDigital();
}

TProfilGraph::~TProfilGraph() = default;

TRgb GetStdGraphPaletteColor(int i)
{
    // Adding TAnzStdGraphColors before the second modulo keeps negative indices in range: i = -1
    // gives -1 % 16 = -1, then 15, so entry 15; i = 17 gives entry 1.
    return StdGraphPalette[(i % TAnzStdGraphColors + TAnzStdGraphColors) % TAnzStdGraphColors];
}

// Both lists start empty, so GetStdGraphColor returns palette entry i for each graph: analog
// graphs get entries 0 to 5 and digital graphs entries 0 to 4, all on device 0.
void TProfilData::SetDefaultGraphs()
{
    GraphsAna.clear();
    GraphsDig.clear();
    for (int i = 0; i < 6; ++i)
        GraphsAna.emplace_back(0, i, GetStdGraphColorAna(GraphsAna, i));
    for (int i = 0; i < 5; ++i)
        GraphsDig.emplace_back(0, i, GetStdGraphColorDig(GraphsDig, i));
}

void TProfile::AddDefaultProfil()
{
    TProfilData profil;
    profil.SetDefaultGraphs();
    AddDefault(profil);
}
