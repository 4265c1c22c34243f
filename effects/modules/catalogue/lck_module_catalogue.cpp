/*
 * Keeps one list of module classes and expands it twice, first into declarations of each class's
 * factory and type-id getter, then into the table of those pairs. EffectModules_RegisterAll walks
 * that table and then the pairs given to EffectModules_SetGameModules, handing each to the
 * registry. The game's pairs sit in file-wide state, so they have to be set before the
 * registration that is to include them.
 */
#include "effects/modules/catalogue/lck_module_catalogue.h"

#include "effects/modules/catalogue/lck_module_frame.h"

// Registration order; each class's entry points are defined by its family.
// The game-made classes (42, 400, 5200 to 5500) are not listed: the game
// gives them.
#define LCK_MODULE_CATALOGUE(X)                                                                            \
    X(LckModMTNO0) X(LckModMTAD1) X(LckModMTAX2) X(LckModTRNO3) X(LckModTRAD4) X(LckModTRAX5)              \
    X(LckModMTSI6) X(LckModTRSI7) X(LckModMTGO8) X(LckModMTSP9) X(LckModMTAG10) X(LckModMTGO11)            \
    X(LckModMTSP9) X(LckModTRSR810001) X(LckModMRAD21) X(LckModMRNO20) X(LckModMRAD21) X(LckModMRAX22)     \
    X(LckModRRNO23) X(LckModRRAD24) X(LckModRRAX25) X(LckModMRSI26) X(LckModRRSI27) X(LckModMRGO28)        \
    X(LckModMRGO29) X(LckModMSAG30) X(LckModMRER31) X(LckModMSAD41) X(LckModMSAG50)                        \
    X(LckModMSGO48) X(LckModMSNO40) X(LckModSRAX45) X(LckModSRAD44) X(LckModMSGO49) X(LckModSRNO43)        \
    X(LckModSRSI47) X(LckModMSSI46) X(LckModMPFS60) X(LckModMPLS61) X(LckModMPSL62) X(LckModMPPS63)        \
    X(LckModMCMP450) X(LckModMCMT451) X(LckModMCRL452) X(LckModMTCM150) X(LckModMTNO612)                   \
    X(LckModUVCD300) X(LckModMPLD370) X(LckModMSLD373) X(LckModMALI374) X(LckModMDEC602)                   \
    X(LckModMUVS302) X(LckModMUVN301) X(LckModMUVS303) X(LckModMFGS401)                                    \
    X(LckModMMCN200) X(LckModMMCS201) X(LckModMCRN202) X(LckModMCRS203) X(LckModMMCG204)                   \
    X(LckModMCRG205) X(LckModMCCD206) X(LckModMCCD207) X(LckModMBMT502) X(LckModMMTS500)                   \
    X(LckModMMT2501) X(LckModMPBE101) X(LckModMPBP103) X(LckModMBBT120) X(LckModMPBT105)                   \
    X(LckModMBBT122) X(LckModMPBE611) X(LckModMPBE102) X(LckModMMDS230) X(LckModMTSA250)                   \
    X(LckModMTAE253) X(LckModMTXS256) X(LckModMTPA251) X(LckModMTPE254) X(LckModMTLA255)                   \
    X(LckModMSCP550) X(LckModMTRN650) X(LckModMTHU600) X(LckModMLFL613) X(LckModMBGC607)                   \
    X(LckModSPAC702) X(LckModSPAD701) X(LckModSPAG709) X(LckModSPES712) X(LckModSPGL708)                   \
    X(LckModSPNR700) X(LckModSRAC706) X(LckModSRAD705) X(LckModSPRG711) X(LckModSRNR704)                   \
    X(LckModSRSI707) X(LckModSPAD703) X(LckModSPSP710)                                                     \
    X(LckModTRSR810003) X(LckModTRSR810004)

// A class listed twice, such as LckModMTSP9, is no problem here because a function may be declared
// again, and each mention still takes its own slot in the table. The list has to match
// LCK_MODULE_CATALOGUE_SIZE: a 101st entry would not compile against a table of 100, and a shorter
// list would leave null pairs at the end.
LCK_MODULE_CATALOGUE(LCK_MODULE_ENTRY_DECLARE)

#define LCK_CATALOGUE_PAIR(cls) {cls##_Factory, cls##_TypeId},

const LckModuleCatalogueEntry LckModuleCatalogue[LCK_MODULE_CATALOGUE_SIZE] = {
    LCK_MODULE_CATALOGUE(LCK_CATALOGUE_PAIR)};

namespace {

// Borrowed, not copied: the array must stay alive for as long as EffectModules_RegisterAll may be
// called.
const LckModuleCatalogueEntry* g_gameModules = nullptr;
uint32_t g_gameModuleCount = 0;

}  // namespace

void EffectModules_SetGameModules(const LckModuleCatalogueEntry* entries, uint32_t count) {
    g_gameModules = entries;
    // A null array forces the count to 0, so the registration loop does not read through it. A
    // later call replaces the earlier set rather than adding to it.
    g_gameModuleCount = entries != nullptr ? count : 0;
}

void EffectModules_RegisterAll(LckModuleRegistry* registry) {
    if (registry == nullptr) return;
    for (const LckModuleCatalogueEntry& entry : LckModuleCatalogue) registry->Insert(entry.factory, entry.typeId);
    // The game's pairs follow the built-in ones: with 3 of them the registry gets 103 inserts, and
    // the first game pair is the 101st.
    for (uint32_t i = 0; i < g_gameModuleCount; ++i) registry->Insert(g_gameModules[i].factory, g_gameModules[i].typeId);
}
