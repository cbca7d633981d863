// A day log file: opened, read through in every mode, and appended to the way the
// read-out does it.
#include "fuzzsupport.h"

#include "logfile.h"

namespace {

// What a reader gives is a time of a day, whatever the bytes.
bool IsTimeOfDay(const TUhrzeit& t)
{
    return t.m_Std >= 0 && t.m_Std < 24 && t.m_Min >= 0 && t.m_Min < 60 && t.m_Sek >= 0 && t.m_Sek < 60;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TFuzzFolder folder("logfile");
    const wxString& dir = folder.Path();
    CLogFileName name;
    name.Set(dir, 2024, 3, 31);
    FuzzWriteFile(name.GetFullPath(), data, size);

    for (int mode = CLogFile::ModeNext; mode <= CLogFile::ModeLastOfFile; ++mode) {
        CLogFile file;
        if (file.Open(name) != CLogFile::OpenOk)
            return 0;
        TByteArray frame;
        TUhrzeit time;
        std::vector<TMesswerte> values;
        while (file.ReadNextDataFrame(frame, mode) == CLogFile::FrameRead) {
            file.ReadDataFrameBuffer(frame, &time, &values);
            FUZZ_CHECK(IsTimeOfDay(time));
        }
    }

    // Appending the last time point again one second later, in its own layout.
    TUhrzeit last;
    std::vector<TMesswerte> values;
    {
        CLogFile file;
        if (file.Open(name) != CLogFile::OpenOk || !file.ReadDataFrame(&last, &values))
            return 0;
        FUZZ_CHECK(IsTimeOfDay(last));
    }
    CLogFileTmp tmp;
    if (tmp.Open(name) != CLogFile::OpenOk)
        return 0;
    if (last.m_Std < 23) {
        TUhrzeit next(last.m_Std + 1, 0, 0, 0);
        if (tmp.GetLogFile().WriteDataFrame(next, values, nullptr, false) && tmp.Commit()) {
            CLogFile file;
            FUZZ_CHECK(file.Open(name) == CLogFile::OpenOk);
            TByteArray frame;
            int read;
            while ((read = file.ReadNextDataFrame(frame, CLogFile::ModeNext)) == CLogFile::FrameRead) {
            }
            FUZZ_CHECK(read == CLogFile::FrameEnd);
        }
    }
    return 0;
}
