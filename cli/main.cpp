// pellorin-cli: the map library's console front end. Parses the command line and runs a command.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>

#include "cli/command_support.h"
#include "cli/command_word.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/settings_profile.h"
#include "cli/version.h"
#include "maplib/import/map_importer.h"
#include "maplib/slot/map_installer.h"

// Declares the whole command line, parses it once and hands over to the one Run function of the
// chosen command, whose result becomes the exit code. The options are bound to locals of main, so
// parsing fills those and the dispatch at the end passes them on. Several commands share a local,
// which works because a run has just one command. Help, version and usage errors leave through the
// parse's catch block, before output buffering, the quiet switch and the settings are set up.
const char kExitCodesHelp[] =
    "Exit codes:\n"
    "  0  done\n"
    "  1  failed: a file or the settings could not be read or written (named, with the system's text)\n"
    "  2  bad usage: unknown command or option, missing argument\n"
    "  3  refused, nothing changed: a folder not set, an unknown or ambiguous map, a map kept\n"
    "  4  busy: another copy of Pellorin is changing the game folder, or importing into the map\n"
    "     folder; try again later\n"
    "\n"
    "While another copy of Pellorin changes the game folder, install and kill wait up to 3 seconds\n"
    "for it, saying so on stderr, and then go on, or exit with 4; import waits as long for another\n"
    "import into the map folder.\n";

// kExitCodesHelp says "up to 3 seconds" in plain text, which is 3000 ms here. A changed constant
// stops the build until the help text and these two checks are changed with it.
static_assert(MapInstaller::kBusyWaitMs == 3000, "the help tells the wait in seconds");
static_assert(MapImporter::kBusyWaitMs == 3000, "the help tells the wait in seconds");

namespace {

// The returned command is owned by app, so the pointer is good for as long as app lives and must
// not be deleted.
CLI::App* Command(CLI::App& app, const char* name, const char* description) {
    CLI::App* command = app.add_subcommand(name, description);
    command->footer(kExitCodesHelp);
    return command;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app(
        "Lists the maps of your map folder and puts one into Taldrin's scenario slot (SCM01EA), as "
        "PELLORIN.EXE does, with the same settings.",
        kProgramName);
    // The version flag ends the parse by an exception with exit code 0, as --help does, so its
    // text is printed in the catch block below.
    app.set_version_flag("--version", std::string(kProgramName) + " " + PELLORIN_VERSION);
    // Exactly one command: a run with none fails in the parse, which is why the dispatch can take
    // the front of the chosen commands without looking whether there is one.
    app.require_subcommand(1);
    app.footer(kExitCodesHelp);
    std::string profile = SettingsProfile::kDefaultName;
    app.add_option("--profile", profile, "Use the settings of another program name (default: PELLORIN)")
        ->check([](const std::string& name) {
            // The parser takes an empty text from a check as acceptance and any other text as the
            // error to show. The default name does not pass through here, only one given with
            // --profile.
            return SettingsProfile::IsValidName(name) ? std::string() : "a program name, without folders";
        });
    bool quiet = false;
    app.add_flag("--quiet,-q", quiet,
                 "Errors only: no word of what was done, no progress, no notice of a wait (for scripts)");

    // The parser keeps references to these variables and to those declared further down, so they
    // have to stay in scope until app.parse has returned.
    bool json = false, withFiles = false, withCodes = false;
    CLI::App* list = Command(app, "list", "List the maps as the dialog shows them, in folder order");
    list->add_flag("--json", json, "For each map its entry text, file base name and title, in UTF-8 JSON");
    list->add_flag("--files", withFiles,
                   "Begin each line with the map's file base name, as install takes it");
    list->add_flag("--codes", withCodes,
                   "Each map's code beside it (with --json: its code and SHA-256 fingerprint)");

    // Shared by install, show and get, each of which binds its own MAP and --code to these two.
    std::string wanted;
    bool byCode = false;
    CLI::App* install = Command(app, "install", "Put a map into the game's slot (both files or neither)");
    install
        ->add_option("MAP", wanted,
                     "The map's file base name, its entry text as list shows it, the entry's name part, "
                     "its title (any case), or its code (XXXXX-XXXXX)")
        ->required();
    install->add_flag("--code", byCode, "MAP is a map code, never a name");
    CLI::App* show =
        Command(app, "show", "Show a map's entry text, title, files with their sizes, and its code");
    show->add_option("MAP", wanted, "As for install: a name, or the map's code")->required();
    show->add_flag("--code", byCode, "MAP is a map code, never a name");
    Command(app, "duplicates", "List the maps that hold the same files under other names, in groups");

    Command(app, "kill", "Delete the slot's two files (both or neither), so the game plays its own scenario");
    Command(app, "status", "Show the folders, the stored Current Map and what the slot really holds");

    // The two switches are shared by import and get; files belongs to import alone.
    std::vector<std::string> files;
    bool replace = false, keep = false;
    CLI::App* import =
        Command(app, "import", "Copy the maps of .zip archives and .ini/.bin files into the map folder");
    import->add_option("FILE", files, "A .zip archive, or a map's .ini or .bin file")->required();
    // Kept in a variable so that --keep can name it in excludes: giving both switches fails the
    // parse and ends with exit code 2, so replace and keep are not both true after it.
    CLI::Option* replaceFlag = import->add_flag(
        "--replace", replace, "Replace a map of the same name and other contents without asking");
    import->add_flag("--keep", keep, "Keep a map of the same name and other contents without asking")
        ->excludes(replaceFlag);

    // Optional, so that RunConfig can tell a folder option that was left out from one that was
    // given.
    std::optional<std::string> mapDir, exeDir;
    CLI::App* config = Command(app, "config", "Show the two folders, or set them");
    config->add_option("--maps", mapDir, "The folder of your maps (NAME.ini and NAME.bin)");
    config->add_option("--game", exeDir, "Taldrin's folder, which holds the slot files");

    std::string publishFrom, publishTo;
    std::vector<std::string> mirrors;
    CLI::App* publish = Command(app, "publish",
                                "Write the maps of a folder as an index that a web server can host: "
                                "OUTDIR/index.json and OUTDIR/files/");
    publish->add_option("MAPDIR", publishFrom, "The folder of the maps to publish")->required();
    publish->add_option("OUTDIR", publishTo, "The folder to write the index into (made when missing)")
        ->required();
    publish->add_option("--mirror", mirrors,
                        "The base URL of a copy of OUTDIR, ending in a slash (repeatable)");

    // Stays empty when --from is left out, and goes to RunGet like that.
    std::string getFrom;
    bool getInstall = false;
    CLI::App* get =
        Command(app, "get", "Get a map from an index on the web into the map folder, checked byte for byte");
    get->add_option("MAP", wanted, "The map's file base name (any case), or its code (XXXXX-XXXXX)")
        ->required();
    get->add_flag("--code", byCode, "MAP is a map code, never a name");
    get->add_option("--from", getFrom,
                    "The index: the URL of its folder (ending in a slash) or of its index.json (default: the "
                    "sources)");
    get->add_flag("--install", getInstall, "Then put it into the game's slot, as install does");
    CLI::Option* getReplace = get->add_flag(
        "--replace", replace, "Replace a map of the same name and other contents without asking");
    get->add_flag("--keep", keep, "Keep a map of the same name and other contents without asking")
        ->excludes(getReplace);
    // Filled by either "add" or "remove"; for plain "sources" it stays empty. Which of them was
    // given is read from the parsed command at the dispatch.
    std::string sourceUrl;
    CLI::App* sources = Command(app, "sources", "List the map indexes on the web that search and get use");
    sources
        ->add_subcommand("add",
                         "Add an index: the URL of its folder (ending in a slash) or of its index.json")
        ->add_option("URL", sourceUrl, "The index's URL")
        ->required();
    sources->add_subcommand("remove", "Remove an index, and its copy")
        ->add_option("URL", sourceUrl, "The index's URL, as sources lists it")
        ->required();
    std::string searched;
    Command(app, "search", "Find maps in the sources by base name, title or code (any letter case)")
        ->add_option("TEXT", searched, "What the name, the title or the code holds")
        ->required();

    TakeHelpSwitch(argc, argv);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {  // --help or --version, of the program or of a command
            std::ostringstream out, ignored;
            // Left alone, exit would print to the standard streams itself. The string streams
            // catch its text, so that it goes out through WriteText like other console text.
            app.exit(error, out, ignored);
            WriteText(Stream::Out, out.str());
            return kExitDone;
        }
        // A message about an unknown command takes precedence; for other mistakes, such as a
        // missing argument, the parser's own text is used.
        const std::string problem = UnknownCommandMessage(app, argc, argv).value_or(error.what());
        return Report(kExitBadUsage, problem + "\nRun " + kProgramName + " --help for more.");
    }

