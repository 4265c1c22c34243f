/*
 * Checks the error table's hash chains, text lookup, level and callbacks through its public
 * functions. The level and callbacks outlive a single test, so the fixture rebuilds the table
 * before and after each one, which also resets them. Chain contents are read through BucketCodes,
 * and reports are observed through Record, which appends to a list shared by the tests and emptied
 * during set-up.
 */
#include "graphics/lib/debug/qv_error.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int32_t, int32_t>> g_reports;
void Record(int32_t level, int32_t code) { g_reports.emplace_back(level, code); }
void Message(const char*) {}

// Follows the next links until null, so an empty bucket gives an empty vector and a cycle in the
// chain would never end.
std::vector<int32_t> BucketCodes(int index) {
    std::vector<int32_t> codes;
    for (const QvErrorRow* row = qvErrorBucket(index); row != nullptr; row = row->next) {
        codes.push_back(row->code);
    }
    return codes;
}

class QvErrors : public ::testing::Test {
protected:
    void SetUp() override {
        qvInitErrorTable();
        g_reports.clear();
    }
    void TearDown() override { qvInitErrorTable(); }
};

TEST_F(QvErrors, BucketsChainLastInsertedFirst) {
    // The low five bits pick the bucket: 33 is 32 + 1 and 65 is 64 + 1, so both join code 1. Rows
    // go in at the head, which puts the highest code first.
    EXPECT_EQ(BucketCodes(1), (std::vector<int32_t>{65, 33, 1}));
    EXPECT_EQ(BucketCodes(6), (std::vector<int32_t>{38, 6}));
    EXPECT_EQ(BucketCodes(0), (std::vector<int32_t>{64, 32}));
    EXPECT_EQ(BucketCodes(5), (std::vector<int32_t>{69, 37, 5}));
    size_t total = 0;
    for (int b = 0; b < QV_ERROR_BUCKETS; ++b) {
        for (int32_t code : BucketCodes(b)) {
            EXPECT_EQ(code & 0x1F, b);
            EXPECT_NE(code, 70);
            ++total;
        }
    }
    // Codes 1 to 69 are expected once each; a row lost or linked twice would change this sum.
    EXPECT_EQ(total, 69u);
    EXPECT_EQ(qvErrorBucket(-1), nullptr);
    EXPECT_EQ(qvErrorBucket(32), nullptr);
}

TEST_F(QvErrors, TextsByCode) {
    const std::pair<int32_t, const char*> cases[] = {
        {1, "Bad compiler setting."},
        {8, "Bad texture data."},
        {40, "Doublebuffer clushed."},
        {55, "Bad shape data."},
        {56, "Bad morph data."},
        {60, "Bad particle divishion type."},
        {69, "Sablewind Buffer is not enough."},
    };
    for (const auto& [code, text] : cases) EXPECT_STREQ(qvErrorText(code), text) << code;
    EXPECT_EQ(qvErrorText(0), nullptr);
    EXPECT_EQ(qvErrorText(70), nullptr);
    EXPECT_EQ(qvErrorText(-5), nullptr);
}

TEST_F(QvErrors, ClearingBucketsEmptiesLookups) {
    qvClearErrorBuckets();
    for (int b = 0; b < QV_ERROR_BUCKETS; ++b) EXPECT_EQ(qvErrorBucket(b), nullptr);
    EXPECT_EQ(qvErrorText(55), nullptr);
    // If old bucket heads survived a rebuild, rows could link back to themselves and the walk
    // below would hang.
    qvInitErrorTable();  // rebuilding twice leaves no cycles
    qvInitErrorTable();
    EXPECT_EQ(BucketCodes(1), (std::vector<int32_t>{65, 33, 1}));
}

TEST_F(QvErrors, ReportsReachTheCallbackOnlyWhenSet) {
    // Set-up left no callback, so this report is dropped; the same arguments arrive once Record is
    // set.
    qvReportError(3, 55);
    EXPECT_TRUE(g_reports.empty());
    qvSetErrorCallback(Record);
    EXPECT_EQ(qvGetErrorCallback(), &Record);
    qvSetErrorLevel(0);  // the level does not filter reports
    qvReportError(3, 55);
    qvReportError(1, 8);
    EXPECT_EQ(g_reports, (std::vector<std::pair<int32_t, int32_t>>{{3, 55}, {1, 8}}));
}

TEST_F(QvErrors, InitResetsLevelAndBothCallbacks) {
    qvSetErrorCallback(Record);
    qvSetMessageCallback(Message);
    qvSetErrorLevel(7);
    EXPECT_EQ(qvGetErrorLevel(), 7);
    EXPECT_EQ(qvGetMessageCallback(), &Message);
    qvInitErrorTable();
    EXPECT_EQ(qvGetErrorLevel(), 3);
    EXPECT_EQ(qvGetErrorCallback(), nullptr);
    EXPECT_EQ(qvGetMessageCallback(), nullptr);
}

}  // namespace
