/*
 * Checks the file server, which maps letters such as "data+" to a directory, a device type and an
 * open mode, and turns a path and a name into one full path. Assigns are added first; resolving
 * then looks the letter up, joins directory, path and name, and refuses results that would leave
 * the assign's directory. The server also keeps the list of devices, and one global pointer
 * reaches it. The tests create and destroy that global server around themselves, so no test may
 * leave one behind.
 */
#include "framework/file/file_server.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/file/std_file.h"
#include "framework/memory/heap.h"
#include "tests/support/debug_capture.h"

namespace {

class FileServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(PlFileServerCreate(), 1); }
    void TearDown() override { PlFileServerDestroy(); }

    PlFileServer* Server() { return PlFileServerGet(); }

    // Resolves and answers the text ("<fail>" on failure) and the result.
    std::string Resolve(const char* path, const char* name, int32_t* result = nullptr) {
        // A non-null start value shows whether the call itself sets the pointer to null on
        // failure, instead of leaving it as it was.
        char* out = reinterpret_cast<char*>(1);
        const int32_t r = Server()->ResolvePath(&out, path, name);
        if (result != nullptr) *result = r;
        if (r < 0) {
            EXPECT_EQ(out, nullptr);
            return "<fail>";
        }
        std::string text = out;
        // The resolved text is a heap block owned by the caller, so it is copied and then freed
        // here.
        PlHeapFree(out, 0);
        return text;
    }

    // One directory has no trailing slash and two have one; both forms must join to a path with a
    // single slash.
    void MountGameAssigns() {
        ASSERT_EQ(PlFileServerAssign("fsys+", PLFS_DEVICE_HOST, "../fs", 1), 1);
        ASSERT_EQ(PlFileServerAssign("data+", PLFS_DEVICE_HOST, "../fs/test/", 1), 1);
        ASSERT_EQ(PlFileServerAssign("shader+", PLFS_DEVICE_HOST, "../fs/shader/", 1), 1);
    }
};

TEST_F(FileServerTest, GameAssignExamplesResolve) {
    MountGameAssigns();
    struct Case {
        const char* path;
        const char* name;
        const char* expected;
    };
    // Backslashes become slashes, doubled separators at a join collapse, and letters match in
    // either case. A path with no "+" is taken as absolute, so "tmp" and "a" give "/tmp/a".
    const Case cases[] = {
        {"data+", "x.bnk", "../fs/test/x.bnk"},
        {"fsys+test", "gamepad.def", "../fs/test/gamepad.def"},
        {"shader+", "x.vert", "../fs/shader/x.vert"},
        {"fsys+sub\\dir", "a.txt", "../fs/sub/dir/a.txt"},
        {"fsys+/test/", "b", "../fs/test/b"},
        {"DATA+", "x.bnk", "../fs/test/x.bnk"},
        {"Shader+", "sub\\y.frag", "../fs/shader/sub/y.frag"},
        {"tmp", "a", "/tmp/a"},
        {"/var/tmp/", "a", "/var/tmp/a"},
        {"a\\b", "c", "/a/b/c"},
        {"", "name", "/name"},
    };
    for (const Case& c : cases) {
        int32_t result = -2;
        EXPECT_EQ(Resolve(c.path, c.name, &result), c.expected) << c.path << " " << c.name;
        // A plain path has no assign and answers 0. A path with a letter answers the device type
        // of its assign.
        const bool plain = std::string(c.path).find('+') == std::string::npos;
        EXPECT_EQ(result, plain ? 0 : int32_t(PLFS_DEVICE_HOST)) << c.path;
    }
}