    // Output for another program comes in large pieces; a terminal gets each line as it is written.
    static char outputBuffer[1 << 16];
    // setvbuf has to come before the first output to stdout. The buffer of 65536 bytes is static
    // because stdout still uses it when it is flushed at exit, after main's locals are gone.
    if (!IsTerminal(Stream::Out)) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    SetQuiet(quiet);
    // The Run functions take no settings argument, so this is made before the first of them is
    // called, and the named local keeps it alive until main returns.
    const SettingsProfile settings(profile);
    const CLI::App* chosen = app.get_subcommands().front();
    const std::string name = chosen->get_name();
    // The names compared here must match those given to Command above. A command without a line of
    // its own falls through to RunConfig at the end, so a new one needs its line here.
    if (name == "list") return RunList(json, withFiles, withCodes);
    if (name == "install") return RunInstall(wanted, byCode);
    if (name == "show") return RunShow(wanted, byCode);
    if (name == "duplicates") return RunDuplicates();
    if (name == "kill") return RunKill();
    if (name == "status") return RunStatus();
    if (name == "publish") return RunPublish(publishFrom, publishTo, mirrors);
    // With neither switch the choice is Ask. Only get and import use it, as only they define the
    // switches.
    const ReplaceChoice replaceChoice = replace ? ReplaceChoice::Replace
                                        : keep  ? ReplaceChoice::Keep
                                                : ReplaceChoice::Ask;
    if (name == "get") return RunGet(wanted, byCode, getFrom, getInstall, replaceChoice);
    if (name == "sources") {
        // Plain "sources" has no command below it and passes an empty action; "sources add URL"
        // passes "add" with the URL.
        const auto action = chosen->get_subcommands();
        return RunSources(action.empty() ? std::string() : action.front()->get_name(), sourceUrl);
    }
    if (name == "search") return RunSearch(searched);
    if (name == "import") return RunImport(files, replaceChoice);
    return RunConfig(mapDir, exeDir);
}
