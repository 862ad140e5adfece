// Runs a fuzz target once on each file named, as libFuzzer does when given files:
// the corpus replayed as a test in builds without libFuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            return 1;
        }
        const std::string input(std::istreambuf_iterator<char>(in), {});
        std::printf("%s: %zu bytes\n", argv[i], input.size());
        std::fflush(stdout); // a mismatch aborts: the input's name is out first
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    return argc > 1 ? 0 : 1;
}
