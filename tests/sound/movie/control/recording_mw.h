// A movie middleware that writes each call down as a line of text and
// answers from a script: the handle's status, the work size, the frames it
// hands out, whether the next one is ready, the channel counts.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "sound/movie/control/ml_sfd_mw_calls.h"

// Stands in for the movie middleware: constructing one installs a static table of captureless
// lambdas through MlSfdMwSetCalls, and a lambda that needs state finds the live instance through
// one shared static pointer. Commands and frame requests append a text line to calls, while the
// queries for status, work size and channel counts answer from the public fields and leave no
// line. A test sets the fields, drives the code above the middleware, then compares the lines. As
// the pointer is shared, only one instance may live at a time.
struct RecordingMw {
    std::vector<std::string> calls;
    int32_t status = MWSFD_STAT_PREP;
    int32_t workSize = 4096;
    bool createFails = false;
    int32_t nextReady = 0;
    int32_t audioChannels = 2;
    int32_t videoChannels = 1;
    std::deque<MlSfdFrameInfo> frames;  // getCurFrm takes the front; none: a null buffer
    MwsfdAllocFn allocate = nullptr;
    MwsfdFreeFn free = nullptr;
    void* user = nullptr;

    RecordingMw() {
        // The pointer is set before the table goes in, so no call can come through the table while
        // there is no instance to take it.
        Current() = this;
        MlSfdMwSetCalls(&Table());
    }
    ~RecordingMw() {
        // The reverse order of the constructor: the table is withdrawn first, so that no lambda is
        // reached after the pointer is null.
        MlSfdMwSetCalls(nullptr);
        Current() = nullptr;
    }
    // Current would still point at the first object, and the destructor of a copy would withdraw
    // the table from under it.
    RecordingMw(const RecordingMw&) = delete;
    RecordingMw& operator=(const RecordingMw&) = delete;

    // Back to the first script, the calls forgotten.
    void Reset() {
        calls.clear();
        status = MWSFD_STAT_PREP;
        workSize = 4096;
        createFails = false;
        nextReady = 0;
        frames.clear();
    }
    // A frame of the given number (its buffer is a dummy address).
    void Queue(uint32_t number, int32_t bufferFormat = 3) {
        MlSfdFrameInfo f = {};
        // Adding the number gives each frame its own address, for example 0x10005 for frame 5. It
        // is for comparing only and must not be read through.
        f.buffer = reinterpret_cast<uint8_t*>(uintptr_t(0x10000) + number);
        f.bufferFormat = bufferFormat;
        f.frameNumber = number;
        frames.push_back(f);
    }
    // The calls since the last Take, and forgets them.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // The swap with an empty vector hands the lines over without copying them and empties
        // calls in the same step.
        out.swap(calls);
        return out;
    }

    static MWPLY Handle() { return reinterpret_cast<MWPLY>(uintptr_t(0x4000)); }

private:
    // A static inside an inline function gives the header one pointer for the whole program
    // without a definition in a source file.
    static RecordingMw*& Current() {
        static RecordingMw* current = nullptr;
        return current;
    }
    static RecordingMw& M() { return *Current(); }
    static void Say(const std::string& line) { M().calls.push_back(line); }
    static std::string N(int64_t v) { return std::to_string(v); }

    // The entries are matched to the fields of MlSfdMwCalls by position. Swapping two with the
    // same signature, such as startFname and entryFname, would still compile and log the wrong
    // name.
    static const MlSfdMwCalls& Table() {
        static const MlSfdMwCalls table = {
            [](const MlSfdHandleParam*) { return M().workSize; },
            [](MwsfdAllocFn a, MwsfdFreeFn f, void* u) {
                M().allocate = a;
                M().free = f;
                M().user = u;
                Say("setAllocator");
            },
            [](const MlSfdHandleParam* p) -> MWPLY {
                // A 64 by 48 movie without a work area gives "create 64x48 work none"; with 4096
                // bytes of work the line ends in "work 4096".
                Say("create " + N(p->maxWidth) + "x" + N(p->maxHeight) + " work " +
                    (p->work != nullptr ? N(p->workSize) : std::string("none")));
                // The line is already written here, so a refused create shows in calls too.
                return M().createFails ? nullptr : Handle();
            },
            [](MWPLY) { Say("destroy"); },
            [](MWPLY, const char* path) { Say(std::string("startFname ") + path); },
            [](MWPLY, const char* path) { Say(std::string("startFnameLp ") + path); },
            [](MWPLY, int32_t part, int32_t file) { Say("startAfs " + N(part) + " " + N(file)); },
            [](MWPLY, int32_t part, int32_t file) { Say("startAfsLp " + N(part) + " " + N(file)); },
            [](MWPLY, const void*, int32_t size) { Say("startMem " + N(size)); },
            [](MWPLY, const char* path) { Say(std::string("entryFname ") + path); },
            [](MWPLY, int32_t part, int32_t file) { Say("entryAfs " + N(part) + " " + N(file)); },
            [](MWPLY, int32_t flag) { Say("setLpFlg " + N(flag)); },
            [](MWPLY) { Say("startSeamless"); },
            [](MWPLY) { Say("releaseSeamless"); },
            [](MWPLY) { Say("releaseLp"); },
            [](MWPLY) { return M().status; },
            [](MWPLY) { Say("stop"); },
            [](MWPLY, int32_t flag) { Say("pause " + N(flag)); },
            [](MWPLY) { return int32_t(0); },
            [](MWPLY, int32_t volume) { Say("setOutVol " + N(volume)); },
            [](MWPLY) { return int32_t(0); },
            [](MWPLY, int32_t ch) { Say("setAudioCh " + N(ch)); },
            [](MWPLY, int32_t ch) { Say("setVideoCh " + N(ch)); },
            [](MWPLY) { return M().audioChannels; },
            [](MWPLY) { return M().videoChannels; },
            [](MWPLY, MlSfdFrameInfo* frame) {
                Say("getCurFrm");
                *frame = MlSfdFrameInfo{};
                // The record was cleared above, so nothing of the caller's old frame is left when
                // the queue is empty.
                if (M().frames.empty()) return;
                *frame = M().frames.front();
                M().frames.pop_front();
            },
            [](MWPLY) { Say("relCurFrm"); },
            [](MWPLY) {
                // The answer does not follow the queue: a test that queues frames must still set
                // nextReady itself.
                Say("isNextFrmReady");
                return M().nextReady;
            },
            [](void*, int32_t width, int32_t, MlSfdPlaneLayout* layout) {
                *layout = MlSfdPlaneLayout{};
                layout->yWidth = width;
                layout->cbWidth = layout->crWidth = width / 2;
            },
            [](MWPLY, int32_t in, int32_t out, int32_t key) {
                Say("setLumiKey " + N(in) + " " + N(out) + " " + N(key));
            },
        };
        return table;
    }
};
