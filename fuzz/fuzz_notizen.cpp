// A customer's "Notes.log": loaded, and what was read survives a store and a load.
#include "fuzzsupport.h"

#include "notizen.h"
#include "xmlsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString dir = FuzzFreshDir("notizen");
    const wxString path = FuzzWriteFile(dir + "/Notes.log", data, size);
    CNotizen notes;
    const int result = notes.Load(path);
    // A damaged file still goes on: whatever was read from it must store and then load back as
    // fully ok.
    if (result != LoadOk && result != LoadDamaged)
        return 0;
    const wxString again = dir + "/Again.log";
    FUZZ_CHECK(notes.Save(again));
    CNotizen back;
    FUZZ_CHECK(back.Load(again) == LoadOk);
    // Same count first, so the loop below never indexes past the reloaded notes.
    FUZZ_CHECK(back.GetAnzNotizen() == notes.GetAnzNotizen());
    for (int i = 0; i < notes.GetAnzNotizen(); ++i) {
        const TNotiz& a = notes[i];
        const TNotiz& b = back[i];
        // Every field of each note must survive: date and time, category, node, author and text.
        FUZZ_CHECK(a.GetDatumUhrzeit() == b.GetDatumUhrzeit());
        FUZZ_CHECK(a.m_Kategorie == b.m_Kategorie && a.m_CanKnoten == b.m_CanKnoten);
        FUZZ_CHECK(a.m_Autor == b.m_Autor && a.m_Text == b.m_Text);
    }
    return 0;
}
