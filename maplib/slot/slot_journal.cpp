// The journal of a slot change as text: a header line, then every field as its length, a colon,
// its bytes and a line feed, so that any text survives.
#include "maplib/slot/slot_journal.h"

#include <charconv>

#include "maplib/platform/file.h"
#include "maplib/names/slot_names.h"
#include "maplib/platform/platform.h"
#include "maplib/slot/installed_map.h"

namespace {

// FieldWriter puts this line in front of every text and FieldReader refuses a text without it, so
// a journal whose header differs, even in the digit, is not read as this layout.
const char kHeader[] = "Pellorin slot journal 1\n";
const char kTemporarySuffix[] = ".new";
const char* const kExtensions[] = {".ini", ".bin"};
const std::size_t kJournalLimit = 1 << 20;

class FieldWriter {
public:
    // The length counts bytes, so a field may itself hold colons or line feeds: a:b is written as
    // 3:a:b, and an empty field as 0: and the line feed.
    void Add(const std::string& field) { m_text += std::to_string(field.size()) + ":" + field + "\n"; }
    void Add(std::int64_t number) { Add(std::to_string(number)); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text = kHeader;
};

class FieldReader {
public:
    // Keeps a reference, so the text must outlive the reader. Reading starts after the header's 24
    // characters (sizeof less the closing null); m_good is initialised from m_pos and must stay
    // declared after it.
    explicit FieldReader(const std::string& text)
        : m_text(text), m_pos(sizeof kHeader - 1), m_good(text.compare(0, m_pos, kHeader) == 0) {}

    // Failure is sticky: after one malformed field each later call returns an empty string and
    // leaves the position alone, so Parse can read on and ask Complete at the end.
    std::string Next() {
        const std::size_t colon = m_good ? m_text.find(':', m_pos) : std::string::npos;
        std::uint64_t length = 0;
        // Strict, because the line feed needs a byte too. For 2:ab and its line feed, 5 bytes with
        // the colon at 1, 3 bytes follow the colon: length 2 passes and the feed is looked for at
        // 4, while length 3 fails before anything is indexed.
        m_good = colon != std::string::npos && Parse(m_text.substr(m_pos, colon - m_pos), length) &&
                 length < m_text.size() - colon - 1 && m_text[colon + 1 + length] == '\n';
        if (!m_good) return {};
        std::string field = m_text.substr(colon + 1, length);
        m_pos = colon + 2 + length;
        return field;
    }
    template <typename Number>
    Number NextNumber() {
        Number number = 0;
        // A field that is not wholly a number marks the reader bad as well, so the value returned
        // counts only if Complete later agrees.
        m_good = Parse(Next(), number) && m_good;
        return number;
    }
    bool Complete() const { return m_good && m_pos == m_text.size(); }

private:
    template <typename Number>
    static bool Parse(const std::string& text, Number& number) {
        const char* end = text.data() + text.size();
        // from_chars reports overflow and takes no leading blanks; the test of ptr refuses
        // trailing text, so 12x is no number.
        const auto result = std::from_chars(text.data(), end, number);
        return !text.empty() && result.ec == std::errc() && result.ptr == end;
    }

