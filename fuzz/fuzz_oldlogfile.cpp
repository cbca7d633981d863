// An old monthly log file of one device (the first byte picks the model) read for the
// conversion and written into day log files.
#include "fuzzsupport.h"

#include "devlist.h"
#include "device.h"
#include "kunden.h"
#include "logfileoldconv.h"
#include "loggeddata.h"
#include "oldlogfile.h"
#include "setupdata.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int type = FuzzPickDevType(data[0]);
    TSetupData setup;
    setup.SetAnzDev(1);
    setup.SetDevID(0, type);
    CDevList devs(setup);
    if (devs.GetAnzDev() != 1 || devs[0].GetLogFileOldType() < 0)
        return 0;

    const wxString root = FuzzFreshDir("oldlogfile");
    CLogFileOldName name;
    name.Set(GetKundeLogDir(root, wxString(), 0), devs[0].GetLogFileOldType(), 2019, 12);
    FuzzWriteFile(name.GetFullPath(), data + 1, size - 1);

    wxArrayString errors;
    CLogFileOldConverter converter(root, wxString(), errors);
    TLoggedData logged;
    logged.Init();
    if (converter.ReadLogFileOld(logged, devs, 2019, 12))
        converter.WriteLogFilesNew(logged);
    return 0;
}
