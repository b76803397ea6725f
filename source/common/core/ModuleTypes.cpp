#include "common/core/ModuleTypes.h"

#include "generated/KeyMaterial.h"

namespace
{
constexpr ModuleTypeTable ModuleTypes = {{
    {1, "MODULE_TYPE_ID_QRD", "QRD", "qrd", KeyMaterial[1]},
    {2, "MODULE_TYPE_ID_T-VCI", "T-VCI", "oxv", KeyMaterial[2]},
    {3, "MODULE_TYPE_ID_4106-Basic", "4106-Basic", "4106", KeyMaterial[3]},
    {4, "MODULE_TYPE_ID_4103-Trovasin", "4103-Trovasin", "4103", KeyMaterial[4]},
    {5, "MODULE_TYPE_ID_4103-Card", "4103-Card", "4103_CD", KeyMaterial[5]},
    {6, "MODULE_TYPE_ID_4103-Plenvox", "4103-Plenvox", "4103_PV", KeyMaterial[6]},
    {7, "MODULE_TYPE_ID_4106-Borvick", "4106-Borvick", "4106_BV", KeyMaterial[7]},
    {8, "MODULE_TYPE_ID_4106-TOLM-Fenli", "4106-TOLM-Fenli", "4106_TL", KeyMaterial[8]},
    {9, "MODULE_TYPE_ID_4103-Lissen", "4103-Lissen", "4103_LS", KeyMaterial[9]},
    {10, "MODULE_TYPE_ID_4103-Basic", "4103-Basic", "4103_BS", KeyMaterial[10]},
    {11, "MODULE_TYPE_ID_4101-Cyclo", "4101-Cyclo", "4101_CY", KeyMaterial[11]},
    {12, "MODULE_TYPE_ID_4106-Dravon", "4106-Dravon", "4106_DR", KeyMaterial[12]},
    {13, "MODULE_TYPE_ID_Harl-LinkBox-II", "Harl-LinkBox-II", "4104_HL", KeyMaterial[13]},
    {14, "MODULE_TYPE_ID_4104-Basic", "4104-Basic", "4104_BS", KeyMaterial[14]},
    {15, "MODULE_TYPE_ID_4106-TOLM-WQJ", "4106-TOLM-WQJ", "4106_WQ", KeyMaterial[15]},
    {16, "MODULE_TYPE_ID_4101-Basic", "4101-Basic", "4101_BS", KeyMaterial[16]},
    {17, "MODULE_TYPE_ID_4104-Drumen", "4104-Drumen", "4104_DM", KeyMaterial[17]},
    {18, "MODULE_TYPE_ID_4102-Velbo", "4102-Velbo", "4102_VL", KeyMaterial[18]},
    {19, "MODULE_TYPE_ID_Korsi-LinkBox-II", "Korsi-LinkBox-II", "4104_KS", KeyMaterial[19]},
    {20, "MODULE_TYPE_ID_4104-Kelaro-EB", "4104-Kelaro-EB", "4104_KL_NA", KeyMaterial[20]},
    {21, "MODULE_TYPE_ID_4104-Kelaro", "4104-Kelaro", "4104_KL_GB", KeyMaterial[21]},
    {22, "MODULE_TYPE_ID_4107-PNR1", "4107-PNR1", "Ayo-7014-RNP", KeyMaterial[22]},
    {23, "MODULE_TYPE_ID_4105-Tavel-CN", "4105-Tavel-CN", "5_VT_14_0KC", KeyMaterial[23]},
    {24, "MODULE_TYPE_ID_4105-Tavel", "4105-Tavel", "4105_TV", KeyMaterial[24]},
}};
} // namespace

const ModuleTypeTable& GetModuleTypes()
{
    return ModuleTypes;
}

const MODULE_TYPE_DEF* FindModuleType(UNUM32 id)
{
    return id >= 1 && id <= ModuleTypeCount ? &ModuleTypes[id - 1] : nullptr;
}