TEST_F(FileServerTest, ModesAndDeviceTypesShapeTheResult) {
    // With "/" as the directory, the join must not add a second slash: the result is "/f", not
    // "//f".
    ASSERT_EQ(Server()->Assign("host0+", PLFS_DEVICE_HOST, "/", 0), 1);
    ASSERT_EQ(Server()->Assign("kit+", PLFS_DEVICE_HOST, "", 1), 1);
    ASSERT_EQ(Server()->Assign("mem+", PLFS_DEVICE_MEMORY, "/ignored", 1), 1);
    ASSERT_EQ(Server()->Assign("vol+", PLFS_DEVICE_MEMORY, "/rom", 2), 1);
    int32_t result = 0;
    EXPECT_EQ(Resolve("host0+", "f", &result), "/f");
    // An empty directory in mode 1 gives a relative path, so the slash that follows the letter is
    // dropped as well.
    EXPECT_EQ(Resolve("kit+/sub", "f"), "sub/f");
    EXPECT_EQ(Resolve("kit+", "f"), "f");
    // A memory device in mode 1 uses neither the directory nor a separator; the name alone is the
    // result.
    EXPECT_EQ(Resolve("mem+", "f", &result), "f");
    EXPECT_EQ(result, int32_t(PLFS_DEVICE_MEMORY));
    // Names on this kind of device are cut to 31 characters without a failure, so two long names
    // with the same first 31 resolve alike.
    EXPECT_EQ(Resolve("mem+", "a_very_long_file_name_beyond_the_limit.bin"),
              std::string("a_very_long_file_name_beyond_the_limit.bin").substr(0, 31));
    // Mode 2 puts the letter in upper case and a colon before the name, and leaves out both the
    // directory and the rest of the path.
    EXPECT_EQ(Resolve("vol+ignored", "f"), "VOL:f");
}

TEST_F(FileServerTest, ResolutionFailures) {
    MountGameAssigns();
    DebugCapture capture;
    EXPECT_EQ(Resolve("nothere+", "x"), "<fail>");
    EXPECT_TRUE(capture.Contains("Assign is not found."));
    capture.Clear();
    // No "+" and no end among the first 17 characters: refused silently.
    EXPECT_EQ(Resolve("/a/path/longer/than/17", "x"), "<fail>");
    EXPECT_EQ(capture.Text(), "");
    // The output pointer may be null when only the device type is wanted.
    EXPECT_EQ(PlFileServerResolvePath(nullptr, "data+", "x"), int32_t(PLFS_DEVICE_HOST));
}

TEST_F(FileServerTest, NamesFromDataStayInsideTheirAssign) {
    MountGameAssigns();
    DebugCapture capture;
    // Covers absolute names and parent components, with both kinds of slash, in the path part as
    // well as the name. "fsys+test/.." would end up at the assign's own directory and is still
    // refused: a ".." component is enough, wherever the path would lead.
    const char* refused[][2] = {
        {"data+", "/etc/passwd"}, {"data+", "\\etc\\passwd"},
        {"data+", "../secret"},   {"data+", "a/../../x"},
        {"data+", ".."},          {"data+", "a\\..\\..\\x"},
        {"fsys+../..", "x"},      {"fsys+test/..", "x"},
        {"DATA+", "sub/.."},
    };
    for (const auto& c : refused) {
        capture.Clear();
        EXPECT_EQ(Resolve(c[0], c[1]), "<fail>") << c[0] << " " << c[1];
        EXPECT_TRUE(capture.Contains("refused")) << c[0] << " " << c[1];
    }
    // Dots that are not a parent component, and the assigns' own "../fs", pass.
    EXPECT_EQ(Resolve("data+", "x..y"), "../fs/test/x..y");
    EXPECT_EQ(Resolve("data+", "..x/.y"), "../fs/test/..x/.y");
    EXPECT_EQ(Resolve("fsys+a.", "b"), "../fs/a./b");
    // Plain paths are the program's own and are not checked.
    EXPECT_EQ(Resolve("../fs", "gamepad.def"), "/../fs/gamepad.def");
}

