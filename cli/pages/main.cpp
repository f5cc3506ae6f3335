// SPDX-License-Identifier: GPL-3.0-or-later
// Run by the build: writes quillon-cli's manual page and bash completion from the tool's own
// command line, so both describe exactly the options the tool built beside them takes.
//   quillon-cli-pages PROSE PAGE COMPLETION
#include "cli/completion_script.hpp"
#include "cli/manual_page.hpp"
#include "cli/tool.hpp"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool written(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "quillon-cli-pages: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: quillon-cli-pages PROSE PAGE COMPLETION\n";
        return 2;
    }
    std::ifstream proseFile(argv[1], std::ios::binary);
    std::ostringstream prose;
    prose << proseFile.rdbuf();
    if (!proseFile || !prose) {
        std::cerr << "quillon-cli-pages: cannot read " << argv[1] << '\n';
        return 1;
    }
    const quillon::cli::Tool tool;
    const auto page = quillon::cli::manualPage(tool.app(), prose.str());
    if (const auto* problem = std::get_if<quillon::cli::ManualProblem>(&page)) {
        std::cerr << "quillon-cli-pages: " << argv[1] << ": " << problem->problem << '\n';
        return 1;
    }
    return written(argv[2], std::get<std::string>(page)) &&
                   written(argv[3], quillon::cli::bashCompletion(tool.app()))
               ? 0
               : 1;
}
