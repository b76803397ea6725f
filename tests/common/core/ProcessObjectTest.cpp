#include "common/core/ProcessObject.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

/// What has been built and ended since the last call.
std::vector<std::string> TakeEvents()
{
    return std::exchange(Events(), {});
}

class CFirst
{
public:
    CFirst() { Events().push_back("build first"); }
    ~CFirst() { Events().push_back("end first"); }
};

CFirst& First()
{
    static CProcessObject<CFirst> first;
    return *first;
}

/// Builds the first object while it is built itself, so that the first is the older of the two.
class CSecond
{
public:
    CSecond()
    {
        First();
        Events().push_back("build second");
    }
    ~CSecond() { Events().push_back("end second"); }
};

CSecond& Second()
{
    static CProcessObject<CSecond> second;
    return *second;
}

TEST(ProcessObjects, ForgetEndsTheNewestFirstAndTheNextUseBuildsAnew)
{
    Second();
    EXPECT_THAT(TakeEvents(), ElementsAre("build first", "build second"));

    ASSERT_TRUE(CProcessObjects::Forget());
    EXPECT_THAT(TakeEvents(), ElementsAre("end second", "end first"));

    CSecond& second = Second();
    EXPECT_THAT(TakeEvents(), ElementsAre("build first", "build second"));
    EXPECT_EQ(&Second(), &second);
    EXPECT_THAT(TakeEvents(), IsEmpty());

    ASSERT_TRUE(CProcessObjects::Forget());
    EXPECT_THAT(TakeEvents(), ElementsAre("end second", "end first"));
    EXPECT_TRUE(CProcessObjects::Forget());
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST(ProcessObjects, ForgetLeavesEverythingWhileAPinIsHeld)
{
    Second();
    TakeEvents();
    {
        const CProcessPin pin; // as a thread of the library holds it
        EXPECT_FALSE(CProcessObjects::Forget());
        EXPECT_THAT(TakeEvents(), IsEmpty());
    }
    EXPECT_TRUE(CProcessObjects::Forget());
    EXPECT_THAT(TakeEvents(), ElementsAre("end second", "end first"));
}

} // namespace
