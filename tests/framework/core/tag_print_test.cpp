/*
 * Captures the debug output and compares it whole, to check that tagged prints carry the object's
 * tag, end in a newline and cut long messages.
 */
#include "framework/core/tag_print.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/debug.h"
#include "framework/core/object.h"
#include "tests/support/debug_capture.h"

namespace {

class Tagged : public PlObject {
public:
    Tagged() { m_tag = PlMakeTag("FLSV"); }
};

TEST(TagPrint, FormsAndLevelIndependence) {
    DebugCapture capture(0);  // below every level: tagged output still goes out
    Tagged object;
    PlTagPrintf(&object, "value %d", 7);
    EXPECT_EQ(capture.Text(), "(FLSV)/value 7\n");
    capture.Clear();
    PlTagWarning(&object, "%s", "careful");
    EXPECT_EQ(capture.Text(), "00000000(FLSV)/careful\n");
    capture.Clear();
    char code[PL_CODE_TEXT_SIZE];
    // The expected wording for code 2 comes from PlCodeText, so the test fixes only where that
    // text stands: after the tag, before the message.
    PlCodeText(code, 2);
    PlTagCodeWarning(&object, 2, "x=%d", 1);
    EXPECT_EQ(capture.Text(), std::string("00000000(FLSV)/") + code + "x=1\n");
}

TEST(TagPrint, LongMessagesAreCutAt511Characters) {
    DebugCapture capture;
    Tagged object;
    PlTagPrintf(&object, "%s", std::string(700, 'x').c_str());
    // The limit counts the message alone: the 7-character prefix and the newline come on top, 519
    // characters in all.
    EXPECT_EQ(capture.Text(), "(FLSV)/" + std::string(511, 'x') + "\n");
}

}  // namespace
