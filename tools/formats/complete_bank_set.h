// Completes the sample set to every bank of the archive table but the
// debugging banks (89, 483 to 486 and 491), in every form the game asks for.
// The font, mission, effect and 2-D event banks are written before the other writers' stand-ins
// (SampleBankSetFirstWrite); what is still missing afterwards follows from what
// is there (SampleBankSetCompleteWrite): an overseas or display form is its
// base bank's copy, a "DDM_" bank a texture and its list, and a bank that no
// reader takes items from a stand-in of one raw item.
#pragma once

#include <cstdint>
#include <string>

// Banks that hold debugging data and are not part of the sample set.
bool SampleBankIsDebugging(int32_t bank);
// The debug font (both forms), every mission bank ("mission_zpNN_M" and its
// "ENG_" form, "mission_practice": the opening event of the sample mission
// with the bank's own title), every "_effect" bank (the sample effect) and
// the missions' 2-D bank "mission00_spr" in its three forms. A file already
// there is kept.
bool SampleBankSetFirstWrite(const std::string& dataDir);
// Call after every other writer. False when one cannot be written.
bool SampleBankSetCompleteWrite(const std::string& dataDir);
