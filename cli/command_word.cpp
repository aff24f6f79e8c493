// Finding the command word among the program's own options, and the command nearest a typo.
#include "cli/command_word.h"

#include <algorithm>
#include <vector>

#include "cli/text_escape.h"

namespace {

#ifdef _WIN32
// Works on the raw arguments. TakeHelpSwitch rewrites them in place; UnknownCommandMessage steps
// over options and their values to the first plain word and, when no command has that name, asks
// NearestCommand for the closest by edit distance. The app must already have its options and
// subcommands, because both the skipping and the names come from it.
constexpr bool kSlashQuestionIsHelp = true;
#else
constexpr bool kSlashQuestionIsHelp = false;
#endif

std::vector<std::string> CommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* command :
         app.get_subcommands([](const CLI::App* c) { return !c->get_name().empty(); }))
        names.push_back(command->get_name());
    return names;
}

// Letters to add, drop, change or swap with their neighbour to make one word the other.
std::size_t EditDistance(const std::string& from, const std::string& to) {
    // d[i][j] is the distance between the first i letters of from and the first j of to, so the
    // answer is in the last cell.
    std::vector<std::vector<std::size_t>> d(from.size() + 1, std::vector<std::size_t>(to.size() + 1));
    for (std::size_t i = 0; i <= from.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= to.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        for (std::size_t j = 1; j <= to.size(); ++j) {
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1)});
            // Two swapped neighbours cost 1 instead of two changes: "isntall" is 1 away from
            // "install".
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[from.size()][to.size()];
}

// Whether the option, as written, takes the next argument as its value.
bool TakesNextArgument(const CLI::App& app, const std::string& argument) {
    // An option written with '=' carries its value, so the next argument is not skipped.
    if (argument.find('=') != std::string::npos) return false;
    const CLI::Option* option = app.get_option_no_throw(argument);
    return option != nullptr && option->get_items_expected_min() > 0;
}

}  // namespace

void TakeHelpSwitch(int argc, char** argv) {
    // Static, because argv still points to it after the return.
    static char help[] = "--help";
    if (!kSlashQuestionIsHelp) return;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "/?") argv[i] = help;
    }
}

std::string NearestCommand(const CLI::App& app, const std::string& word) {
    std::string nearest;
    // One more than the largest distance allowed, as the test below is strict: six letters allow
    // 2, so best starts at 3. On a tie the earlier name stays.
    std::size_t best = std::max<std::size_t>(1, word.size() / 3) + 1;
    for (const std::string& name : CommandNames(app)) {
        const std::size_t distance = EditDistance(word, name);
        if (distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

std::optional<std::string> UnknownCommandMessage(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--") return std::nullopt;
        // A lone "-" is not an option here and is checked as a command word.
        if (argument.size() > 1 && argument[0] == '-') {
            if (TakesNextArgument(app, argument)) ++i;
            continue;
        }
        const std::vector<std::string> names = CommandNames(app);
        if (std::find(names.begin(), names.end(), argument) != names.end()) return std::nullopt;
        std::string message = "unknown command \"" + OneLine(argument) + "\"";
        const std::string nearest = NearestCommand(app, argument);
        if (!nearest.empty()) return message + "; did you mean \"" + nearest + "\"?";
        message += "; the commands are ";
        for (std::size_t k = 0; k < names.size(); ++k) message += (k == 0 ? "" : ", ") + names[k];
        return message;
    }
    return std::nullopt;
}
