// The importer's question and its results on the command line. The answer to the question whether a map of the same name and other contents is replaced:
// decided by an option, asked on a terminal, or kept unasked (remembered, for the message).
#pragma once
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/progress.h"
#include "maplib/import/map_importer.h"

class ReplaceAnswer {
public:
    ReplaceAnswer(ReplaceChoice choice, Progress& progress);

    bool operator()(const std::string& mapName);

    const std::vector<std::string>& KeptUnasked() const { return m_keptUnasked; }

private:
    ReplaceChoice m_choice;
    bool m_canAsk;
    Progress& m_progress;
    std::vector<std::string> m_keptUnasked;
};

// Says what the importer imported and kept, reports what it refused and what was kept unasked
// (with the options that decide); the command's exit code.
int ReportImport(const MapImporter::Result& result, const ReplaceAnswer& answer);
