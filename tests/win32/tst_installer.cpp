// The installer, as a user runs it: a silent install for every user of the machine, what it
// leaves on the machine, the installed program starting with its first window, and a silent
// uninstall that takes everything away again. The tests run in order, each on what the one
// before left.
//
//   tst_installer INSTALLER.exe PROGRAM.exe   (the installer, and the program it must install)

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Both paths are set by wmain before the tests run.
std::wstring InstallerPath;
std::wstring BuiltProgramPath;

// Both keys are under HKEY_LOCAL_MACHINE; they are cleared before the first test and must be gone
// after the last.
constexpr wchar_t UninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Smekhoskop";
constexpr wchar_t VendorKey[] = L"Software\\ZELTORAN";

// Gives an empty path when the folder cannot be found. The string belongs to the caller even after
// a failure, so it is freed on both ways out; freeing null does nothing.
fs::path KnownFolder(REFKNOWNFOLDERID Folder) {
    PWSTR Path = nullptr;
    fs::path Result;
    if (SUCCEEDED(SHGetKnownFolderPath(Folder, 0, nullptr, &Path)))
        Result = Path;
    CoTaskMemFree(Path);
    return Result;
}

fs::path InstallFolder() {
    return KnownFolder(FOLDERID_ProgramFiles) / L"Smekhoskop";
}

fs::path StartMenuFolder() {
    return KnownFolder(FOLDERID_CommonPrograms) / L"Смехоскоп";
}

// UTF-8 for the test output. The first call only measures and the second fills. The length is
// passed explicitly, so no terminating zero is counted: one Cyrillic letter gives a Size of 2.
std::string Narrow(std::wstring_view Text) {
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Text.data(), int(Text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string Result(std::size_t(Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), int(Text.size()), Result.data(), Size, nullptr,
                        nullptr);
    return Result;
}

// Polls Condition until it holds or Seconds have passed; whether it held.
bool Eventually(const std::function<bool()>& Condition, int Seconds) {
    // A steady clock keeps the wait right when the system time is changed.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    // The condition is tried before the deadline is looked at, so it is tested at least once even
    // with Seconds at 0.
    while (!Condition()) {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Starts CommandLine; the process, or none.
std::optional<PROCESS_INFORMATION> Start(std::wstring CommandLine) {
    // CreateProcessW may write into the command line it is given, which is why CommandLine is
    // taken by value.
    STARTUPINFOW Startup{};
    Startup.cb = sizeof Startup;
    PROCESS_INFORMATION Process{};
    if (!CreateProcessW(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &Startup, &Process))
        return std::nullopt;
    // Only the process handle stays open, and the caller has to close it.
    CloseHandle(Process.hThread);
    return Process;
}

// Runs CommandLine to its end, at most Seconds long; its exit status, or none.
std::optional<DWORD> RunToEnd(const std::wstring& CommandLine, int Seconds) {
    const auto Process = Start(CommandLine);
    if (!Process)
        return std::nullopt;
    std::optional<DWORD> Status;
    // A process still running at the limit is ended, so that it cannot hold up the run, and Status
    // stays empty. A test comparing with DWORD{0} therefore fails on a timeout as it does on a bad
    // exit status.
    if (WaitForSingleObject(Process->hProcess, DWORD(Seconds) * 1000) == WAIT_OBJECT_0) {
        DWORD Code = 0;
        GetExitCodeProcess(Process->hProcess, &Code);
        Status = Code;
    } else {
        TerminateProcess(Process->hProcess, 1);
    }
    CloseHandle(Process->hProcess);
    return Status;
}

// Asks for the size first, then for the text. A missing value and one that is not a plain string
// both give nothing.
std::optional<std::wstring> RegistryText(const wchar_t* Key, const wchar_t* Name) {
    DWORD Bytes = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, Key, Name, RRF_RT_REG_SZ, nullptr, nullptr, &Bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    std::wstring Text(Bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, Key, Name, RRF_RT_REG_SZ, nullptr, Text.data(), &Bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    Text.resize(Bytes / sizeof(wchar_t) - 1); // without the terminating zero
    return Text;
}

bool KeyExists(const wchar_t* Key) {
    HKEY Handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Key, 0, KEY_READ, &Handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(Handle);
    return true;
}

// A file that cannot be opened reads as empty, so a caller comparing two files must also check
// that they are not.
std::string FileBytes(const fs::path& Path) {
    std::ifstream File(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(File), {}};
}

struct TShortcut {
    std::wstring Target;
    std::wstring IconFile;
    int IconIndex = -1;
};

// COM must already be initialised on this thread, which the fixture does. Nothing is returned
// unless loading, target and icon all succeed.
std::optional<TShortcut> ReadShortcut(const fs::path& File) {
    IShellLinkW* Link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&Link))))
        return std::nullopt;
    std::optional<TShortcut> Result;
    IPersistFile* Persist = nullptr;
    // The link object loads its file through a second interface, which holds a reference of its
    // own and is released separately.
    if (SUCCEEDED(Link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&Persist)))) {
        wchar_t Target[MAX_PATH] = {};
        wchar_t Icon[MAX_PATH] = {};
        int IconIndex = -1;
        if (SUCCEEDED(Persist->Load(File.c_str(), STGM_READ)) &&
            SUCCEEDED(Link->GetPath(Target, MAX_PATH, nullptr, 0)) &&
            SUCCEEDED(Link->GetIconLocation(Icon, MAX_PATH, &IconIndex)))
            Result = TShortcut{Target, Icon, IconIndex};
        Persist->Release();
    }
    Link->Release();
    return Result;
}

