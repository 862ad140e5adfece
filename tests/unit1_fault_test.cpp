// The main window's commands meeting faults provoked for real (no file handle
// left, a full disk), on the headless backend: each error is shown, the window
// is left as the commands promise and goes on working once the fault is gone.

#include "ui/Unit1.h"

#include "platform/file/file.h"
#include "platform/ui/headless/headless_backend.h"
#include "resource_limits.h"
#include "headless_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TRASOLIN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRASOLIN_SANITIZED 1
#endif
#endif

namespace {

using components::headless::HeadlessBackend;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

using ErrorBoxes = std::vector<HeadlessBackend::ErrorBox>;

using testing_support::kLog;

using Unit1FaultTest = testing_support::HeadlessWindowTest;

TEST_F(Unit1FaultTest, OpenWhoseLineCountCannotOpenTheLog) {
#ifdef TRASOLIN_SANITIZED
    // UBSan checks an object's type by probing memory through a pipe, which the
    // handle limit refuses too, so it reports a fault that is not there
    GTEST_SKIP() << "no file handle can be kept from the sanitizers' runtime alone";
#endif
    Open(Write("first.csv", kLog + kLog.substr(kLog.find('\n') + 1)));
    ASSERT_EQ(Form1->ProgressBar1->Max(), 7);

    // the check opens the log; the line count's second opening finds no handle left
    const std::string second = Write("second.csv", kLog);
    {
        testing_support::OpenFileLimit lastHandle(1);
        Open(second);
    }
    EXPECT_EQ(backend_.ErrorBoxes(),
              (ErrorBoxes{{"Cannot open file \"" + second + "\". Too many open files.", "Trasolin"}}));
    // what came before the count stays; the range is still the first log's
    EXPECT_EQ(LogFileName, second);
    EXPECT_EQ(Form1->StatusBar1->Panels()[0].text, "second.csv");
    EXPECT_FALSE(Form1->konwertuj_bt->Enabled());
    EXPECT_EQ(LineCount, 7u);
    EXPECT_EQ(Form1->ProgressBar1->Max(), 7);
    // and the checking open was closed
    EXPECT_NO_THROW(platform::CheckWritable(second));

    Open(second);
    EXPECT_EQ(backend_.ErrorBoxes().size(), 1u);
    EXPECT_TRUE(Form1->konwertuj_bt->Enabled());
    EXPECT_EQ(Form1->ProgressBar1->Max(), 4);
}

TEST_F(Unit1FaultTest, ConvertThatFillsTheDisk) {
    const std::string log = Write("flight.csv", kLog);
    Open(log);
    Convert();
    const std::string track = ReadBytes(dir_.File("flight.KML"));
    ASSERT_EQ(Form1->StatusBar1->Panels()[1].text, "OK!  4 wpisów");

    // the disk fills as the track's last block goes out, once every line was read
    {
        testing_support::FileSizeLimit full(100);
        Convert();
    }
    EXPECT_EQ(backend_.ErrorBoxes(), (ErrorBoxes{{"I/O error 112.", "Trasolin"}}));
    EXPECT_EQ(Form1->konwertuj_bt->Caption(), "&Konwertuj");
    EXPECT_TRUE(Form1->konwertuj_bt->Enabled());
    EXPECT_TRUE(Form1->ProgressBar1->Visible());
    EXPECT_EQ(Form1->ProgressBar1->Position(), 4);
    EXPECT_EQ(Form1->StatusBar1->Panels()[1].text, "OK!  4 wpisów");
    EXPECT_EQ(ReadBytes(dir_.File("flight.KML")), track) << "the earlier track is kept";
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"flight.KML", "flight.csv"}));

    // with room again the same click converts
    Form1->CheckBox1->SetChecked(false);
    Convert();
    EXPECT_EQ(backend_.ErrorBoxes().size(), 1u);
    EXPECT_FALSE(Form1->ProgressBar1->Visible());
    EXPECT_NE(ReadBytes(dir_.File("flight.KML")).find("relativeToGround"), std::string::npos);
}

TEST_F(Unit1FaultTest, ConvertThatRunsOutOfMemory) {
#ifdef TRASOLIN_SANITIZED
    GTEST_SKIP() << "the address sanitizer needs more address space than a limit leaves";
#endif
    // the run keeps the values it writes: a long altitude needs its length in memory
    const std::string log = Write("flight.csv", "Time;Latitude;Longitude;Alt_AGL\r\n1;52.1;21.0;" +
                                                    std::string(64 << 20, '7') + "\r\n");
    Open(log);
    // in a child process, whose limit on memory goes with it
    const std::string shown = testing_support::AnswerOfChildProcess([&] {
        {
            testing_support::AddressSpaceRoom limit(16 << 20);
            Convert();
        }
        std::string texts;
        for (const auto& box : backend_.ErrorBoxes()) texts += box.text + "|";
        return texts;
    });
    EXPECT_EQ(shown, "Out of memory.|");
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"flight.csv"})) << "a temporary was left behind";
}

} // namespace
