// Request and reply on a byte channel, as every Grebe and Stork command makes them.
#pragma once

#include "interface.h"
#include "lgrproto.h"

// Writes all bytes; false when the channel took fewer.
bool LgrSend(CInterface& ch, const TLgrBytes& bytes);
// Reads up to n bytes; the number that came (0 when the channel failed).
int LgrRead(CInterface& ch, std::uint8_t* buffer, int n);
// Reads exactly n bytes and appends them; false when fewer came.
bool LgrReadAppend(CInterface& ch, TLgrBytes& to, int n);
// Sends the request and reads up to n reply bytes; the number that came (0 when
// the request could not be sent).
int LgrExchange(CInterface& ch, const TLgrBytes& request, std::uint8_t* reply, int n);
// Sends the request and reads one byte; true when it is expect.
bool LgrEcho(CInterface& ch, const TLgrBytes& request, std::uint8_t expect);
// An extended command with a reply of n bytes: a reply of more than 2 bytes is
// acknowledged with "!C" (followed by a pause when ackWait); true when exactly n
// came with their sum.
bool LgrExtCommand(CInterface& ch, int cmd, int par, std::uint8_t* reply, int n, bool ackWait);

// Runs once() as often as the channel tries a command, until it succeeds.
template <class F>
bool LgrAttempt(CInterface& ch, F once)
{
    for (int i = ch.GetAnzTries(); i > 0; --i)
        if (once())
            return true;
    return false;
}
