/*
 * Builds every logger command from a few steps: send all bytes, read a counted reply, and for
 * extended commands acknowledge the reply. Failures become short counts or false rather than
 * negative numbers, so callers compare against the count they expect.
 */
#include "lgrexchange.h"

#include <wx/utils.h>

bool LgrSend(CInterface& ch, const TLgrBytes& bytes)
{
    const int n = static_cast<int>(bytes.size());
    return ch.Write(bytes.data(), n) == n;
}

int LgrRead(CInterface& ch, std::uint8_t* buffer, int n)
{
    // A channel failure (-1) becomes 0, and a non-positive n never touches the channel.
    return n > 0 ? std::max(ch.Read(buffer, n), 0) : 0;
}

bool LgrReadAppend(CInterface& ch, TLgrBytes& to, int n)
{
    const std::size_t at = to.size();
    // The vector is grown to its full size before reading. After a short read it still holds n new
    // bytes, of which the unread ones are zero.
    to.resize(at + n);
    return LgrRead(ch, to.data() + at, n) == n;
}

int LgrExchange(CInterface& ch, const TLgrBytes& request, std::uint8_t* reply, int n)
{
    return LgrSend(ch, request) ? LgrRead(ch, reply, n) : 0;
}

bool LgrEcho(CInterface& ch, const TLgrBytes& request, std::uint8_t expect)
{
    std::uint8_t b = 0;
    return LgrExchange(ch, request, &b, 1) == 1 && b == expect;
}

bool LgrExtCommand(CInterface& ch, int cmd, int par, std::uint8_t* reply, int n, bool ackWait)
{
    const int got = LgrExchange(ch, LgrExtFrame(cmd, par), reply, n);
    // The "!C" acknowledgement is sent only when more than 2 bytes came, and its write result is
    // not checked.
    if (got > 2) {
        ch.Write(LgrAck, 2);
        if (ackWait)
            wxMilliSleep(LgrAckWaitMs);
    }
    return LgrExtReplyOk(reply, got, n);
}
