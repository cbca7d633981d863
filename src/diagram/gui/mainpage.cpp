#include "mainpage.h"

#include "clientdata.h"
#include "interaction.h"
#include "notizendsplpanel.h"
#include "printpage.h"

#include <wx/choice.h>
#include <wx/dcgraph.h>
#include <wx/dcprint.h>
#include <wx/gtk/print.h>
#include <wx/modalhook.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

#include <dlfcn.h>
#include <memory>

void CMainPage::Activate(bool show)
{
    if (show)
        DoRefresh();
}

namespace {
CMainWindowServices* g_MainWindowServices = nullptr;
}

CMainWindowServices* GetMainWindowServices()
{
    return g_MainWindowServices;
}

CMainWindowServices* SetMainWindowServices(CMainWindowServices* services)
{
    CMainWindowServices* prev = g_MainWindowServices;
    g_MainWindowServices = services;
    return prev;
}

wxToolBar* CreatePageToolBar(wxWindow* page, int profilChoiceId, wxChoice*& profilChoice)
{
    auto* toolBar = new wxToolBar(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "toolbar");
    toolBar->SetToolBitmapSize(wxSize(16, 16));
    toolBar->AddControl(new wxStaticText(toolBar, wxID_STATIC, " " + _("Anzeigeprofil:")));
    profilChoice = new wxChoice(toolBar, profilChoiceId, wxDefaultPosition,
                                wxSize(toolBar->ConvertDialogToPixels(wxSize(95, 0)).x, -1), 0, nullptr, wxCB_SORT);
    toolBar->AddControl(profilChoice);
    return toolBar;
}

void BindChartChoice(wxChoice* choice, wxWindow* chart, std::function<void()> handler)
{
    choice->Bind(wxEVT_CHOICE, [chart, handler = std::move(handler)](wxCommandEvent&) {
        handler();
        // After the event: the toolkit's drop-down hands the focus back to the choice
        // while it closes.
        chart->CallAfter([chart] {
            if (chart->IsShownOnScreen())
                chart->SetFocus();
        });
    });
}

void NameToolsByTips(wxToolBar* toolBar)
{
    for (size_t i = 0; i < toolBar->GetToolsCount(); ++i) {
        wxToolBarToolBase* tool = toolBar->GetToolByPos(int(i));
        if (tool->IsButton() && tool->GetLabel().empty())
            tool->SetLabel(tool->GetShortHelp());
    }
}

void SetToolState(wxToolBar* toolBar, int id, bool on)
{
    if (toolBar->GetToolState(id) != on)
        toolBar->ToggleTool(id, on);
}