TEST_F(FileServerTest, AssignChecksAndReplacement) {
    DebugCapture capture;
    ASSERT_EQ(Server()->Assign("data+", PLFS_DEVICE_HOST, "../one", 1), 1);
    ASSERT_EQ(Server()->Assign("more+", PLFS_DEVICE_HOST, "../two", 1), 1);
    EXPECT_TRUE(capture.Contains("assigned: DATA as PLFS_DEVICE_HOST."));
    capture.Clear();
    // The letter differs in case but names the same assign. Its directory loses the trailing
    // backslash, and the open mode is replaced along with it.
    ASSERT_EQ(Server()->Assign("Data+", PLFS_DEVICE_HOST, "../three\\", 0), 1);
    EXPECT_TRUE(capture.Contains("assign already exists, replacing."));
    // Replaced in place: DATA stays first.
    const PlFileAssign* first = Server()->GetFirstAssign();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name, "DATA");
    EXPECT_STREQ(first->directory, "../three");
    EXPECT_EQ(first->openMode, 0u);
    ASSERT_NE(first->next, nullptr);
    EXPECT_STREQ(first->next->name, "MORE");

    struct Bad {
        const char* letter;
        uint32_t type;
        const char* message;
    };
    // The rows fail for a missing "+", an empty letter, sixteen characters before the "+" and an
    // unknown device type. Each has to answer 0 and give its own message.
    const Bad bad[] = {
        {"data", PLFS_DEVICE_HOST, "Illegal letter delimitation."},
        {"", PLFS_DEVICE_HOST, "Illegal letter delimitation."},
        {"abcdefghijklmnop+", PLFS_DEVICE_HOST, "assign letter is too long."},
        {"ok+", 2, "illegal device type."},
    };
    for (const Bad& b : bad) {
        capture.Clear();
        EXPECT_EQ(Server()->Assign(b.letter, b.type, "/x", 0), 0) << b.letter;
        EXPECT_TRUE(capture.Contains(b.message)) << b.letter << ": " << capture.Text();
    }
    // Fifteen characters before "+" are allowed.
    EXPECT_EQ(Server()->Assign("abcdefghijklmno+", PLFS_DEVICE_HOST, "/x", 0), 1);
    // Lookups work without the "+" and in the upper case form in which letters are stored.
    EXPECT_EQ(Server()->GetAssignMode("ABCDEFGHIJKLMNO"), 0u);
}

TEST_F(FileServerTest, LetterLookups) {
    ASSERT_EQ(Server()->Assign("kit+", PLFS_DEVICE_HOST, "/k", 1), 1);
    DebugCapture capture;
    ASSERT_EQ(Server()->Assign("rom+", PLFS_DEVICE_MEMORY, "/r", 2), 1);
    EXPECT_TRUE(capture.Contains("PlFileServer::Assign(): ROFS is not support yet..."));
    EXPECT_TRUE(capture.Contains("assigned: ROM as PLFS_DEVICE_MEMORY."));

    EXPECT_EQ(Server()->GetAssignMode("KIT+"), 1u);
    EXPECT_EQ(Server()->GetAssignMode("rom"), 2u);
    capture.Clear();
    // A missing letter answers 0, which is also a valid mode. Only the message tells the two
    // apart.
    EXPECT_EQ(Server()->GetAssignMode("none+"), 0u);
    EXPECT_TRUE(capture.Contains("assign is not found."));

    EXPECT_EQ(PlFileServerVolumeChange("kit+"), 1);
    capture.Clear();
    EXPECT_EQ(PlFileServerDirectoryGet("kit+"), 0);
    EXPECT_TRUE(capture.Contains("not rofs letter.."));
    capture.Clear();
    EXPECT_EQ(PlFileServerDirectorySet("kit+"), 0);
    EXPECT_TRUE(capture.Contains("not rofs letter."));
    // The two messages differ by one dot, and the longer contains the shorter, so the check above
    // alone would also pass on the wrong one.
    EXPECT_FALSE(capture.Contains("letter.."));
    EXPECT_EQ(PlFileServerDirectoryGet("rom+"), 1);
    EXPECT_EQ(PlFileServerDirectorySet("rom+"), 1);
    capture.Clear();
    EXPECT_EQ(PlFileServerUnassign("abcdefghijklmnopq+"), 0);
    EXPECT_TRUE(capture.Contains("assign letter is too long."));

    capture.Clear();
    EXPECT_EQ(PlFileServerUnassign("Kit+"), 1);
    EXPECT_TRUE(capture.Contains("unassigned: KIT as /k."));
    EXPECT_EQ(PlFileServerUnassign("kit+"), 0);
    // The removed letter is gone for other lookups too, not just for a second unassign.
    EXPECT_EQ(PlFileServerVolumeChange("kit+"), 0);
    capture.Clear();
    EXPECT_EQ(PlFileServerUnassign("rom+"), 1);
    EXPECT_TRUE(capture.Contains("PlFileServer::Unassign(): ROFS is not support yet..."));
    EXPECT_EQ(Server()->GetFirstAssign(), nullptr);
}

