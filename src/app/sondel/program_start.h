// The order of the program's start: the checks, the start-up lock, handing the command line to a
// running mixer, or becoming the mixer.
#pragma once

#include <string>
#include <vector>

namespace sondel::app {

// The path of this program's executable.
std::string programPath();

// The command line with every relative file argument made absolute against the current folder, so that
// it names the same files in the running mixer and after the change of folder.
std::vector<std::string> absoluteArguments(int argc, char** argv);

// Runs the start of the program and returns its exit code.
int startProgram(int& argc, char** argv);

}  // namespace sondel::app
