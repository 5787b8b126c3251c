/*
 * Tests the test support code: which logged errors fail a test, where an assertion is reported,
 * and what becomes of a scratch folder. A test that is meant to fail would fail its own run, so
 * the parent tests start one named probe at a time through runProbe and judge its exit code and
 * output. The probes carry googletest's DISABLED_ prefix, which keeps them out of an ordinary run.
 * Parents search the output for the probes' own texts, so the two sides have to be changed
 * together.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "support/AssertionRecorder.h"
#include "support/FailureListener.h"
#include "support/ProbeRun.h"
#include "support/Scratch.h"

namespace {

TEST(FailureListener, FailsATestOnlyForErrorLinesItDidNotExpect) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the probes run in a child process, which node cannot start";
#endif
    // Each name is a FailureProbe test below without its DISABLED_ prefix; one renamed there has
    // to be renamed here too.
    const struct {
        const char* probe;
        bool fails;
    } cases[] = {
        {"LogsAnErrorItDoesNotExpect", true},  {"LogsAnErrorOnAnotherThread", true},
        {"LogsAnErrorItExpects", false},       {"ExpectsAnotherError", true},
        {"LogsAfterItsExpectationEnds", true}, {"LogsOnlyDebugLines", false},
        {"RecordsAnAssertion", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probe);
        const testsupport::ProbeRun run =
            testsupport::runProbe(std::string("FailureProbe.DISABLED_") + c.probe);
        // RUN_ALL_TESTS gives 1 for a failed test and 0 for a pass, so a probe that ends with some
        // other code fails this check in either case.
        EXPECT_EQ(run.exitCode, c.fails ? 1 : 0) << run.output;
        EXPECT_EQ(run.output.find("unexpected error line(s) were logged") != std::string::npos,
                  c.fails)
            << run.output;
        if (c.fails) {
            EXPECT_NE(run.output.find("probe: the probe's own line"), std::string::npos)
                << run.output;
        }
    }
}

TEST(FailureProbe, DISABLED_LogsAnErrorItDoesNotExpect) {
    ENGINE_LOG_ERROR("probe", "the probe's own line");
}

TEST(FailureProbe, DISABLED_LogsAnErrorOnAnotherThread) {
    // The join keeps the line inside this probe: it is logged before the test body returns.
    std::thread([] { ENGINE_LOG_ERROR("probe", "the probe's own line"); }).join();
}

TEST(FailureProbe, DISABLED_LogsAnErrorItExpects) {
    // A part of the message is enough for a match.
    testsupport::ExpectedErrors expectedErrors({"own line"});
    ENGINE_LOG_ERROR("probe", "the probe's own line");
}

TEST(FailureProbe, DISABLED_ExpectsAnotherError) {
    testsupport::ExpectedErrors expectedErrors({"some other line"});
    ENGINE_LOG_ERROR("probe", "the probe's own line");
}

TEST(FailureProbe, DISABLED_LogsAfterItsExpectationEnds) {
    { testsupport::ExpectedErrors expectedErrors({"own line"}); }
    // The expectation died with the block above, so the same text that it would have covered is
    // unexpected here.
    ENGINE_LOG_ERROR("probe", "the probe's own line");
}

TEST(FailureProbe, DISABLED_LogsOnlyDebugLines) {
    ENGINE_LOG_DEBUG("probe", "the probe's own line");
}

TEST(FailureProbe, DISABLED_RecordsAnAssertion) {
    testsupport::AssertionRecorder assertions;
    // The recorder takes this report in place of the default handler, so no error line is logged
    // and the probe passes without expecting one.
    ENGINE_ASSERT(false, "the probe's own line");
    EXPECT_EQ(assertions.count("the probe's own line"), 1);
}

// The default handler logs two lines; a replaced one hears the place instead, and the default
// is back once the replacement goes.
TEST(Assertion, HandlerIsReplaceableAndTheDefaultComesBack) {
    engine::ScopedLogCapture log;
    {
        testsupport::AssertionRecorder assertions;
        // The assertion has to stay directly below this line, or the recorded line number no
        // longer equals __LINE__ + 1.
        const int line = __LINE__ + 1;
        ENGINE_ASSERT(1 + 1 == 3, "arithmetic is off");
        ASSERT_EQ(assertions.assertions().size(), 1u);
        const auto& recorded = assertions.assertions().front();
        EXPECT_EQ(recorded.message, "arithmetic is off");
        EXPECT_NE(recorded.file.find("Failures_test.cpp"), std::string::npos);
        EXPECT_EQ(recorded.function, "TestBody");
        EXPECT_EQ(recorded.line, line);
        ENGINE_ASSERT(true, "never reported");
        EXPECT_EQ(assertions.assertions().size(), 1u);
    }
    EXPECT_TRUE(log.lines().empty());

    // From here the default handler logs again, and without these expectations its lines would
    // fail this test.
    testsupport::ExpectedErrors expectedErrors({"Assert failed", "Failures_test.cpp"});
    ENGINE_ASSERT(false, "logged now");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].message, "Assert failed: logged now");
    EXPECT_NE(log.lines()[1].message.find("function:TestBody line:"), std::string::npos);
}

// A test's scratch folder goes when the test passes and stays, named in the output, when it
// fails; the probes say where theirs was.
TEST(ScratchFolder, IsRemovedAfterAPassAndKeptAfterAFailure) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the probes run in a child process, which node cannot start";
#endif
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "passing");
        const testsupport::ProbeRun run = testsupport::runProbe(
            fails ? "ScratchProbe.DISABLED_FailsAfterWriting" : "ScratchProbe.DISABLED_Writes");
        const std::string::size_type at = run.output.find("scratch: ");
        ASSERT_NE(at, std::string::npos) << run.output;
        // The prefix is 9 characters long, so the path starts at at + 9 and ends before the
        // newline.
        const std::string folder = run.output.substr(at + 9, run.output.find('\n', at) - (at + 9));
        EXPECT_EQ(run.exitCode, fails ? 1 : 0) << run.output;
        EXPECT_EQ(std::filesystem::exists(folder + "/shot.txt"), fails) << folder;
        EXPECT_EQ(
            run.output.find("Kept for a look after the failure: " + folder) != std::string::npos,
            fails)
            << run.output;
        // The failing probe leaves its folder behind, so the parent removes it; errors go into the
        // code instead of being thrown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

void writeIntoScratch() {
    const std::string folder = testsupport::scratchFolder("scratch_probe");
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(folder + "/shot.txt") << "a screenshot stand-in";
    std::printf("scratch: %s\n", folder.c_str());
}

TEST(ScratchProbe, DISABLED_Writes) {
    writeIntoScratch();
}

TEST(ScratchProbe, DISABLED_FailsAfterWriting) {
    writeIntoScratch();
    ADD_FAILURE() << "the probe fails on purpose";
}

}  // namespace