TEST_F(FileServerTest, DefaultDirectoryIsStoredNotUsed) {
    ASSERT_EQ(Server()->Assign("a+", PLFS_DEVICE_HOST, "/base", 0), 1);
    Server()->SetDefaultDirectory("/elsewhere");
    EXPECT_STREQ(Server()->GetDefaultDirectory(), "/elsewhere");
    // Resolving still joins to the assign's directory although another default is set.
    EXPECT_EQ(Resolve("a+", "f"), "/base/f");
    Server()->SetDefaultDirectory(nullptr);
    EXPECT_EQ(Server()->GetDefaultDirectory(), nullptr);
}

TEST(FileServerGlobal, WithoutAServer) {
    DebugCapture capture;
    ASSERT_EQ(PlFileServerGet(), nullptr);
    EXPECT_EQ(PlFileServerExecute(), 0);
    EXPECT_EQ(PlFileServerDestroy(), 0);
    EXPECT_EQ(PlFileServerAssign("a+", 1, "/x", 0), 0);
    EXPECT_EQ(PlFileServerUnassign("a+"), 0);
    char* out = reinterpret_cast<char*>(1);
    // The wrapper clears the output pointer even when there is no server to ask, so callers can
    // test the pointer or the result.
    EXPECT_EQ(PlFileServerResolvePath(&out, "a+", "x"), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(capture.Contains("fileserver does not exist."));

    ASSERT_EQ(PlFileServerCreate(), 1);
    capture.Clear();
    // The second create is refused and leaves the first server in place.
    EXPECT_EQ(PlFileServerCreate(), 0);
    EXPECT_TRUE(capture.Contains("fileserver already exists."));
    EXPECT_EQ(PlFileServerGet()->GetTag(), PlMakeTag("FLSV"));
    EXPECT_EQ(PlFileServerExecute(), 1);
    EXPECT_EQ(PlFileServerDestroy(), 1);
}

TEST(FileServerGlobal, ForgetKeepsTheServerAlive) {
    ASSERT_EQ(PlFileServerCreate(), 1);
    PlFileServer* server = PlFileServerGet();
    // Only the global pointer is dropped. The server lives on and belongs to whoever kept its
    // address, so the test has to delete it.
    PlFileServerForget();
    EXPECT_EQ(PlFileServerGet(), nullptr);
    EXPECT_EQ(server->GetTag(), PlMakeTag("FLSV"));
    delete server;
}

TEST(FileServerGlobal, DevicesOutlivingTheServerAreDetached) {
    ASSERT_EQ(PlFileServerCreate(), 1);
    ASSERT_EQ(PlFileServerAssign("t+", PLFS_DEVICE_HOST, "/tmp", 0), 1);
    PlStdFile* device = new PlStdFile("t+", "nothing");
    EXPECT_EQ(PlFileServerGet()->GetFirstDevice(), device);
    ASSERT_EQ(PlFileServerDestroy(), 1);
    // Destroying the server clears the back pointer of devices still in its list. Their
    // destructors rely on that null to skip unlinking.
    EXPECT_EQ(device->GetServer(), nullptr);
    delete device;  // must not touch the deleted server
    SUCCEED();
}

}  // namespace
