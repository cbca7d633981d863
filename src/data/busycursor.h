// The wait cursor for the time of a long operation.
#pragma once

class CInteraction;
class wxWindow;

// Shows the wait cursor from construction until End or destruction; Begin shows it
// again after End. Declared on the stack of the operation, so every way out ends it.
// Callers End it before a message box and Begin it afterwards.
class TBusyCursor {
public:
    // window (may be null, not owned) also gets the wait cursor as its own cursor.
    explicit TBusyCursor(wxWindow* window = nullptr);
    ~TBusyCursor() { End(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

    // Nothing when already active: the cursor does not nest.
    void Begin();
    // Nothing when not active: the cursor is never ended twice.
    void End();
    bool IsActive() const { return m_pInteraction != nullptr; }

private:
    wxWindow* m_pWindow;
    // The interaction that showed the cursor also ends it, even when another one was
    // installed meanwhile, so the busy count stays balanced.
    CInteraction* m_pInteraction = nullptr;
};
