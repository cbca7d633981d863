// One printed page of the diagram.
#pragma once

#include <wx/print.h>

class CMesswDiagrCanvas;

// The canvas is used only while a page is printed.
class CMesswDiagrPrintout : public wxPrintout {
public:
    CMesswDiagrPrintout(const wxString& title, CMesswDiagrCanvas* canvas);
    ~CMesswDiagrPrintout() override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

private:
    // The defaulted destructor leaves the canvas alone, so the canvas must outlive the printout.
    CMesswDiagrCanvas* m_pCanvas;
};
