#include "guitest.h"

#include <wx/uiaction.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>

#ifndef DABREL_BINARY_DIR
#define DABREL_BINARY_DIR "."
#endif

bool WaitFor(const std::function<bool()>& cond, int timeoutMs)
{
    wxStopWatch sw;
    for (;;) {
        wxTheApp->Yield(true);
        if (cond())
            return true;
        if (sw.Time() >= timeoutMs)
            return false;
        wxMilliSleep(10);
    }
}

void RunEvents(int ms)
{
    WaitFor([] { return false; }, ms);
}

TMainWindow::TMainWindow()
    : m_Frame(new wxFrame(nullptr, wxID_ANY, "Dabrel", wxDefaultPosition, wxSize(800, 600)))
{
    m_Frame->Show();
}

TMainWindow::~TMainWindow()
{
    m_Frame->Destroy();
    RunEvents(50);
}

void ClickOn(wxWindow* window, double fx)
{
    if (!window)
        return;
    wxUIActionSimulator sim;
    const wxRect r = window->GetScreenRect();
    sim.MouseMove(wxPoint(r.x + int(r.width * fx), r.y + r.height / 2));
    RunEvents(50);
    sim.MouseClick();
    RunEvents(150);
}

void PickChoice(wxChoice* choice, int i)
{
    choice->SetSelection(i);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(i);
    choice->GetEventHandler()->ProcessEvent(event);
}

bool PickChoice(wxChoice* choice, const wxString& text)
{
    const int i = choice->FindString(text);
    if (i == wxNOT_FOUND)
        return false;
    PickChoice(choice, i);
    return true;
}

void ClickTool(wxToolBar* toolBar, int id)
{
    wxCommandEvent event(wxEVT_TOOL, id);
    event.SetEventObject(toolBar);
    toolBar->GetEventHandler()->ProcessEvent(event);
}

wxBitmap GrabScreen(wxWindow* window)
{
    wxScreenDC screen;
    wxRect rect(wxPoint(0, 0), screen.GetSize());
    if (window)
        rect = window->GetScreenRect().Intersect(rect);
    if (rect.IsEmpty())
        return wxNullBitmap;
    wxBitmap bitmap(rect.GetSize(), 24);
    {
        wxMemoryDC mem(bitmap);
        mem.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return bitmap;
}

wxString SaveScreenshot(const wxString& name, wxWindow* window)
{
    const wxBitmap bitmap = GrabScreen(window);
    return bitmap.IsOk() ? SaveScreenshot(name, bitmap.ConvertToImage()) : wxString();
}

wxString SaveScreenshot(const wxString& name, const wxImage& image)
{
    if (!image.IsOk())
        return wxString();
    wxString dir;
    if (!wxGetEnv("DABREL_SCREENSHOT_DIR", &dir) || dir.empty())
        dir = wxString(DABREL_BINARY_DIR) + "/screenshots";
    wxFileName::Mkdir(dir, 0777, wxPATH_MKDIR_FULL);
    const wxString path = dir + "/" + name + ".png";
    return image.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : wxString();
}

TModalDriver::TModalDriver(std::function<void(wxDialog*)> drive, int timeoutMs)
    : m_Drive(std::move(drive)), m_TimeoutMs(timeoutMs)
{
    m_Watchdog.Bind(wxEVT_TIMER, &TModalDriver::OnTimeout, this);
    Register();
}

TModalDriver::~TModalDriver()
{
    m_Watchdog.Stop();
    Unregister();
}

int TModalDriver::Enter(wxDialog* dialog)
{
    m_Open.push_back(dialog);
    m_Watchdog.StartOnce(m_TimeoutMs);
    // Runs inside the dialog's modal loop, once it has been shown.
    std::weak_ptr<int> alive = m_Alive;
    wxTheApp->CallAfter([this, alive, dialog] {
        if (alive.expired() || std::find(m_Open.begin(), m_Open.end(), dialog) == m_Open.end())
            return;
        WaitFor([dialog] { return dialog->IsShownOnScreen(); });
        RunEvents(200);
        ++m_Count;
        m_Drive(dialog);
    });
    return wxID_NONE;
}

void TModalDriver::Exit(wxDialog* dialog)
{
    m_Open.erase(std::remove(m_Open.begin(), m_Open.end(), dialog), m_Open.end());
    if (m_Open.empty())
        m_Watchdog.Stop();
}

void TModalDriver::OnTimeout(wxTimerEvent&)
{
    if (m_Open.empty())
        return;
    ADD_FAILURE() << "modal dialog still open after " << m_TimeoutMs << " ms";
    m_Open.back()->EndModal(wxID_ABORT);
}

wxColour ScreenColourAt(const wxPoint& point)
{
    wxBitmap pixel(1, 1);
    {
        wxMemoryDC mem(pixel);
        wxScreenDC screen;
        mem.Blit(0, 0, 1, 1, &screen, point.x, point.y);
    }
    const wxImage image = pixel.ConvertToImage();
    return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

int CountPixelsNot(const wxImage& img, const wxColour& colour)
{
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (img.GetRed(x, y) != colour.Red() || img.GetGreen(x, y) != colour.Green() ||
                img.GetBlue(x, y) != colour.Blue())
                ++n;
    return n;
}
