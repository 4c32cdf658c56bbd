// A stand-in for the outside programs the controls start, so that no test starts a desktop
// program. What it does is in its arguments:
//   edit FILE TEXT           inserts TEXT before the last "}" of FILE (at its end when none)
//   saveas FILE EXT TEXT     writes TEXT to FILE with its last three characters replaced by EXT
//   savenotes FOLDER EXT TEXT  writes TEXT to FOLDER/SavNotes.EXT
//   quit ...                 ends at once, having written nothing
//   wait STOPFILE ...        runs until STOPFILE exists (two minutes at most), then does what
//                            the arguments after it say when they name one of these commands
//   age FILE HOURS ...       sets FILE's last-written time HOURS hours back (a file from earlier)
//   readonly FILE ...        takes every write bit off FILE, then does what the arguments after
//                            it say when they name one of these commands
// Arguments after those it needs are left alone (the file an entry adds at the end).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

bool writeAll(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out);
}

std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int run(int argc, char **argv);

// After a command that takes one argument: the command the arguments after it name, if any.
int runNext(int argc, char **argv)
{
    const std::string next = argc > 3 ? argv[3] : "";
    for (const char *command : {"edit", "saveas", "savenotes", "age"})
        if (next == command)
            return run(argc - 2, argv + 2);
    return 0;
}

int run(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "edit" && argc > 3) {
        std::string text = readAll(argv[2]);
        const auto brace = text.rfind('}');
        text.insert(brace == std::string::npos ? text.size() : brace, argv[3]);
        return writeAll(argv[2], text) ? 0 : 1;
    }
    if (mode == "saveas" && argc > 4) {
        std::string path = argv[2];
        if (path.size() < 3)
            return 1;
        path.replace(path.size() - 3, 3, argv[3]);
        return writeAll(path, argv[4]) ? 0 : 1;
    }
    if (mode == "savenotes" && argc > 4)
        return writeAll(std::string(argv[2]) + "/SavNotes." + argv[3], argv[4]) ? 0 : 1;
    if (mode == "quit")
        return 0;
    if (mode == "age" && argc > 3) {
        std::error_code error;
        const auto written = std::filesystem::last_write_time(argv[2], error);
        if (error)
            return 1;
        std::filesystem::last_write_time(argv[2], written - std::chrono::hours(std::stoi(argv[3])),
                                         error);
        return error ? 1 : 0;
    }
    if (mode == "readonly" && argc > 2) {
        std::error_code error;
        std::filesystem::permissions(argv[2],
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove, error);
        if (error)
            return 1;
        return runNext(argc, argv);
    }
    if (mode == "wait" && argc > 2) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!std::filesystem::exists(argv[2]) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return runNext(argc, argv);
    }
    std::fprintf(stderr, "fakeprogram: unknown arguments\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    return run(argc, argv);
}
