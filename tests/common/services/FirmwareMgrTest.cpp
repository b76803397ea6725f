#include "common/services/FirmwareMgr.h"
#include "platform/Platform.h"
#include "standin/StandIn.h"
#include "tests/support/DeviceRoot.h"

#include <gtest/gtest.h>

namespace
{

CAppVersion Version(const std::string& name, const std::string& version)
{
    return CAppVersion("maker", name, version, "01/02/2020");
}

std::string LengthWord(std::size_t length)
{
    return {static_cast<char>(length), static_cast<char>(length >> 8), static_cast<char>(length >> 16),
            static_cast<char>(length >> 24)};
}

std::string Enciphered(CSerialize& record, UNUM32 keySet)
{
    CArchiveBuffer archive(true, CArchiveBuffer::GROW_SIZE);
    EXPECT_TRUE(record.Serialize(archive) && archive.Encrypt(keySet, 0));
    unsigned int size = 0;
    const UNUM8* bytes = archive.GetData(size);
    return std::string(bytes, bytes + size);
}

int Read(const std::string& contents, CAppVersion& version)
{
    return CFirmwareMgr::GetFirmwareMgr()->ReadVersion(WriteDeviceFile("/RtVersion.bin", contents), version);
}

} // namespace

TEST(FirmwareMgr, OffersTheMakersEntriesThatTheOemHasNotSuperseded)
{
    CFirmwareMgr manager;
    for (const auto& [maker, oem] : {std::pair(Version("A", "2.0.0.0"), Version("A", "2.1.0.0")),
                                     std::pair(Version("B", "1.0.0.0"), Version("B", "0.9.0.0"))})
    {
        manager.GetAppListMIRV().AddApp(maker, "", false, false, 0, 0, 0);
        manager.GetAppListOEM().AddApp(oem, "", false, false, 0, 0, 0);
        manager.GetAppCompListMIRV().AddComp(maker);
    }

    CAppList applications;
    CCompList components;
    EXPECT_EQ(manager.GetAppList(applications), 0u);
    EXPECT_EQ(manager.GetAppCompList(components), 0u);
    ASSERT_EQ(applications.GetNumberOfApps(), 1u);
    EXPECT_EQ(applications.GetVersion(0).m_strVersion, "1.0.0.0");
    EXPECT_EQ(components.GetNumberOfComps(), 2u);
}

TEST(FirmwareMgr, ReadsAVersionFileOfItsModuleTypeAndRefusesAnyOther)
{
    const standin::CStandIn device;
    CAppVersion stored = Version("A", "1.2.3.4");
    stored.m_strTextA.assign(3 * CArchiveBuffer::GROW_SIZE, 'x');
    const std::string body = Enciphered(stored, device.settings.moduleType);

    CAppVersion version;
    ASSERT_EQ(Read(LengthWord(body.size()) + body, version), 0);
    EXPECT_FALSE(version != stored);

    CAppList otherRecord;
    const std::string otherBody = Enciphered(otherRecord, device.settings.moduleType);
    const std::string refused[] = {
        "",
        "abc",
        LengthWord(0) + body,
        LengthWord(3) + body,
        LengthWord(body.size() + 1) + body,
        LengthWord(0xFFFFFFFF) + body,
        LengthWord(body.size()) + Enciphered(stored, device.settings.moduleType % 24 + 1),
        LengthWord(otherBody.size()) + otherBody,
    };
    for (const std::string& contents : refused)
        EXPECT_EQ(Read(contents, version), -1) << &contents - refused;
    EXPECT_EQ(CFirmwareMgr::GetFirmwareMgr()->ReadVersion(platform::DevicePath("/missing"), version), -1);
}
