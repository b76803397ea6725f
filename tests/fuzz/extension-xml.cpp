// The module-description extension file, read by a new reader, which is then asked what a user of it asks.
#include "api-layer/description/MDFReaderBase.h"
#include "platform/Platform.h"

#include <boost/filesystem/operations.hpp>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Where the reader looks for it, below the process's own device root.
constexpr char ExtensionPath[] = "/usr/local/data/MDF_Ext.xml";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        const std::string file = platform::DevicePath(ExtensionPath);
        boost::filesystem::create_directories(boost::filesystem::path(file).parent_path());
        return file;
    }();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    const CMDFReaderBase reader;
    std::vector<std::string> names;
    reader.GetResourceNames(names);
    for (const std::string& name : names)
    {
        if (const RSC_DEF* resource = reader.GetRscInfoFromName(name.c_str()))
        {
            std::vector<UNUM32> ids;
            reader.GetComParamIds(resource->id, ids, false);
            reader.GetControllerId(resource->id);
            reader.GetMUXProtocolId(resource->protocolId, resource->busTypeId);
        }
    }
    names.clear();
    reader.GetComParamNames(names);
    for (const std::string& name : names)
    {
        if (const COMPARAM_DEF* comParam = reader.GetComParamInfoFromName(name.c_str()))
            reader.IsComParamValid(comParam->id);
    }
    names.clear();
    reader.GetProtocolNames(names);
    reader.GetBusTypeNames(names);
    return 0;
}
