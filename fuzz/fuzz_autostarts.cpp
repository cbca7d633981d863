// "Autostarts.txt": read in one of three encodings (first byte), cut, given an entry and
// written; the written file reads again with the new entry on top.
#include "fuzzsupport.h"

#include "asprotocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const wxFontEncoding Encodings[] = {wxFONTENCODING_SYSTEM, wxFONTENCODING_UTF8, wxFONTENCODING_CP1252};
    const wxFontEncoding encoding = Encodings[data[0] % 3];
    const wxString dir = FuzzFreshDir("autostarts");
    const wxString path = FuzzWriteFile(dir + "/Autostarts.txt", data + 1, size - 1);

    TAsProtocolEntry entry(TDatumUhrzeit(TDatum(14, 12, 2026), TUhrzeit(3, 4, 5)), "[-c]");
    wxArrayString msgs;
    msgs.Add("Fehler beim Öffnen der Schnittstelle.");
    entry.AddFailed(" eigene Daten", msgs);
    if (!WriteAsProtocolEntry(dir, entry, encoding))
        return 0;
    CAsProtocolFile back(path, encoding);
    FUZZ_CHECK(back.Read());
    const wxArrayString lines = entry.GetLines();
    FUZZ_CHECK(back.GetLineCount() >= lines.size() && back.GetLineCount() <= CAsProtocolFile::MaxLines + lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        FUZZ_CHECK(back.GetLine(i) == lines[i]);
    return 0;
}
