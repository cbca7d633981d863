// What the XML settings files share: the value rules of their attributes, the walk
// over a root's children by position, loading with the common result codes, and
// writing through a temporary file.
#pragma once

#include "rgb.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <functional>

class wxXmlDocument;
class wxXmlNode;

// Result codes of the settings-file loaders.
enum TLoadResult {
    LoadOk = 0,
    LoadMissing = 1,   // the file does not exist
    LoadNoAccess = 2,  // it exists but cannot be opened for reading
    LoadDamaged = 3,   // not well-formed, wrong root, "format" missing or not a number
    LoadTooNew = 4     // "format" higher than this program reads
};

// A decimal integer in the range of 32 bits: optional leading white space, optional
// sign, digits and nothing after them. value is set only on success.
bool ParseInt32(const wxString& text, int& value);

// A non-owning handle on one element, with the attribute rules of the settings files.
class TXmlNodeRef {
public:
    explicit TXmlNodeRef(wxXmlNode* node = nullptr) : m_Node(node) {}
    wxXmlNode* Node() const { return m_Node; }
    explicit operator bool() const { return m_Node != nullptr; }
    bool IsNamed(const wxString& name) const;

    // Appends a child element after the existing ones.
    TXmlNodeRef AddChild(const wxString& name);

    // Attributes are appended in the order of the calls.
    void AddAttr(const wxString& name, const wxString& text);
    void AddAttrInt(const wxString& name, int value);                 // "%d"
    void AddAttrBool(const wxString& name, bool value);               // "1" / "0"
    void AddAttrColor(const wxString& name, const TRgb& colour);      // "%u" of R + 256 G + 65536 B

    // Each leaves the value as it was and gives false when the attribute is missing
    // (or, for numbers and colours, not a number).
    bool GetAttr(const wxString& name, wxString& text) const;
    bool GetAttrInt(const wxString& name, int& value) const;
    bool GetAttrBool(const wxString& name, bool& value) const;       // exactly "1" is true
    bool GetAttrColor(const wxString& name, TRgb& colour) const;     // low 24 bits, opaque
    bool HasAttr(const wxString& name) const;

private:
    wxXmlNode* m_Node;
};

// Walks the children of an element by position: every child node (comments too)
// uses up one position, whether or not it is the element expected there.
class TXmlChildWalk {
public:
    explicit TXmlChildWalk(const wxXmlNode* parent);
    // The node at the current position when it is an element of that name, else an
    // empty handle; moves to the next position either way.
    TXmlNodeRef Next(const wxString& name);
    // Uses up the current position without looking at it.
    void Skip();

private:
    wxXmlNode* m_Node;
};

// Parses a settings file and checks its root name and "format" (at most maxFormat);
// only then read gets the root element and the file's format. Returns a TLoadResult.
int LoadXmlSettings(const wxString& path, const wxString& rootName, int maxFormat,
                    const std::function<void(const wxXmlNode* root, int format)>& read);

// Whether nothing exists at path: the only failure to open a settings file that means
// "no settings yet". A folder that may not be searched hides its files, which then
// exist but cannot be read.
bool IsSettingsFileMissing(const wxString& path);
// Why a settings file cannot be opened for reading, in English ("Permission denied");
// empty when it can be opened.
wxString SettingsFileOpenError(const wxString& path);

// Starts a settings document: XML 1.0, UTF-8, the root with its "format".
TXmlNodeRef NewXmlSettings(wxXmlDocument& doc, const wxString& rootName, int format);

// Saves with an indentation of 2 through a temporary file that replaces the target
// only when everything was written. Characters that XML 1.0 does not allow in a
// document are replaced first, so that the file always loads again.
bool SaveXmlSettings(wxXmlDocument& doc, const wxString& path);

// The text as it can stand in an XML 1.0 document: each character the standard
// does not allow (most control characters, U+FFFE, U+FFFF, lone surrogates)
// becomes U+FFFD.
wxString XmlSafeText(const wxString& text);

// Backup name of a damaged settings file: the full path, "_", the date
// "%Y-%m-%d", "_", the time "%H%M%S" and ".bak".
wxString GetBackupFileName(const wxString& path, const wxDateTime& when);
// Copies the file to its backup name for now (or, when that name is taken, for the
// next free second of the minute after); the file itself stays. A backup beside it
// (any "<name>_*.bak") that holds the same content already is kept instead: one
// damaged content, one backup, however often it is met. Returns the backup path,
// empty when copying failed or path is no regular file.
wxString MakeBackupCopy(const wxString& path);

// The rule of every settings file: loads it with load (a TLoadResult) and keeps a
// damaged one as a backup (MakeBackupCopy) before the program goes on with defaults
// and one day replaces it. backup (may be null) gets the backup's path, empty when
// none was made.
int LoadSettingsFile(const wxString& path, const std::function<int()>& load, wxString* backup = nullptr);
