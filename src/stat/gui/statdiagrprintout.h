// The statistics chart on one printed page.
#pragma once

#include <wx/print.h>

class CStatDiagrCanvas;

class CStatDiagrPrintout : public wxPrintout {
public:
    CStatDiagrPrintout(const wxString& title, CStatDiagrCanvas* canvas);
    ~CStatDiagrPrintout() override;
    // Only page 1 exists.
    bool HasPage(int page) override { return page == 1; }
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

private:
    // Not owned; the canvas must outlive the printout.
    CStatDiagrCanvas* m_pCanvas;
};
