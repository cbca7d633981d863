// A message box whose OK and Cancel buttons carry labels of their own, which
// CInteraction::Message cannot give. It goes through CInteraction::Ask: answered
// (true) means the OK button.
#pragma once

#include "interaction.h"

class TMessageQuestion : public CQuestion {
public:
    static constexpr const char* KindName = "MessageWithLabels";
    wxString Kind() const override { return KindName; }

    int m_Number = 0;          // the title is MessageTitle(m_Number)
    wxString m_Text;
    long m_Style = wxOK | wxCANCEL;  // as for wxMessageBox; no icon style: the library's default
    wxString m_OkLabel;
    wxString m_CancelLabel;
};
