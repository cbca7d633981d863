// The settings that live in a Stork logger itself (CAN node, network settings):
// read from the logger, checked as the user typed them, written back.
#pragma once

#include "lgrproto.h"

#include <wx/string.h>

class TSetupData;
class wxWindow;

class CStorkCfg {
public:
    // The fields as text, in the order they are checked.
    struct TInput {
        wxString m_Knoten;
        wxString m_IP;
        wxString m_StorkNr;
        wxString m_HttpPort;
        wxString m_QvPort;
    };

    int m_Knoten = 62;
    // Subnet mask and gateway have no fields: they go back as the logger gave them.
    TLgrCfgEthernet m_CfgEthernet;

    // The members as field texts.
    TInput GetInput() const;

    // Reads node and network settings over the setup's channel, with the busy cursor
    // on busyWindow. False after one of the messages 1.058 to 1.062 (parent: msgParent).
    bool Read(const TSetupData& setup, wxWindow* busyWindow, wxWindow* msgParent);
    // Empty when every field is valid, else the text of the first problem; each field
    // that passed is stored in its member.
    wxString CheckInput(const TInput& input);
    // Checks (message 1.063; nothing sent then) and writes node and network settings.
    // False after one of the messages 1.063 to 1.066; the node may already be written
    // when the network settings fail.
    bool Write(const TSetupData& setup, const TInput& input, wxWindow* busyWindow, wxWindow* msgParent);
};
