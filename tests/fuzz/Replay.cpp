// Runs a fuzz target once on each file named, or found in a folder named, as libFuzzer runs it on a corpus. Under the
// address sanitizer an allocation above the fuzzer's limit fails the replay, as it fails a fuzzing run.
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace fs = boost::filesystem;

namespace
{

/// As -malloc_limit_mb in scripts/fuzz.
constexpr std::size_t MallocLimit = std::size_t{1024} * 1024 * 1024;

void LimitAllocations()
{
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, std::size_t size) {
            if (size > MallocLimit)
            {
                std::fprintf(stderr, "an allocation of %zu bytes\n", size);
                std::abort();
            }
        },
        [](const volatile void*) {});
#endif
}

void Run(const fs::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Exactly as large as the input, so that the address sanitizer sees a read beyond it.
    const auto input = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), input.get());
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    LimitAllocations();

    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        if (fs::is_directory(argv[i]))
            std::copy(fs::directory_iterator(argv[i]), fs::directory_iterator(), std::back_inserter(inputs));
        else
            inputs.emplace_back(argv[i]);
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty())
    {
        std::fprintf(stderr, "%s: no inputs\n", argv[0]);
        return EXIT_FAILURE;
    }
    for (const fs::path& input : inputs)
    {
        // Named first, so that the input of a crash is the last one named.
        std::printf("%s\n", input.filename().c_str());
        std::fflush(stdout);
        Run(input);
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return EXIT_SUCCESS;
}
