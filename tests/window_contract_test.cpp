// The main window's behaviour, written once as tables of user actions and the
// window expected after each, and run against every backend: the headless
// model, the Qt widgets (off screen) and the Win32 windows (under Wine). Each
// backend's test program links this file with its own window_driver.

#include "ui/Unit1.h"

#include "platform/file/file.h"
#include "test_support.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace window_contract;
using testing_support::kLog;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using enum UserAction;

const std::string kRecord = "12:00:04;52.4;21.3;150\r\n";

std::string LogOf(int records) {
    std::string log = "Time;Latitude;Longitude;Alt_AGL\r\n";
    log.reserve(log.size() + static_cast<std::size_t>(records) * kRecord.size());
    for (int i = 0; i < records; ++i) log += kRecord;
    return log;
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// One user action and what the window shows after it.
struct Step {
    std::string what;
    std::function<void()> act;
    WindowState expected;
    std::string errorBox = {}; // the error box the action shows, if any
};

class WindowContract : public testing::Test {
protected:
    WindowContract() : driver_(MakeWindowDriver()) {}
    ~WindowContract() override {
        driver_.reset();
        LogFileName.clear();
        LineCount = 0;
        LineNumber = 0;
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File(name);
        WriteBytes(path, bytes);
        return path;
    }
    // The user clicks "&Otwórz" and chooses `path`.
    std::function<void()> Open(const std::string& path) {
        return [this, path] {
            driver_->AnswerOpenDialog(path);
            driver_->Do(ClickOtworz);
        };
    }
    std::function<void()> Press(UserAction action) {
        return [this, action] { driver_->Do(action); };
    }
    std::string Picture(const std::string& what) const {
        return std::string("contract-") + driver_->BackendName() + "-" + what;
    }

    // Does the steps in order on the running window, checking the window after each.
    void Play(const std::vector<Step>& steps) {
        driver_->Run([&] {
            for (const Step& step : steps) {
                SCOPED_TRACE(step.what);
                step.act();
                if (!step.errorBox.empty()) {
                    EXPECT_EQ(driver_->TakeErrorBox(), step.errorBox);
                }
                EXPECT_TRUE(driver_->WaitFor(step.expected))
                    << "expected " << step.expected << "\nshows    " << driver_->State();
            }
        });
        EXPECT_EQ(driver_->ErrorBoxesNotTaken(), 0) << "error boxes no step expected";
    }

    std::unique_ptr<WindowDriver> driver_;
    TempDir dir_;
};

// What the window shows with LOG00012.CSV (kLog) chosen and nothing converted.
const WindowState kOpened{.konwertujEnabled = true, .panel0 = "LOG00012.CSV", .barMax = 4};
// ... and after it has been converted by a click on "&Konwertuj".
const WindowState kConverted{.konwertujEnabled = true,
                             .panel0 = "LOG00012.CSV",
                             .panel1 = "OK!  4 wpisów",
                             .barShown = false,
                             .barPosition = 4,
                             .barMax = 4,
                             .focus = "konwertuj_bt"};
const WindowState kClosed{.shown = false};

TEST_F(WindowContract, OpenThenConvert) {
    const std::string log = Write("LOG00012.CSV", kLog);
    const std::string second = Write("second.CSV", "Time;Latitude;Longitude\n1;2;3\n");
    WindowState atHeight = kConverted;
    atHeight.flat = false;
    atHeight.focus = std::nullopt; // wherever the click on Płasko left it
    WindowState secondOpened = atHeight;
    secondOpened.panel0 = "second.CSV";
    secondOpened.barPosition = 0;
    secondOpened.barMax = 2;
    secondOpened.focus = "Otworz_bt";
    std::string flatTrack;
    Play({
        {"start: Konwertuj disabled, panels blank, an empty bar lying flat, the focus on Otworz", [] {},
         WindowState{}},
        {"open a log",
         [&] {
             Open(log)();
             EXPECT_EQ(LogFileName, log);
             EXPECT_EQ(LineCount, 4u);
             // the dialog lists logs first, and hides the read-only box
             EXPECT_EQ(
                 driver_->Recorded().LastOpenDialog(),
                 (ContractBackend::ShownDialog{"Pliki logów (*.CSV) | *.CSV| Wszystkie pliki (*.*) | *.*", 1,
                                               components::ofHideReadOnly | components::ofEnableSizing}));
         },
         kOpened},
        {"open again and cancel: the choice stays",
         [&] { driver_->AnswerOpenDialog(std::nullopt), driver_->Do(ClickOtworz); }, kOpened},
        {"convert",
         [&] {
             driver_->Do(ClickKonwertuj);
             EXPECT_TRUE(driver_->WaitFor(kConverted));
             EXPECT_EQ(LineNumber, 4u);
             flatTrack = ReadBytes(dir_.File("LOG00012.KML"));
         },
         kConverted},
        {"clear Płasko and convert again: the track at the logged height",
         [&] { driver_->Do(ClickPlasko), driver_->Do(ClickKonwertuj); }, atHeight},
        // panel 1 keeps the last result and the bar stays hidden until the next run
        {"open a second log", Open(second), secondOpened},
        {"Zamknij", Press(ClickZamknij), kClosed},
    });
    EXPECT_EQ(driver_->Recorded().OpenDialogs(), 3);
    // the window was busy while each open counted its log's lines, and during the runs
    EXPECT_EQ(driver_->Recorded().BusyCommands(), 4);
    EXPECT_EQ(LogFileName, second);
    EXPECT_TRUE(Form1->Closed());
    EXPECT_EQ(CountOf(flatTrack, "<altitudeMode>clampToGround</altitudeMode>\r\n"), 1) << "Płasko is ticked";
    EXPECT_EQ(CountOf(flatTrack, "\r\n21.0,52.1,120\r\n21.1,52.2,130\r\n21.2,52.3,140\r\n"), 1) << flatTrack;
    const std::string track = ReadBytes(dir_.File("LOG00012.KML"));
    EXPECT_EQ(CountOf(track, "<altitudeMode>relativeToGround</altitudeMode>\r\n"), 1) << "Płasko is cleared";
    EXPECT_EQ(CountOf(track, "clampToGround"), 0);
    // nothing stays open: the log can be replaced at once
    EXPECT_NO_THROW(platform::OutputFile(log, platform::OutputFile::Mode::CreateOrReplace));
}

// Opening a log sets the bar's range to its text lines (the conversion may read
// them otherwise) and shows the last part of its path.
TEST_F(WindowContract, OpenedLogSetsTheRangeAndShowsItsName) {
    constexpr char separator = std::filesystem::path::preferred_separator;
    std::filesystem::create_directory(dir_.path() / "pilot's flights");
    auto opened = [](std::string name, std::int64_t lines) {
        return WindowState{.konwertujEnabled = true, .panel0 = std::move(name), .barMax = lines};
    };
    const std::string inFolder = std::string("pilot's flights") + separator + "log1.csv";
    Play({
        {"CR LF line ends", Open(Write("crlf.csv", kLog)), opened("crlf.csv", 4)},
        {"a blank line after the records", Open(Write("blank.csv", kLog + "\r\n")), opened("blank.csv", 5)},
        // the conversion reads this as one line; the count sees four
        {"CR alone ends a line", Open(Write("cr.csv", "a;Latitude;Longitude\r1;2;3\r1;2;3\r1;2;3\r")),
         opened("cr.csv", 4)},
        {"no end after the last line", Open(Write("open-end.csv", "a;Latitude;Longitude\n1;2;3")),
         opened("open-end.csv", 2)},
        {"empty", Open(Write("empty.csv", "")), opened("empty.csv", 0)},
        // the apostrophe opens a quoted stretch that runs over the separator
        {"a folder with an apostrophe", Open(Write(inFolder, kLog)), opened(inFolder, 4)},
    });
}

TEST_F(WindowContract, ErrorsShowInTheErrorBoxAndTheWindowGoesOn) {
    const std::string good = Write("good.csv", kLog);
    const std::string held = Write("held.csv", kLog);
    // the blank fifth line has no longitude field (index 2)
    const std::string broken = Write("broken.csv", kLog + "12:00:05;52.5\r\n" + kRecord);
    // another program writing a log keeps readers out
    platform::OutputFile writer(held, platform::OutputFile::Mode::CreateOrReplace);

    WindowState goodOpened{.konwertujEnabled = true, .panel0 = "good.csv", .barMax = 4};
    WindowState goodRefused = goodOpened;
    goodRefused.konwertujEnabled = false;
    WindowState converted = kConverted;
    converted.panel0 = "good.csv";
    // the bar stays shown where the run stopped, panel 1 keeps the last result;
    // the button comes back with the focus
    WindowState stopped = converted;
    stopped.panel0 = "broken.csv";
    stopped.barShown = true;
    stopped.barPosition = 5;
    stopped.barMax = 6;
    Play({
        {"open a file that does not exist", Open(dir_.File("missing.csv")), WindowState{}, "File not found."},
        {"open a log", Open(good), goodOpened},
        {"open a log another program writes: the earlier choice stays, but not the convert button",
         [&] {
             Open(held)();
             EXPECT_EQ(driver_->TakeErrorBox(), "I/O error 32.");
             EXPECT_EQ(LogFileName, good);
         },
         goodRefused},
        {"open and convert a good log", [&] { Open(good)(), driver_->Do(ClickKonwertuj); }, converted},
        {"open a log with a record cut short", Open(broken),
         [&] {
             WindowState state = converted;
             state.panel0 = "broken.csv";
             state.barMax = 6;
             state.barPosition = 0;
             state.focus = "Otworz_bt";
             return state;
         }()},
        {"convert it: the run stops at that record",
         [&] {
             driver_->Do(ClickKonwertuj);
             EXPECT_EQ(driver_->TakeErrorBox(Picture("error-box")), "List index out of bounds (2)")
                 << "no full stop after \")\"";
             EXPECT_TRUE(driver_->WaitFor(stopped));
             EXPECT_EQ(LineNumber, 5u);
         },
         stopped},
        {"open and convert a good log again", [&] { Open(good)(), driver_->Do(ClickKonwertuj); }, converted},
    });
}

TEST_F(WindowContract, KeysAfterARunConvertAgain) {
    if (!driver_->HasKeyboard())
        GTEST_SKIP() << "the " << driver_->BackendName() << " window has no keyboard";
    const std::string log = Write("LOG00012.CSV", kLog);
    auto grown = [&](int records, const char* focus) {
        WindowState state = kConverted;
        // the progress range is the line count the log had when it was opened
        state.panel1 = "OK!  " + std::to_string(4 + records) + " wpisów";
        state.focus = focus;
        return state;
    };
    // each press converts the log grown by one record since, so each run shows
    auto growAndPress = [&](UserAction key) {
        return [&, key] {
            WriteBytes(log, ReadBytes(log) + kRecord);
            driver_->Do(key);
        };
    };
    auto flatCleared = [&](const char* focus) {
        WindowState state = grown(3, focus);
        state.flat = false;
        return state;
    };
    WindowState tabbed = kOpened;
    tabbed.focus = "konwertuj_bt";
    Play({
        // "&Konwertuj" is disabled, so Tab passes it by
        {"Tab", Press(Tab), {.focus = "Zamknij_bt"}},
        {"Tab", Press(Tab), {.focus = "CheckBox1"}},
        {"Tab", Press(Tab), {.focus = "Otworz_bt"}},
        {"open a log", Open(log), kOpened},
        {"Tab to Konwertuj", Press(Tab), tabbed},
        {"Enter converts", Press(Enter), kConverted},
        {"Space right after the run converts again", growAndPress(Space), grown(1, "konwertuj_bt")},
        {"Enter right after the run converts again", growAndPress(Enter), grown(2, "konwertuj_bt")},
        {"Alt+K converts", growAndPress(AltK), grown(3, "konwertuj_bt")},
        {"Tab", Press(Tab), grown(3, "Zamknij_bt")},
        {"Tab", Press(Tab), grown(3, "CheckBox1")},
        {"Space clears Płasko", Press(Space), flatCleared("CheckBox1")},
        {"Tab", Press(Tab), flatCleared("Otworz_bt")},
        {"Shift+Tab goes back", Press(ShiftTab), flatCleared("CheckBox1")},
        {"Tab", Press(Tab), flatCleared("Otworz_bt")},
        // an access key clicks its button and moves the focus there, as on Windows
        {"Alt+K from Otwórz converts and leaves the focus on Konwertuj", growAndPress(AltK),
         [&] {
             WindowState state = grown(4, "konwertuj_bt");
             state.flat = false;
             return state;
         }()},
        {"Alt+Z closes", Press(AltZ), kClosed},
    });
    // the last run, with Płasko cleared, drew the track at its height
    EXPECT_EQ(CountOf(ReadBytes(dir_.File("LOG00012.KML")), "relativeToGround"), 1);
}

TEST_F(WindowContract, InputDuringARunIsThrownAway) {
    const std::string log = Write("LOG00012.CSV", kLog);
    const std::string other = Write("other.csv", kLog);
    int commandsBefore = 0, dialogsBefore = 0;
    bool busyCursor = false;
    WindowState duringRun;
    Play({
        {"open a log", Open(log), kOpened},
        {"convert, and meanwhile double-click Konwertuj, click Otworz, press Enter and Alt+Z, drop a log",
         [&] {
             commandsBefore = driver_->Recorded().BusyCommands();
             dialogsBefore = driver_->Recorded().OpenDialogs();
             driver_->DoWhileBusy(ClickKonwertuj, [&] {
                 busyCursor = driver_->BusyCursor();
                 duringRun = driver_->State();
                 driver_->Do(DoubleClickKonwertuj);
                 driver_->Do(ClickOtworz);
                 driver_->Do(Enter);
                 driver_->Do(AltZ);
                 driver_->Drop({other});
             });
             driver_->Settle();
         },
         kConverted},
    });
    EXPECT_TRUE(busyCursor) << "the busy cursor shows during the run";
    EXPECT_EQ(duringRun.konwertujCaption, "Czekaj!");
    EXPECT_FALSE(duringRun.konwertujEnabled);
    EXPECT_TRUE(duringRun.barShown);
    EXPECT_EQ(driver_->Recorded().BusyCommands(), commandsBefore + 1) << "converted once";
    EXPECT_EQ(driver_->Recorded().OpenDialogs(), dialogsBefore) << "no open dialog after the run";
    EXPECT_FALSE(driver_->BusyCursor());
}

// A close from the close box or the taskbar during a run waits for the track.
class CloseDuringARun : public WindowContract, public testing::WithParamInterface<UserAction> {};

TEST_P(CloseDuringARun, ClosesOnceTheTrackIsComplete) {
    constexpr int kRecords = 100'000;
    const std::string log = Write("LOG00012.CSV", LogOf(kRecords));
    WindowState stillShown;
    Play({
        {"open a log",
         Open(log),
         {.konwertujEnabled = true, .panel0 = "LOG00012.CSV", .barMax = kRecords + 1}},
        {"convert, and meanwhile ask to close",
         [&] {
             driver_->DoWhileBusy(ClickKonwertuj, [&] {
                 driver_->Do(GetParam());
                 stillShown = driver_->State();
             });
         },
         kClosed},
    });
    EXPECT_TRUE(stillShown.shown) << "the window stays until the run has ended";
    const std::string track = ReadBytes(dir_.File("LOG00012.KML"));
    EXPECT_EQ(CountOf(track, "\r\n21.3,52.4,150"), kRecords);
    EXPECT_EQ(track.substr(track.size() - 8), "</kml>\r\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseDuringARun, testing::Values(CloseBox, TaskbarClose),
                         [](const auto& info) { return info.param == CloseBox ? "CloseBox" : "Taskbar"; });

// Every way the user closes the program ends it at once.
class Closing : public WindowContract, public testing::WithParamInterface<UserAction> {};

TEST_P(Closing, EndsTheProgram) {
    if (GetParam() == AltZ && !driver_->HasKeyboard()) GTEST_SKIP() << "no keyboard";
    Play({{"close", Press(GetParam()), kClosed}});
    EXPECT_TRUE(Form1->Closed());
}

INSTANTIATE_TEST_SUITE_P(Ways, Closing, testing::Values(ClickZamknij, AltZ, CloseBox, TaskbarClose),
                         [](const auto& info) {
                             switch (info.param) {
                             case ClickZamknij: return "Zamknij";
                             case AltZ: return "AltZ";
                             case CloseBox: return "CloseBox";
                             default: return "Taskbar";
                             }
                         });

TEST_F(WindowContract, DroppedLogOpensAsIfChosen) {
    const std::string first = Write("first.csv", kLog);
    const std::string second = Write("second.csv", kLog + kRecord);
    const std::string held = Write("held.csv", kLog);
    platform::OutputFile writer(held, platform::OutputFile::Mode::CreateOrReplace);
    const WindowState opened{.konwertujEnabled = true, .panel0 = "first.csv", .barMax = 4};
    WindowState refused = opened;
    refused.konwertujEnabled = false;
    WindowState converted{.konwertujEnabled = true,
                          .panel0 = "first.csv",
                          .panel1 = "OK!  4 wpisów",
                          .barShown = false,
                          .barPosition = 4,
                          .barMax = 4,
                          .focus = "konwertuj_bt"};
    Play({
        {"drop two logs: the first opens",
         [&] {
             driver_->Drop({first, second});
         },
         opened},
        {"drop a file that does not exist", [&] { driver_->Drop({dir_.File("missing.csv")}); }, refused,
         "File not found."},
        {"drop a log another program writes", [&] { driver_->Drop({held}); }, refused, "I/O error 32."},
        {"drop the first again and convert", [&] { driver_->Drop({first}), driver_->Do(ClickKonwertuj); },
         converted},
    });
    EXPECT_EQ(driver_->Recorded().OpenDialogs(), 0);
    EXPECT_EQ(CountOf(ReadBytes(dir_.File("first.KML")), "\r\n21.2,52.3,140\r\n"), 1);
}

// Each run's bar starts from its own start: the first picture of a run shows
// the bar empty, never as full as the run before left it, and it fills from there.
TEST_F(WindowContract, ASecondRunStartsFromAnEmptyBar) {
    constexpr int kRecords = 100'000;
    const std::string log = Write("LOG00012.CSV", LogOf(kRecords));
    const WindowState converted{.konwertujEnabled = true,
                                .panel0 = "LOG00012.CSV",
                                .panel1 = "OK!  100001 wpisów",
                                .barShown = false,
                                .barPosition = kRecords + 1,
                                .barMax = kRecords + 1,
                                .focus = "konwertuj_bt"};
    WindowState secondRunStart;
    Play({
        {"open the log",
         Open(log),
         {.konwertujEnabled = true, .panel0 = "LOG00012.CSV", .barMax = kRecords + 1}},
        {"convert it", Press(ClickKonwertuj), converted},
        {"convert it again",
         [&] {
             driver_->DoWhileBusy(ClickKonwertuj, [&] {
                 secondRunStart = driver_->State();
                 driver_->Screenshot(Picture("second-run-start"));
             });
         },
         converted},
    });
    EXPECT_TRUE(secondRunStart.barShown);
    EXPECT_EQ(secondRunStart.barPosition, 0) << "held at the second run's first repaint";
    const auto& periods = driver_->Recorded().BusyPeriods();
    ASSERT_EQ(periods.size(), 3u) << "the open, then two runs";
    for (std::size_t run = 1; run < periods.size(); ++run) {
        SCOPED_TRACE(run == 1 ? "the first run" : "the second run");
        const auto& repaints = periods[run].repaints;
        ASSERT_FALSE(repaints.empty());
        EXPECT_EQ(repaints.front().barPosition, 0);
        EXPECT_EQ(repaints.front().barFill, 0);
        for (std::size_t i = 1; i < repaints.size(); ++i)
            EXPECT_GE(repaints[i].barFill, repaints[i - 1].barFill) << "the bar never goes back";
    }
}

// A run of a million records repaints as it goes, with the busy cursor: at
// least every Backend::kRepaintInterval of its work (on the drivers' clock, a
// microsecond a line), give or take the pacer's look at the clock, and the bar
// moves on; it ends with the count. Pictures of the window during and after it.
TEST_F(WindowContract, MillionRecordRun) {
    constexpr int kRecords = 1'000'000;
    const std::string log = Write("LOG00012.CSV", LogOf(kRecords));
    bool busyCursor = false;
    WindowState duringRun;
    const WindowState converted{.konwertujEnabled = true,
                                .panel0 = "LOG00012.CSV",
                                .panel1 = "OK!  1000001 wpisów",
                                .barShown = false,
                                .barPosition = kRecords + 1,
                                .barMax = kRecords + 1,
                                .focus = "konwertuj_bt"};
    Play({
        {"open the log",
         Open(log),
         {.konwertujEnabled = true, .panel0 = "LOG00012.CSV", .barMax = kRecords + 1}},
        {"convert it",
         [&] {
             driver_->DoWhileBusy(ClickKonwertuj, [&] {
                 busyCursor = driver_->BusyCursor();
                 duringRun = driver_->State();
             });
         },
         converted},
        {"look at it", [&] { driver_->Screenshot(Picture("converted-1000000")); }, converted},
    });
    EXPECT_TRUE(busyCursor);
    EXPECT_EQ(duringRun.konwertujCaption, "Czekaj!");
    EXPECT_TRUE(duringRun.barShown);

    const auto& periods = driver_->Recorded().BusyPeriods();
    ASSERT_EQ(periods.size(), 2u) << "the open, then the run";
    const ContractBackend::BusyPeriod& run = periods.back();
    using std::chrono::milliseconds;
    const auto promise = components::Backend::kRepaintInterval * 5 / 4;
    std::vector<ContractBackend::TimePoint> times{run.begin};
    std::set<int> fills;
    int lastFill = 0;
    for (const ContractBackend::Repaint& repaint : run.repaints) {
        times.push_back(repaint.at);
        EXPECT_GE(repaint.barFill, lastFill) << "the bar never goes back";
        lastFill = repaint.barFill;
        fills.insert(repaint.barFill);
    }
    times.push_back(run.end);
    const auto runTime = std::chrono::duration_cast<milliseconds>(run.end - run.begin);
    EXPECT_GE(runTime, milliseconds(kRecords / 1000)) << "a microsecond a line";
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_LE(times[i] - times[i - 1], promise)
            << "no repaint for " << std::chrono::duration_cast<milliseconds>(times[i] - times[i - 1]).count()
            << " ms after " << std::chrono::duration_cast<milliseconds>(times[i - 1] - run.begin).count()
            << " ms";
    EXPECT_LE(run.repaints.size(), runTime / components::Backend::kRepaintInterval + 2)
        << "no more often than promised";
    EXPECT_GE(fills.size(), 5u) << "the bar moves on at the repaints";
}

} // namespace
