// A stand-in for the outside programs the controls start, so that no test starts a desktop
// program. What it does is in its arguments:
//   edit FILE TEXT           inserts TEXT before the last "}" of FILE (at its end when none)
//   replace FILE FROM TO     replaces the first FROM in FILE by TO
//   saveas FILE EXT TEXT     writes TEXT to FILE with its last three characters replaced by EXT
//   savenotes FOLDER EXT TEXT  writes TEXT to FOLDER/SavNotes.EXT
//   put FILE NAME TEXT       writes TEXT to NAME in FILE's folder, making the folders NAME names
//   remove FILE              removes FILE
//   movein FILE SOURCE       moves SOURCE into FILE's folder, keeping its name and its time
//   link FILE SOURCE         replaces FILE by a hard link to SOURCE
//   fifo FILE                replaces FILE by a FIFO
//   foreign FILE TEXT        writes TEXT to FILE, writable by all and owned by the user "nobody"
//                            (65534); fails, leaving no file, where that cannot be done
//   age FILE AMOUNT          sets FILE's last-written time AMOUNT hours back, or AMOUNT seconds
//                            back when it ends with "s" (a negative amount dates it ahead)
//   quit ...                 ends at once, having written nothing
//   wait STOPFILE            runs until STOPFILE exists (two minutes at most)
//   readonly FILE            takes every write bit off FILE
//   grow FILE MEGABYTES      makes FILE that many megabytes long, sparse (nothing is written)
//   keeptime FILE            notes FILE's last-written time, does what follows, then puts it back
// After a command, the arguments that follow are done the same way when they name one of these
// commands (quit apart); otherwise they are left alone (the file an entry adds at the end).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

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

// FILE's folder joined with NAME.
std::string beside(const std::string &file, const std::string &name)
{
    return (fs::path(file).parent_path() / name).string();
}

bool edit(char **a)
{
    std::string text = readAll(a[0]);
    const auto brace = text.rfind('}');
    text.insert(brace == std::string::npos ? text.size() : brace, a[1]);
    return writeAll(a[0], text);
}

bool replace(char **a)
{
    std::string text = readAll(a[0]);
    const auto at = text.find(a[1]);
    if (at == std::string::npos)
        return false;
    text.replace(at, std::string(a[1]).size(), a[2]);
    return writeAll(a[0], text);
}

bool saveas(char **a)
{
    std::string path = a[0];
    if (path.size() < 3)
        return false;
    path.replace(path.size() - 3, 3, a[1]);
    return writeAll(path, a[2]);
}

bool savenotes(char **a)
{
    return writeAll(std::string(a[0]) + "/SavNotes." + a[1], a[2]);
}

bool put(char **a)
{
    const std::string path = beside(a[0], a[1]);
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    return !error && writeAll(path, a[2]);
}

bool remove(char **a)
{
    std::error_code error;
    return fs::remove(a[0], error) && !error;
}

bool movein(char **a)
{
    std::error_code error;
    fs::rename(a[1], beside(a[0], fs::path(a[1]).filename().string()), error);
    return !error;
}

bool link(char **a)
{
    std::error_code error;
    fs::remove(a[0], error);
    return ::link(a[1], a[0]) == 0;
}

bool fifo(char **a)
{
    std::error_code error;
    fs::remove(a[0], error);
    return ::mkfifo(a[0], 0600) == 0;
}

bool foreign(char **a)
{
    if (!writeAll(a[0], a[1]))
        return false;
    std::error_code error;
    fs::permissions(a[0], fs::perms(0666), error);
    if (error || ::chown(a[0], 65534, 65534) != 0) {
        fs::remove(a[0], error);
        return false;
    }
    return true;
}

bool age(char **a)
{
    const std::string amount = a[1];
    const bool seconds = !amount.empty() && amount.back() == 's';
    const std::chrono::seconds back(std::stoll(amount) * (seconds ? 1 : 3600));
    std::error_code error;
    const auto written = fs::last_write_time(a[0], error);
    if (error)
        return false;
    fs::last_write_time(a[0], written - back, error);
    return !error;
}

bool wait(char **a)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!fs::exists(a[0]) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
}

bool readonly(char **a)
{
    std::error_code error;
    fs::permissions(a[0], fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, error);
    return !error;
}

bool grow(char **a)
{
    std::error_code error;
    fs::resize_file(a[0], std::uintmax_t(std::stoull(a[1])) << 20, error);
    return !error;
}

struct Command {
    const char *name;
    int arguments;
    bool (*run)(char **arguments);
};

const Command kCommands[] = {
    {"edit", 2, edit},           {"replace", 3, replace}, {"saveas", 3, saveas},
    {"savenotes", 3, savenotes}, {"put", 3, put},         {"remove", 1, remove},
    {"movein", 2, movein},       {"link", 2, link},       {"fifo", 1, fifo},
    {"foreign", 2, foreign},     {"age", 2, age},         {"wait", 1, wait},
    {"readonly", 1, readonly},   {"grow", 2, grow},
};

const Command *commandNamed(const std::string &name)
{
    for (const Command &c : kCommands)
        if (name == c.name)
            return &c;
    return nullptr;
}

// Does the commands argv[0], argv[1], ... name, one after the other, until one fails or the
// arguments name none. 0 when all went well.
int run(int argc, char **argv)
{
    if (argc < 1)
        return 0;
    const std::string name = argv[0];
    if (name == "quit")
        return 0;
    if (name == "keeptime" && argc > 1) {
        std::error_code error;
        const auto written = fs::last_write_time(argv[1], error);
        if (error)
            return 1;
        const int result = run(argc - 2, argv + 2);
        fs::last_write_time(argv[1], written, error);
        return error ? 1 : result;
    }
    const Command *command = commandNamed(name);
    if (!command || argc <= command->arguments)
        return 2;
    if (!command->run(argv + 1))
        return 1;
    const int done = command->arguments + 1;
    if (argc > done && (commandNamed(argv[done]) || std::string(argv[done]) == "keeptime"))
        return run(argc - done, argv + done);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const int result = argc > 1 ? run(argc - 1, argv + 1) : 2;
    if (result == 2)
        std::fprintf(stderr, "fakeprogram: unknown arguments\n");
    return result;
}