wxSplitterWindow* CreateCanvasNotesSplitter(wxWindow* page, const std::function<wxWindow*(wxSplitterWindow*)>& makeCanvas,
                                            CNotizen* notizen, CNotizenDsplPanel*& notesPanel, int& sashPos)
{
    const int h = page->ConvertDialogToPixels(wxSize(0, 15)).y;
    sashPos = int(-2.5 * h);
    auto* splitter = new wxSplitterWindow(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
    splitter->SetMinimumPaneSize(h);
    splitter->SetSashGravity(1.0);
    wxWindow* canvas = makeCanvas(splitter);
    notesPanel = new CNotizenDsplPanel(splitter, notizen);
    notesPanel->Hide();
    splitter->Initialize(canvas);
    splitter->SplitHorizontally(canvas, notesPanel, sashPos);
    return splitter;
}

bool ShowNotizenPane(wxSplitterWindow* splitter, wxWindow* top, wxWindow* notes, int& sashPos, bool show)
{
    if (show == splitter->IsSplit())
        return false;
    if (show) {
        splitter->SplitHorizontally(top, notes, sashPos);
    } else {
        sashPos = splitter->GetSashPosition();
        wxWindow* focus = wxWindow::FindFocus();
        const bool focusInside = focus && (focus == notes || notes->IsDescendant(focus));
        splitter->Unsplit(notes);
        if (focusInside)
            top->SetFocus();
    }
    return true;
}

namespace {

// The toolkit's print dialog hands its preview to an outside program (evince by
// default) and says nothing when that is missing. While the dialog runs, this takes the
// preview from the dialog's print operation: it gives the operation a one-pixel drawing
// surface to end on and stops it, as if cancelled, and the caller shows the page in a
// window of its own. The toolkit's calls are looked up in the running program, which the
// window library has loaded; without them the toolkit's own preview stays.
class TPreviewRequest : public wxModalDialogHook {
public:
    TPreviewRequest() { Register(); }
    ~TPreviewRequest() override { Unregister(); }
    bool Asked() const { return m_bAsked; }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* print = dynamic_cast<wxGtkPrintDialog*>(dialog);
        auto* native = print ? dynamic_cast<wxGtkPrintNativeData*>(
                                   print->GetPrintDialogData().GetPrintData().GetNativeData())
                             : nullptr;
        if (!native || !native->GetPrintJob() || !m_Calls.Found())
            return wxID_NONE;
        m_Calls.connect(native->GetPrintJob(), "preview", reinterpret_cast<void (*)()>(&OnPreview), this, nullptr, 0);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    struct TCalls {
        template <typename T>
        static T Find(const char* name)
        {
            return reinterpret_cast<T>(dlsym(RTLD_DEFAULT, name));
        }
        unsigned long (*connect)(void*, const char*, void (*)(), void*, void*, int) =
            Find<decltype(connect)>("g_signal_connect_data");
        void (*cancel)(void*) = Find<decltype(cancel)>("gtk_print_operation_cancel");
        void (*setCairo)(void*, void*, double, double) = Find<decltype(setCairo)>("gtk_print_context_set_cairo_context");
        void* (*imageSurface)(int, int, int) = Find<decltype(imageSurface)>("cairo_image_surface_create");
        void* (*create)(void*) = Find<decltype(create)>("cairo_create");
        void (*destroy)(void*) = Find<decltype(destroy)>("cairo_destroy");
        void (*surfaceDestroy)(void*) = Find<decltype(surfaceDestroy)>("cairo_surface_destroy");
        bool Found() const
        {
            return connect && cancel && setCairo && imageSurface && create && destroy && surfaceDestroy;
        }
    };

    // The "preview" signal: (operation, preview, context, parent, data) -> handled. The
    // operation needs a surface once the preview is handled; the context keeps it.
    static int OnPreview(void* operation, void*, void* context, void*, void* self)
    {
        auto* me = static_cast<TPreviewRequest*>(self);
        const TCalls& c = me->m_Calls;
        void* surface = c.imageSurface(0 /* ARGB32 */, 1, 1);
        void* cr = c.create(surface);
        c.surfaceDestroy(surface);
        c.setCairo(context, cr, 72, 72);
        c.destroy(cr);
        c.cancel(operation);
        me->m_bAsked = true;
        return 1;
    }

    TCalls m_Calls;
    bool m_bAsked = false;
};

// The page in wxWidgets' own preview window, modal, so that nothing it shows goes
// away while it is open.
bool ShowPrintPreview(wxWindow* parent, const std::function<wxPrintout*()>& makePrintout, wxPrintDialogData& data)
{
    auto* preview = new wxPrintPreview(makePrintout(), makePrintout(), &data);
    if (!preview->IsOk()) {
        delete preview;
        return false;
    }
    const wxString title = preview->GetPrintout()->GetTitle();
    wxWindow* top = wxGetTopLevelParent(parent);
    auto* frame = new wxPreviewFrame(preview, top, title, wxDefaultPosition,
                                     top ? top->GetSize() : wxDefaultSize);
    frame->InitializeWithModality(wxPreviewFrame_AppModal);
    frame->Show();
    return true;
}

} // namespace

void PrintMainPage(wxWindow* parent, wxPrintout& printout, wxPrintDialogData* data, int msgNumber,
                   const std::function<wxPrintout*()>& forPreview)
{
    // One page: the dialog offers no other range.
    wxPrintDialogData dialogData = data ? *data : wxPrintDialogData();
    dialogData.SetMinPage(1);
    dialogData.SetMaxPage(1);
    dialogData.SetFromPage(1);
    dialogData.SetToPage(1);
    wxPrinter printer(&dialogData);
    std::unique_ptr<TPreviewRequest> preview;
    if (forPreview)
        preview = std::make_unique<TPreviewRequest>();
    const bool printed = printer.Print(parent, &printout, true);
    const bool previewAsked = preview && preview->Asked();
    preview.reset();
    if (previewAsked) {
        if (!ShowPrintPreview(parent, forPreview, dialogData))
            GetInteraction().Message(msgNumber, _("Fehler beim Drucken."), wxOK | wxICON_WARNING, parent);
    } else if (printed) {
        if (data)
            *data = printer.GetPrintDialogData();
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        GetInteraction().Message(msgNumber, _("Fehler beim Drucken."), wxOK | wxICON_WARNING, parent);
    }
}

namespace {

// While it lives, a printer DC's origin lies on the paper's top left corner, where the
// preview has it: the toolkit's print system draws from its printable area, and this
// wxWidgets moves it back by margins that do not fit every orientation. Its drawing
// context (cairo) is looked up in the running program, as the preview's calls are.
class TPaperOrigin {
public:
    explicit TPaperOrigin(wxPrinterDC& dc) : m_Cairo(dc.GetHandle())
    {
        if (!m_Cairo || !m_Calls.Found()) {
            m_Cairo = nullptr;
            return;
        }
        TPaperTransform t;
        m_Calls.getMatrix(m_Cairo, &t);
        const auto [x, y] = TPrintPage::PaperOffset(t, dc.GetSize().x, dc.GetSize().y);
        m_Calls.save(m_Cairo);
        m_Calls.translate(m_Cairo, -x, -y);
    }
    ~TPaperOrigin()
    {
        if (m_Cairo)
            m_Calls.restore(m_Cairo);
    }
    TPaperOrigin(const TPaperOrigin&) = delete;
    TPaperOrigin& operator=(const TPaperOrigin&) = delete;

private:
    struct TCalls {
        template <typename T>
        static T Find(const char* name)
        {
            return reinterpret_cast<T>(dlsym(RTLD_DEFAULT, name));
        }
        // cairo_matrix_t is six doubles in TPaperTransform's order.
        void (*getMatrix)(void*, TPaperTransform*) = Find<decltype(getMatrix)>("cairo_get_matrix");
        void (*translate)(void*, double, double) = Find<decltype(translate)>("cairo_translate");
        void (*save)(void*) = Find<decltype(save)>("cairo_save");
        void (*restore)(void*) = Find<decltype(restore)>("cairo_restore");
        bool Found() const { return getMatrix && translate && save && restore; }
    };
    static_assert(sizeof(TPaperTransform) == 6 * sizeof(double));

    TCalls m_Calls;
    void* m_Cairo;
};

} // namespace

void DrawPrintPage(wxDC& dc, const std::function<void(wxDC&)>& draw)
{
    // The language's cast: wx's own class info calls a PostScript DC a printer DC too.
    if (auto* printer = dynamic_cast<wxPrinterDC*>(&dc)) {
        const TPaperOrigin paper(*printer);
        wxGCDC gc(*printer);
        if (gc.IsOk())
            draw(gc);
        else
            draw(dc);
        return;
    }
    draw(dc);
}

int PrintMargin(const wxPrintout& printout, wxDC& dc)
{
    int ppiX = 0, ppiY = 0, pageW = 0, pageH = 0;
    printout.GetPPIPrinter(&ppiX, &ppiY);
    printout.GetPageSizePixels(&pageW, &pageH);
    const int margin = TPrintPage::Margin(ppiX);
    const int dcW = dc.GetSize().x;
    return pageW > 0 && dcW > 0 ? int(double(margin) * dcW / pageW) : margin;
}

void FillProfilChoice(wxChoice* choice, const wxArrayString& names, int current, bool defaultOnly)
{
    choice->Clear();
    TChoicesWithIndexClientData choices(choice);
    choices.AppendItems(names);
    if (!names.empty()) {
        const int pos = choices.Position(current);
        if (pos >= 0)
            choice->SetSelection(pos);
    }
    choice->Enable(!defaultOnly);
}
