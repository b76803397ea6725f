#include "tests/support/Project.h"

std::string SourcePath(const std::string& relativePath)
{
    return QORN_SOURCE_DIR "/" + relativePath;
}

std::string BuildPath(const std::string& relativePath)
{
    return QORN_BINARY_DIR "/" + relativePath;
}
