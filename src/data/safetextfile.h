// A text file that is read like wxTextFile, but opened without blocking and only
// when it is a regular file: a FIFO or device in its place reads as unopenable
// instead of hanging the program.
#pragma once

#include <wx/textfile.h>

#include <string>

class CSafeTextFile : public wxTextFile {
public:
    CSafeTextFile() = default;
    explicit CSafeTextFile(const wxString& path) : wxTextFile(path) {}

protected:
    bool OnOpen(const wxString& path, wxTextBufferOpenMode mode) override;
    bool OnClose() override;
    bool OnRead(const wxMBConv& conv) override;

private:
    std::string m_Bytes;
};
