#include "lockwaitnotice.h"

#include "interaction.h"
#include "yield.h"

#include <wx/intl.h>

#include <algorithm>

namespace {
// The gauge counts tenths of a second: the polls come at most 100 ms apart.
constexpr int GaugeStepMs = 100;
} // namespace

CLockWaitNotice::CLockWaitNotice(const wxString& file, wxWindow* parent)
    : m_LockPath(CUpdateLock::LockPathOf(file)), m_pParent(parent)
{
}

CLockWaitNotice::~CLockWaitNotice() = default;

TLockWaitPoll CLockWaitNotice::Poll()
{
    return [this](std::int64_t waitedMs, int waitMs) { return OnPoll(waitedMs, waitMs); };
}

bool CLockWaitNotice::OnPoll(std::int64_t waitedMs, int waitMs)
{
    if (!m_pReport) {
        if (waitedMs < ShowAfterMs) {
            // Painting only: no input reaches the windows before the report locks them.
            YieldUI();
            return true;
        }
        m_pReport = GetInteraction().BeginCancellableProgress(
            wxString::Format(_("Ein anderes Programm hält die Sperrdatei \"%s\" belegt.\nDabrel wartet, bis sie "
                               "frei wird."),
                             m_LockPath),
            std::max(waitMs / GaugeStepMs, 1), m_pParent);
    }
    // The report's button and the windows' painting.
    YieldApp();
    return m_pReport->Update(int(std::min<std::int64_t>(waitedMs, waitMs) / GaugeStepMs));
}
