/*
 * Pairs BeginBusy and EndBusy on the interaction current at Begin, remembering it so End reaches
 * the same one.
 */
#include "busycursor.h"

#include "interaction.h"

TBusyCursor::TBusyCursor(wxWindow* window) : m_pWindow(window)
{
    Begin();
}

void TBusyCursor::Begin()
{
    if (m_pInteraction)
        return;
    m_pInteraction = &GetInteraction();
    m_pInteraction->BeginBusy(m_pWindow);
}

void TBusyCursor::End()
{
    if (!m_pInteraction)
        return;
    CInteraction* interaction = m_pInteraction;
    // Cleared before EndBusy, so the cursor already counts as ended while it runs.
    m_pInteraction = nullptr;
    interaction->EndBusy(m_pWindow);
}