// The visible top-level window of Process with the given title.
HWND WindowOf(DWORD Process, const std::wstring& Title) {
    // The callback can capture nothing, so what it looks for and what it finds travel through its
    // LPARAM in this struct.
    struct TSearch {
        DWORD Process;
        const std::wstring& Title;
        HWND Found = nullptr;
    } Search{Process, Title};
    EnumWindows(
        [](HWND Window, LPARAM Into) -> BOOL {
            auto& Search = *reinterpret_cast<TSearch*>(Into);
            DWORD Owner = 0;
            GetWindowThreadProcessId(Window, &Owner);
            // Holds 63 characters and the zero; a longer title is cut and would not match.
            wchar_t Text[64] = {};
            GetWindowTextW(Window, Text, 64);
            if (Owner == Search.Process && IsWindowVisible(Window) && Search.Title == Text) {
                Search.Found = Window;
                // FALSE ends the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Search));
    return Search.Found;
}

// The iterator throws when Folder does not exist, so callers check that first. A set makes the
// comparison independent of the order on disk.
std::set<std::wstring> FileNames(const fs::path& Folder) {
    std::set<std::wstring> Names;
    for (const auto& Entry : fs::directory_iterator(Folder))
        Names.insert(Entry.path().filename().native());
    return Names;
}

// Setup and teardown are per suite, not per test: clearing the machine before each test would
// remove the installation that the later ones examine.
class Installer : public testing::Test {
protected:
    // What an earlier run broken off halfway may have left goes first: each run begins on a
    // machine without the program.
    static void SetUpTestSuite() {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // With an error code, remove_all does not throw; InstallsSilently then asserts that the
        // program's folder is really gone.
        std::error_code Ignored;
        fs::remove_all(InstallFolder(), Ignored);
        fs::remove_all(StartMenuFolder(), Ignored);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, UninstallKey);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, VendorKey);
    }
    static void TearDownTestSuite() { CoUninitialize(); }
};

TEST_F(Installer, InstallsSilently) {
    ASSERT_FALSE(fs::exists(InstallFolder()));
    EXPECT_EQ(RunToEnd(L"\"" + InstallerPath + L"\" /S", 60), DWORD{0});
}

TEST_F(Installer, PutsTheProgramAndItsUninstallerUnderProgramFiles) {
    ASSERT_TRUE(fs::is_directory(InstallFolder())) << Narrow(InstallFolder().native());
    // Comparing the whole set makes an additional file fail as well as a missing one.
    EXPECT_EQ(FileNames(InstallFolder()),
              (std::set<std::wstring>{L"smekhoskop.exe", L"Uninstall.exe"}));
    const std::string Installed = FileBytes(InstallFolder() / L"smekhoskop.exe");
    EXPECT_FALSE(Installed.empty());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both programs' bytes.
    EXPECT_TRUE(Installed == FileBytes(BuiltProgramPath))
        << "the installed program is the built one";
}

TEST_F(Installer, AddsAStartMenuShortcutNamedAfterTheProgramWithItsIcon) {
    const fs::path Shortcut = StartMenuFolder() / L"Смехоскоп.lnk";
    ASSERT_TRUE(fs::is_regular_file(Shortcut)) << Narrow(Shortcut.native());
    const auto Read = ReadShortcut(Shortcut);
    ASSERT_TRUE(Read);
    const fs::path Program = InstallFolder() / L"smekhoskop.exe";
    EXPECT_EQ(Narrow(Read->Target), Narrow(Program.native()));
    EXPECT_EQ(Narrow(Read->IconFile), Narrow(Program.native()));
    EXPECT_EQ(Read->IconIndex, 0);
    // Index -1 with no arrays to fill asks for the number of icons in the file.
    EXPECT_EQ(ExtractIconExW(Program.c_str(), -1, nullptr, nullptr, 0), 1u)
        << "the program carries its one icon";
}

TEST_F(Installer, ListsTheProgramUnderInstalledPrograms) {
    const fs::path Folder = InstallFolder();
    // The path is quoted because the Program Files folder usually has a space in its name.
    const std::wstring Uninstaller = L"\"" + (Folder / L"Uninstall.exe").native() + L"\"";
    const struct {
        const wchar_t* Name;
        std::wstring Expected;
    } Values[] = {
        {L"DisplayName", L"Смехоскоп"},
        {L"DisplayVersion", L"1.0.0.0"},
        {L"Publisher", L"ZELTORAN"},
        {L"UninstallString", Uninstaller},
        {L"DisplayIcon", (Folder / L"smekhoskop.exe").native()},
    };
    // A missing value becomes "(none)", so it fails like a wrong one, under its own name, and the
    // remaining values are still checked.
    for (const auto& Value : Values)
        EXPECT_EQ(Narrow(RegistryText(UninstallKey, Value.Name).value_or(L"(none)")),
                  Narrow(Value.Expected))
            << Narrow(std::wstring_view(Value.Name));
}

TEST_F(Installer, TheInstalledProgramStartsWithItsFirstWindow) {
    // From here the test owns the process handle, so the steps below use EXPECT, which lets them
    // go on to the cleanup at the end.
    const auto Process = Start(L"\"" + (InstallFolder() / L"smekhoskop.exe").native() + L"\"");
    ASSERT_TRUE(Process);
    HWND Window = nullptr;
    EXPECT_TRUE(Eventually(
        [&] { return (Window = WindowOf(Process->dwProcessId, L"  Смехоскоп")) != nullptr; }, 20))
        << "no window titled \"  Смехоскоп\"";
    // Its close box ends the program.
    if (Window)
        PostMessageW(Window, WM_CLOSE, 0, 0);
    // Reached without a window too: the wait then runs its 10 seconds and the process is
    // terminated. A program left running would keep its file in use and hinder the uninstall that
    // follows.
    const bool Ended = WaitForSingleObject(Process->hProcess, 10000) == WAIT_OBJECT_0;
    EXPECT_TRUE(Ended) << "the program did not end when its window was closed";
    if (!Ended)
        TerminateProcess(Process->hProcess, 1);
    CloseHandle(Process->hProcess);
}

TEST_F(Installer, UninstallsSilentlyLeavingNothing) {
    ASSERT_EQ(RunToEnd(L"\"" + (InstallFolder() / L"Uninstall.exe").native() + L"\" /S", 60),
              DWORD{0});
    // The uninstaller works on from a copy of itself, after the one started has ended.
    Eventually([] { return !fs::exists(InstallFolder()) && !fs::exists(StartMenuFolder()); }, 30);
    // The result of the wait is not used; these checks look again and name the folder that is
    // still there.
    EXPECT_FALSE(fs::exists(InstallFolder())) << Narrow(InstallFolder().native());
    EXPECT_FALSE(fs::exists(StartMenuFolder())) << Narrow(StartMenuFolder().native());
    EXPECT_FALSE(KeyExists(UninstallKey));
    EXPECT_FALSE(KeyExists(VendorKey));
}

} // namespace

int wmain(int ArgumentCount, wchar_t** Arguments) {
    // GoogleTest takes its own options, such as --gtest_filter, out of the arguments, so the count
    // is checked only after this.
    testing::InitGoogleTest(&ArgumentCount, Arguments);
    if (ArgumentCount != 3) {
        std::fprintf(stderr, "usage: tst_installer INSTALLER.exe PROGRAM.exe\n");
        return 2;
    }
    InstallerPath = Arguments[1];
    BuiltProgramPath = Arguments[2];
    return RUN_ALL_TESTS();
}
