// The control object's text dump through the debug print.
#include "framework/core/debug.h"
#include "framework/file/adx_partition.h"
#include "sound/movie/control/ml_sfd_control.h"
#include "sound/movie/control/ml_sfd_mw_calls.h"
#include "sound/movie/debug/ml_sfd_code_names.h"
#include "sound/movie/debug/ml_sfd_debug_calls.h"
#include "sound/movie/ml_sfd_analyze.h"

namespace {

// The tables are arrays of deduced length; MlSfdNameOf takes the count from the type, so an entry
// can be added without changing a call.
const MlSfdCodeName kDumpFileKinds[] = {{0, "normal"}, {1, "afs"}, {2, "memory"}};
const MlSfdCodeName kDumpSoundTypes[] = {{0, "ADX"}, {1, "AHX"}, {2, "DOLLBY"}, {3, "MULTI"}};
// The values have gaps, so the lookup compares values and does not index: 49 finds the fourth
// entry, and 50 prints as "unknown(50)".
const MlSfdCodeName kDumpCompoModes[] = {{0, "auto"},           {17, "opaque"},        {33, "alpha full"},
                                         {49, "alpha luminous"}, {65, "alpha 3 value"}, {257, "Z"}};
const MlSfdCodeName kDumpBufferFormats[] = {{0, "default"},
                                            {1, "YCC 4:2:0 Macroblock"},
                                            {2, "RGB 32bit Macroblock"},
                                            {3, "YCC 4:2:0 Plane"}};
const MlSfdCodeName kDumpSyncModes[] = {{0, "none"}, {1, "V-Sync"}, {2, "audio"}};
const MlSfdCodeName kDumpFrameSyncs[] = {{0, "time"}, {1, "none"}};

// Any value other than 0 counts as yes, not just 1.
const char* YesNo(int32_t flag) { return flag != 0 ? "yes" : "no"; }

// Prints one list entry. The texts that are null are left out, and the last lines depend on the
// kind: partition and file number for an archive entry, address and size for one in memory.
void DumpFileEntry(int32_t n, const MlSfdFileEntry* e) {
    MlSfdNameText t;
    PlDebugPrintf("\tfile[%d]", n);
    PlDebugPrintf("\t\tmode     ... %s", MlSfdNameOf(kDumpFileKinds, e->kind, &t));
    if (e->directory != nullptr) PlDebugPrintf("\t\tdir      ... %s", e->directory);
    if (e->name != nullptr) PlDebugPrintf("\t\tfname    ... %s", e->name);
    if (e->path != nullptr) PlDebugPrintf("\t\tfpath    ... %s", e->path);
    if (e->kind == MLSFD_FILE_AFS) {
        // A null partition prints as -1 instead of being followed.
        PlDebugPrintf("\t\tptman    ... %d", e->partition != nullptr ? e->partition->GetPartitionId() : -1);
        PlDebugPrintf("\t\tfid      ... %d", e->fileId);
    } else if (e->kind == MLSFD_FILE_MEMORY) {
        PlDebugPrintf("\t\tdata     ... %p", e->data);
        PlDebugPrintf("\t\tdsize    ... %u", e->size);
    }
}

// Needs a non-null info; Dump checks the analyzer and its result before calling.
void DumpAnalyzeResult(const MlSfdHeaderInfo* info) {
    MlSfdNameText t;
    PlDebugPrintf("\tanalyze result");
    PlDebugPrintf("\t\tplayable     ... %s", YesNo(info->playable));
    PlDebugPrintf("\t\tftype        ... %s", MlSfdNameOf(kMlSfdFileTypeNames, info->fileType, &t));
    PlDebugPrintf("\t\twidth        ... %d", info->width);
    PlDebugPrintf("\t\theight       ... %d", info->height);
    // The rate is held in thousandths of a frame per second: 29970 prints as 29.970.
    PlDebugPrintf("\t\tfps          ... %.3f", double(info->frameRate1000) / 1000.0);
    PlDebugPrintf("\t\tfrequence    ... %d", info->audioFrequency);
    PlDebugPrintf("\t\taudio ch num ... %d", info->audioChannels);
    PlDebugPrintf("\t\tframe num    ... %d", info->frameCount);
}

// Shows the parameters as last filled. FreeWorks resets only the work pointer and its size, so
// after a release the other values are still those of the last start.
void DumpHandleParam(const MlSfdHandleParam* p) {
    // One buffer serves all the lookups here, so a print may hold only one looked-up name; with
    // two unknown values in one print, the second would overwrite the first.
    MlSfdNameText t;
    PlDebugPrintf("\thandle param");
    PlDebugPrintf("\t\tftype      ... %s", MlSfdNameOf(kMlSfdFileTypeNames, p->fileType, &t));
    PlDebugPrintf("\t\tmax bps    ... %d", p->maxBitRate);
    PlDebugPrintf("\t\tmax width  ... %d", p->maxWidth);
    PlDebugPrintf("\t\tmax height ... %d", p->maxHeight);
    PlDebugPrintf("\t\tframe pool ... %d", p->framePool);
    PlDebugPrintf("\t\tmax stream ... %d", p->maxStreams);
    PlDebugPrintf("\t\twork       ... %p", p->work);
    PlDebugPrintf("\t\twork size  ... %d", p->workSize);
    PlDebugPrintf("\t\tcompo mode ... %s", MlSfdNameOf(kDumpCompoModes, p->compositionMode, &t));
    PlDebugPrintf("\t\tbuf format ... %s", MlSfdNameOf(kDumpBufferFormats, p->bufferFormat, &t));
}

}  // namespace

// Prints the file list, sound, header result, parameters and channels in any state of the object;
// the parts that need an analysis result or a handle are skipped when there is none.
void MlSfdControl::Dump() const {
    MlSfdNameText t;
    PlDebugPrintf("\n[mlsfd]-- control.\n");
    int32_t n = 0;
    // The numbers count from 0 in list order, which is also the order in which StartFiles queues
    // several files.
    for (const MlSfdFileEntry* e = m_files; e != nullptr; e = e->next) DumpFileEntry(n++, e);
    PlDebugPrintf("\tsound type ... %s", MlSfdNameOf(kDumpSoundTypes, m_soundType, &t));
    PlDebugPrintf("\tsound work ... %p", m_soundWork);
    // GetResult stays null until the header has been parsed, so the section is missing while an
    // analysis is still running.
    if (m_analyzer != nullptr && m_analyzer->GetResult() != nullptr) DumpAnalyzeResult(m_analyzer->GetResult());
    DumpHandleParam(&m_handleParam);
    // These values are asked from the decoder itself, not kept in the object, so they need a live
    // handle.
    if (m_handle != nullptr) {
        PlDebugPrintf("\tsync mode ... %s", MlSfdNameOf(kDumpSyncModes, MlSfdMwDebug().getSyncMode(m_handle), &t));
        PlDebugPrintf("\tframe get sync ... %s",
                      MlSfdNameOf(kDumpFrameSyncs, MlSfdMwDebug().getFrmSync(m_handle), &t));
        PlDebugPrintf("\tpause ... %s", YesNo(MlSfdMw().isPause(m_handle)));
    }
    PlDebugPrintf("\taudio channel ... %d", m_audioCh);
    PlDebugPrintf("\tvideo channel ... %d", m_videoCh);
    PlDebugPrintf("\tcipher keycode ... %s", m_keyCode[0] != '\0' ? m_keyCode : "non");
    PlDebugPrintf("--");
}
