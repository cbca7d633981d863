/*
 * Provides the shared plumbing of the settings files. TXmlNodeRef and TXmlChildWalk build and read
 * elements and their attributes. LoadXmlSettings opens a file, checks its root and format, and
 * hands the root to a reader. SaveXmlSettings replaces the characters XML cannot hold and writes
 * through a temporary file. When a load reports a damaged file, LoadSettingsFile keeps a backup
 * copy beside it, reusing an existing backup with the same bytes.
 */
#include "xmlsettings.h"

#include "errnotext.h"
#include "safeopen.h"

#include "tempfilewriter.h"
#include "updatelock.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <string>
#include <vector>

bool ParseInt32(const wxString& text, int& value)
{
    // ToLong is 64 bits wide here and writes a partial value when it fails.
    long parsed = 0;
    // The range check rejects text such as "3000000000": it fits a long but not an int, and value
    // is then left untouched.
    if (!text.ToLong(&parsed, 10) || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool TXmlNodeRef::IsNamed(const wxString& name) const
{
    // A null reference, or a node that is not an element, never matches a name.
    return m_Node && m_Node->GetType() == wxXML_ELEMENT_NODE && m_Node->GetName() == name;
}

TXmlNodeRef TXmlNodeRef::AddChild(const wxString& name)
{
    // On a null reference this returns a null reference, so further adds on the result do nothing.
    // The new node belongs to its parent.
    wxCHECK_MSG(m_Node, TXmlNodeRef(), "m_Node");
    auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    m_Node->AddChild(child);
    return TXmlNodeRef(child);
}

void TXmlNodeRef::AddAttr(const wxString& name, const wxString& text)
{
    wxCHECK_RET(m_Node, "m_Node");
    m_Node->AddAttribute(name, text);
}

void TXmlNodeRef::AddAttrInt(const wxString& name, int value)
{
    AddAttr(name, wxString::Format("%d", value));
}

void TXmlNodeRef::AddAttrBool(const wxString& name, bool value)
{
    AddAttr(name, value ? "1" : "0");
}

void TXmlNodeRef::AddAttrColor(const wxString& name, const TRgb& colour)
{
    // The colour is written as unsigned decimal.
    AddAttr(name, wxString::Format("%u", static_cast<unsigned>(colour.ToLong())));
}

bool TXmlNodeRef::GetAttr(const wxString& name, wxString& text) const
{
    return m_Node && m_Node->GetAttribute(name, &text);
}

bool TXmlNodeRef::HasAttr(const wxString& name) const
{
    return m_Node && m_Node->HasAttribute(name);
}

bool TXmlNodeRef::GetAttrInt(const wxString& name, int& value) const
{
    wxString text;
    return GetAttr(name, text) && ParseInt32(text, value);
}

bool TXmlNodeRef::GetAttrBool(const wxString& name, bool& value) const
{
    wxString text;
    if (!GetAttr(name, text))
        return false;
    // Any text other than "1" reads as false, for example "true". The call still reports that the
    // attribute was found.
    value = text == "1";
    return true;
}

bool TXmlNodeRef::GetAttrColor(const wxString& name, TRgb& colour) const
{
    int value = 0;
    if (!GetAttrInt(name, value))
        return false;
    // The value is read as an int, and only its low 24 bits become the colour. For example,
    // "16777217" gives 1.
    colour = TRgb::FromLong(static_cast<long>(static_cast<unsigned>(value) & 0xFFFFFFu));
    return true;
}

TXmlChildWalk::TXmlChildWalk(const wxXmlNode* parent)
    : m_Node(parent ? parent->GetChildren() : nullptr)
{
}

TXmlNodeRef TXmlChildWalk::Next(const wxString& name)
{
    // Each call consumes one child whether or not it matches. Readers must therefore ask for the
    // elements in the order the file holds them; a mismatch returns a null reference and still
    // moves on.
    TXmlNodeRef here(m_Node);
    Skip();
    return here.IsNamed(name) ? here : TXmlNodeRef();
}

void TXmlChildWalk::Skip()
{
    if (m_Node)
        m_Node = m_Node->GetNext();
}

namespace {

// Something that exists in a file's place but is no file: damaged settings, not missing ones.
bool IsNoRegularFile(const wxString& path)
{
    struct stat st;
    // True only when something exists at the path and it is not a regular file. A path that does
    // not exist gives false.
    return ::stat(path.fn_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

} // namespace

int LoadXmlSettings(const wxString& path, const wxString& rootName, int maxFormat,
                    const std::function<void(const wxXmlNode* root, int format)>& read)
{
    wxLogNull noLog;
    wxXmlDocument doc;
    // Not blocking: a FIFO in a file's place must not hang the program.
    FILE* fp = OpenRegularFileForReading(path);
    if (!fp) {
        // Only a path that does not exist counts as missing.
        if (errno == ENOENT)
            return LoadMissing;
        // A folder, FIFO or socket in the file's place.
        return IsNoRegularFile(path) ? LoadDamaged : LoadNoAccess;
    }
    {
        // wxFFile takes over fp, so the block closes the file as soon as parsing ends.
        wxFFile file(fp);
        wxFFileInputStream in(file);
        if (!in.IsOk() || !doc.Load(in, "UTF-8") || !doc.IsOk())
            return LoadDamaged;
    }
    const wxXmlNode* root = doc.GetRoot();
    if (!root || root->GetName() != rootName)
        return LoadDamaged;
    wxString text;
    int value = 0;
    // A root without a readable integer "format" is damaged. A format above maxFormat, such as 4
    // against 3, gives LoadTooNew, and read is not called.
    if (!root->GetAttribute("format", &text) || !ParseInt32(text, value))
        return LoadDamaged;
    if (value > maxFormat)
        return LoadTooNew;
    read(root, value);
    return LoadOk;
}

bool IsSettingsFileMissing(const wxString& path)
{
    struct stat st;
    // True only when stat fails with ENOENT. A path that cannot be examined for any other reason
    // counts as present.
    return ::stat(path.fn_str(), &st) != 0 && errno == ENOENT;
}

wxString SettingsFileOpenError(const wxString& path)
{
    // Empty when the file opens; otherwise the text of the errno the failed open left.
    FILE* fp = OpenRegularFileForReading(path);
    if (!fp)
        return ErrnoText(errno);
    std::fclose(fp);
    return wxString();
}

TXmlNodeRef NewXmlSettings(wxXmlDocument& doc, const wxString& rootName, int format)
{
    doc.SetVersion("1.0");
    doc.SetFileEncoding("UTF-8");
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, rootName);
    // The document owns the root from here on.
    doc.SetRoot(root);
    TXmlNodeRef ref(root);
    ref.AddAttrInt("format", format);
    return ref;
}

namespace {

bool IsXmlChar(wxUniChar::value_type c)
{
    // These are the characters XML 1.0 allows.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void MakeXmlSafe(wxXmlNode* node)
{
    for (; node; node = node->GetNext()) {
        for (wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
            a->SetValue(XmlSafeText(a->GetValue()));
        if (node->GetType() == wxXML_TEXT_NODE || node->GetType() == wxXML_CDATA_SECTION_NODE)
            node->SetContent(XmlSafeText(node->GetContent()));
        MakeXmlSafe(node->GetChildren());
    }
}

} // namespace

wxString XmlSafeText(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        out += IsXmlChar(c.GetValue()) ? c : wxUniChar(0xFFFD);
    return out;
}

bool SaveXmlSettings(wxXmlDocument& doc, const wxString& path)
{
    wxCHECK_MSG(doc.GetRoot(), false, "doc.GetRoot()");
    // This runs before saving, because a disallowed character would leave a file that the XML
    // parser of LoadXmlSettings rejects as damaged.
    MakeXmlSafe(doc.GetRoot());
    CTempFileWriter out(path);
    if (!out.IsOk())
        return false;
    wxLogNull noLog;
    if (!doc.Save(out.GetStream(), 2))
        return false;
    // Commit is reached only after the document was saved completely, with an indent of 2.
    return out.Commit();
}

wxString GetBackupFileName(const wxString& path, const wxDateTime& when)
{
    // The name is the path plus "_", the date as year-month-day, "_", the time as hhmmss and
    // ".bak". For example, 14:05:09 ends in "_140509.bak".
    return path + "_" + when.Format("%Y-%m-%d") + "_" +
           wxString::Format("%02d%02d%02d", when.GetHour(), when.GetMinute(), when.GetSecond()) + ".bak";
}

namespace {

using TFilePtr = std::unique_ptr<FILE, decltype(&std::fclose)>;

TFilePtr OpenForCompare(const wxString& path)
{
    return TFilePtr(OpenRegularFileForReading(path), &std::fclose);
}

// Whether the two regular files hold the same bytes; read in chunks, so of any size.
bool SameContent(const wxString& a, const wxString& b)
{
    const TFilePtr fa = OpenForCompare(a);
    const TFilePtr fb = OpenForCompare(b);
    if (!fa || !fb)
        return false;
    std::vector<char> other;
    // Each chunk of a is compared with the same number of bytes read from b. Afterwards b must be
    // at its end, so a longer b does not match.
    return ReadChunks(fa.get(),
                      [&](const char* data, size_t size) {
                          other.resize(size);
                          return std::fread(other.data(), 1, size, fb.get()) == size &&
                                 std::memcmp(data, other.data(), size) == 0;
                      }) &&
           std::fgetc(fb.get()) == EOF && !std::ferror(fb.get());
}

// A backup beside path with the same content; empty when there is none.
wxString FindBackupWithContent(const wxString& path)
{
    wxLogNull noLog;
    const wxFileName name(path);
    const wxULongLong size = wxFileName::GetSize(path);
    wxDir dir;
    // The size is compared before the content, so only files of equal size are ever read.
    if (size == wxInvalidSize || !dir.Open(name.GetPath()))
        return wxString();
    wxString found;
    // The pattern matches the backup names GetBackupFileName makes for this file.
    for (bool more = dir.GetFirst(&found, name.GetFullName() + "_*.bak", wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&found)) {
        const wxString backup = wxFileName(name.GetPath(), found).GetFullPath();
        if (wxFileName::GetSize(backup) == size && SameContent(path, backup))
            return backup;
    }
    return wxString();
}

} // namespace

wxString MakeBackupCopy(const wxString& path)
{
    // Only a regular file has contents worth keeping: a FIFO would hang the copy, a
    // folder would leave an empty file that looks like a backup.
    if (!IsRegularFile(path))
        return wxString();
    // Runs started together that meet the same damaged file make one backup. A lock
    // held too long only risks a second copy.
    const CUpdateLock lock(path);
    const wxString same = FindBackupWithContent(path);
    if (!same.empty())
        return same;
    // Another content backed up in the same second keeps its copy: the next free
    // second names this one.
    const wxDateTime now = wxDateTime::Now();
    wxString backup = GetBackupFileName(path, now);
    // When the name is taken, the following seconds are tried, up to 59 seconds later. For
    // example, if "_140509" exists, "_140510" is tried next.
    for (int later = 1; later < 60 && wxFileName::Exists(backup, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
         ++later)
        backup = GetBackupFileName(path, now + wxTimeSpan::Seconds(later));
    // Empty when the copy fails.
    return CopyRegularFile(path, backup) ? backup : wxString();
}

int LoadSettingsFile(const wxString& path, const std::function<int()>& load, wxString* backup)
{
    const int result = load();
    // Only a damaged file gets a backup. Every other result reports an empty backup path.
    const wxString copy = result == LoadDamaged ? MakeBackupCopy(path) : wxString();
    if (backup)
        *backup = copy;
    return result;
}