    const std::string& m_text;
    std::size_t m_pos;
    bool m_good;
};

// Whether name is the slot file's name for the file (0 the .ini, 1 the .bin), in any ASCII case.
bool IsSlotName(std::string name, std::size_t file) {
    std::string expected = std::string(slot_names::kSlotName) + kExtensions[file];
    platform::LowerCase(name);
    platform::LowerCase(expected);
    return name == expected;
}

// The settings the change stores once complete: an install's are the identity of the very files
// it placed, with its entry text; a Kill's are none.
bool ResultSettingsFit(const SlotJournal& journal) {
    if (journal.kind == SlotJournal::Kind::Kill)
        return journal.afterMap.empty() && journal.afterMapFile.empty();
    // The settings text is parsed back and its entry, sizes and write times are compared with the
    // journal's own fields, so a journal in which one of them was altered is refused.
    const auto identity = InstalledMap::Parse(journal.afterMapFile);
    const SlotJournal::File &ini = journal.files[0], &bin = journal.files[1];
    return identity && identity->entry == journal.afterMap && identity->iniSize == ini.newSize &&
           identity->iniWriteTime == ini.newWriteTime && identity->binSize == bin.newSize &&
           identity->binWriteTime == bin.newWriteTime;
}

std::string JournalPath(const std::string& exeDir) {
    return platform::JoinPath(exeDir, slot_files::kJournal);
}

// The journal's own path with a suffix, so both lie in one folder and HasUnfinishedJournal can
// find what a broken write left.
std::string TemporaryPath(const std::string& exeDir) { return JournalPath(exeDir) + kTemporarySuffix; }

}  // namespace

std::string SlotJournal::Serialize() const {
    FieldWriter writer;
    // Fields carry no names, so Parse must read them in exactly this order: the kind, five for
    // each of the two files, then four settings texts, 15 in all.
    writer.Add(kind == Kind::Install ? "install" : "remove");
    for (const File& file : files) {
        writer.Add(file.slotName);
        writer.Add(file.source);
        writer.Add(file.hadOld ? "1" : "0");
        // Parse casts back from the signed number the same way, so a size of 2^63 or more also
        // returns unchanged.
        writer.Add(static_cast<std::int64_t>(file.newSize));
        writer.Add(file.newWriteTime);
    }
    for (const std::string* text : {&beforeMap, &beforeMapFile, &afterMap, &afterMapFile}) writer.Add(*text);
    return writer.Text();
}

std::optional<SlotJournal> SlotJournal::Parse(const std::string& text) {
    FieldReader reader(text);
    SlotJournal journal;
    const std::string kind = reader.Next();
    if (kind != "install" && kind != "remove") return std::nullopt;
    journal.kind = kind == "install" ? Kind::Install : Kind::Kill;
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        File& file = journal.files[i];
        file.slotName = reader.Next();
        file.source = reader.Next();
        const std::string hadOld = reader.Next();
        // A failed read gives an empty string, which neither test accepts, so a journal cut off
        // before here is refused at once.
        if (!IsSlotName(file.slotName, i) || (hadOld != "0" && hadOld != "1")) return std::nullopt;
        file.hadOld = hadOld == "1";
        file.newSize = static_cast<std::uint64_t>(reader.NextNumber<std::int64_t>());
        file.newWriteTime = reader.NextNumber<std::int64_t>();
    }
    for (std::string* field :
         {&journal.beforeMap, &journal.beforeMapFile, &journal.afterMap, &journal.afterMapFile}) {
        *field = reader.Next();
    }
    // Malformed numbers and settings texts, and bytes after the last field, are caught only here.
    if (!reader.Complete() || !ResultSettingsFit(journal)) return std::nullopt;
    return journal;
}

namespace slot_files {

const char kJournal[] = ".pellorin-journal";
const char kRejectedJournal[] = ".pellorin-journal.rejected";

// file indexes kExtensions and must be 0 or 1.
std::string StagedName(std::size_t file) {
    return std::string(slot_names::kSlotName) + kExtensions[file] + ".pellorin-new";
}

std::string AsideName(std::size_t file) {
    return std::string(slot_names::kSlotName) + kExtensions[file] + ".pellorin-old";
}

}  // namespace slot_files

std::optional<SystemError> WriteJournal(const std::string& exeDir, const SlotJournal& journal) {
    return platform::ReplaceFileDurably(JournalPath(exeDir), journal.Serialize(), TemporaryPath(exeDir));
}

std::optional<SystemError> DeleteJournal(const std::string& exeDir) {
    // A file that is not there counts as deleted. Last must directly follow the failed call,
    // before another system call can replace the error.
    for (const std::string& path : {JournalPath(exeDir), TemporaryPath(exeDir)}) {
        if (platform::EntryExists(path) && !platform::DeleteFileAt(path)) return SystemError::Last(path);
    }
    if (!platform::FlushFolder(exeDir)) return SystemError::Last(exeDir);
    return std::nullopt;
}

SystemError RejectedJournalError(const std::string& exeDir) {
    return {platform::kInvalidDataError,
            JournalPath(exeDir) +
                " is not a journal this program wrote; nothing was done by it, and it is kept as " +
                slot_files::kRejectedJournal + ".",
            JournalPath(exeDir)};
}

bool SetJournalAside(const std::string& exeDir) {
    // The folder is flushed only after a successful move, so false can also mean that the journal
    // has already moved.
    return platform::MoveFileOver(JournalPath(exeDir),
                                  platform::JoinPath(exeDir, slot_files::kRejectedJournal)) &&
           platform::FlushFolder(exeDir);
}

bool HasJournal(const std::string& exeDir) { return platform::EntryExists(JournalPath(exeDir)); }

bool HasUnfinishedJournal(const std::string& exeDir) { return platform::EntryExists(TemporaryPath(exeDir)); }

std::optional<SlotJournal> ReadJournal(const std::string& exeDir) {
    const auto text = platform::ReadSmallFile(JournalPath(exeDir), kJournalLimit);
    // Unreadable and malformed journals give the same answer; HasJournal tells whether there is a
    // file at all.
    if (!text) return std::nullopt;
    return SlotJournal::Parse(*text);
}
