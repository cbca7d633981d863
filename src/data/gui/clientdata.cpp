/*
 * Each item carries an index in its client data, so callers address items by their own entry
 * number rather than by position. AppendItems and Append take new indices from the current item
 * count, and Delete renumbers the remaining items. Position and GetIndex translate between index
 * and position, both through Data.
 */
#include "clientdata.h"

#include <wx/arrstr.h>
#include <wx/ctrlsub.h>
#include <vector>

void TChoicesWithIndexClientData::AppendItems(const wxArrayString& texts)
{
    if (texts.empty())
        return;
    const int first = static_cast<int>(m_pControl->GetCount());
    // The pointers go to the control, which owns the client objects from then on; nothing here
    // frees them.
    std::vector<wxClientData*> data;
    data.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        data.push_back(new TIndexClientData(first + static_cast<int>(i)));
    m_pControl->Append(texts, data.data());
}

int TChoicesWithIndexClientData::Append(const wxString& text)
{
    const int index = static_cast<int>(m_pControl->GetCount());
    return m_pControl->Append(text, new TIndexClientData(index));
}

int TChoicesWithIndexClientData::Delete(int index)
{
    const int pos = Position(index);
    if (pos < 0)
        return -1;
    m_pControl->Delete(static_cast<unsigned int>(pos));
    const int count = static_cast<int>(m_pControl->GetCount());
    // Renumbering keeps the indices dense: deleting index 2 from items carrying 0,1,2,3 leaves
    // 0,1,2, the former 3 now carrying 2.
    for (int i = 0; i < count; ++i) {
        TIndexClientData* data = Data(i);
        if (data && data->GetIndex() > index)
            data->SetIndex(data->GetIndex() - 1);
    }
    return pos;
}

int TChoicesWithIndexClientData::Position(int index) const
{
    const int count = static_cast<int>(m_pControl->GetCount());
    for (int i = 0; i < count; ++i) {
        const TIndexClientData* data = Data(i);
        if (data && data->GetIndex() == index)
            return i;
    }
    wxFAIL_MSG("Assert failure");
    return -1;
}

int TChoicesWithIndexClientData::GetIndex(int pos) const
{
    wxCHECK_MSG(pos >= 0 && pos < static_cast<int>(m_pControl->GetCount()), -1, "invalid position");
    const TIndexClientData* data = Data(pos);
    wxCHECK_MSG(data, -1, "item without index");
    return data->GetIndex();
}

TIndexClientData* TChoicesWithIndexClientData::Data(int pos) const
{
    // A control with untyped client data, or with none, has no objects to cast; the dynamic_cast
    // also gives null for client objects of another type.
    if (!m_pControl->HasClientObjectData())
        return nullptr;
    return dynamic_cast<TIndexClientData*>(m_pControl->GetClientObject(static_cast<unsigned int>(pos)));
}
