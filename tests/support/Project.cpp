/*
 * Joins relative paths and the emulator's words to values that the build defines as macros.
 */
#include "tests/support/Project.h"

#include <sstream>

std::string SourcePath(const std::string& relativePath)
{
    return QORN_SOURCE_DIR "/" + relativePath;
}

std::string BuildPath(const std::string& relativePath)
{
    return QORN_BINARY_DIR "/" + relativePath;
}

std::vector<std::string> EmulatorCommand()
{
    std::istringstream command(QORN_EMULATOR);
    std::vector<std::string> words;
    // Splits at white space alone, so quotes cannot hold a word together.
    for (std::string word; command >> word;)
        words.push_back(word);
    return words;
}
