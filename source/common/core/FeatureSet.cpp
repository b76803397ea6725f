#include "common/core/FeatureSet.h"

#include "common/core/Registers.h"

#include <cstdio>

namespace
{

constexpr const char* ModuleKinds[] = {"Module Type: JX-QRD", "Module Type: OXV-VCI", "Module Type: Unknown",
                                       "Module Type: Unknown"};

int GetBits(UNUM32 word, int highest, int lowest)
{
    return static_cast<int>((word >> lowest) & ((2U << (highest - lowest)) - 1));
}

int FromBcd(int digits)
{
    return digits == 0 ? 0 : FromBcd(digits >> 4) * 10 + (digits & 0xF);
}

template <typename... Values>
VCI_VERSION_ITEM MakeItem(const char* format, Values... values)
{
    VCI_VERSION_ITEM item{};
    std::snprintf(item.szName, sizeof item.szName, format, values...);
    return item;
}

} // namespace

int ReadFPGAFeatureSet(std::list<VCI_VERSION_ITEM>& items)
{
    CRegisterBlock logic;
    CRegisterBlock board;
    if (!logic.Map(Registers::LogicBlock) || !board.Map(Registers::BoardBlock))
        return -1;

    const UNUM32 date = logic.Read(Registers::Date);
    const UNUM32 build = logic.Read(Registers::Build);
    const UNUM32 boardId = board.Read(Registers::BoardId);

    items.push_back(MakeItem("FPGA Date: %d/%d/%d", FromBcd(GetBits(date, 31, 24)), FromBcd(GetBits(date, 23, 16)),
                             FromBcd(GetBits(date, 15, 0))));
    items.push_back(MakeItem("Build %d.%d", GetBits(build, 15, 8), GetBits(build, 7, 0)));
    items.push_back(
        MakeItem("VIO Board ID = %d, CPU Board ID = %d, ", GetBits(boardId, 2, 0), GetBits(boardId, 10, 8)));
    items.push_back(MakeItem("%s", ModuleKinds[GetBits(boardId, 6, 5)]));
    return 0;
}
